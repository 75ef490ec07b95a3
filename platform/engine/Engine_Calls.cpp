/*
 * Runs work that outlasts the call that asked for it: component methods invoked after a delay, and
 * coroutines that pause between frames. Frame runs the due calls first and then the routines that
 * are ready. Ending either starts with a mark, a cancelled flag or a null owner, and a sweep
 * removes the entry later, because the code asking for it may itself be running from that entry.
 */
#include "platform/engine/Engine.h"

#include "platform/base/Log.h"
#include "platform/engine/ClassInfo.h"

#include <algorithm>

namespace platform::engine {
namespace {
constexpr double kTimeEpsilon = 1e-6;  // delays are given as floats
}  // namespace

// ---- delayed calls ----

void Engine::ScheduleCall(Component* owner, const MethodInfo* method, double delay, double repeat, Value argument) {
  // A negative delay counts as zero. A call scheduled in Update with no delay still runs in the
  // same frame, while one scheduled by another delayed call waits for the next frame.
  calls.push_back({owner, method, time.gameTime + std::max(0.0, delay), repeat, std::move(argument), false});
}

void Engine::CancelCalls(const Component* owner, std::string_view methodName) {
  for (auto& call : calls) {
    // Only marks the entry, since RunDelayedCalls may be walking the list when a method cancels
    // calls.
    if (call.owner == owner && (methodName.empty() || call.method->name == methodName)) call.cancelled = true;
  }
}

bool Engine::HasCall(const Component* owner, std::string_view methodName) const {
  for (const auto& call : calls) {
    if (!call.cancelled && call.owner == owner && (methodName.empty() || call.method->name == methodName)) return true;
  }
  return false;
}

size_t Engine::PendingCallCount() const {
  return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [](const DelayedCall& c) { return !c.cancelled; }));
}

void Engine::RunDelayedCalls() {
  bool anyDone = false;
  for (size_t i = 0, n = calls.size(); i < n; ++i) {
    if (calls[i].cancelled || calls[i].due > time.gameTime + kTimeEpsilon) continue;
    // Owner, method and argument are taken out first, because the invoked method may schedule
    // calls and so move the vector's contents.
    Component* owner = calls[i].owner;
    const MethodInfo* method = calls[i].method;
    Value argument;
    if (calls[i].repeat > 0) {
      calls[i].due += calls[i].repeat;
      // Missed repeats are dropped, not made up: due at 5.0 with a repeat of 0.1 and the clock at
      // 5.35, the next is 5.1, already past, so it becomes 5.45.
      if (calls[i].due <= time.gameTime) calls[i].due = time.gameTime + calls[i].repeat;  // at most once a frame
      argument = calls[i].argument;
    } else {
      // Marked before the invoke, so the method sees its own call as gone and may schedule it
      // anew.
      calls[i].cancelled = true;
      anyDone = true;
      argument = std::move(calls[i].argument);
    }
    if (owner->IsDestroyed()) continue;
    if (!method->invoke(owner, argument)) {
      base::LogF(base::LogLevel::Error, "delayed call %s.%s: the argument does not fit",
                     owner->Class().Name().c_str(), method->name.c_str());
    }
  }
  // Calls cancelled elsewhere do not set anyDone, so a list longer than 64 is swept regardless.
  if (anyDone || calls.size() > 64) std::erase_if(calls, [](const DelayedCall& c) { return c.cancelled; });
}

// ---- routines ----

RoutineId Engine::StartRoutine(Component* owner, Routine routine) {
  // The engine owns the coroutine frame from here on and must destroy it on each way out.
  Routine::Handle handle = routine.Release();
  if (!handle) return 0;
  if (!owner->owner->activeInHierarchy || owner->IsDestroyed()) {
    base::LogF(base::LogLevel::Error, "%s cannot start a routine while its object is hidden",
                   owner->Class().Name().c_str());
    handle.destroy();
    return 0;
  }
  const RoutineId id = nextRoutineId++;
  // The slot must exist before the first resume, as ResumeRoutine looks it up and the routine may
  // stop itself by its owner.
  routines.push_back({owner, handle, id});
  // The routine runs at once up to its first wait.
  if (!ResumeRoutine(handle)) {
    for (auto& s : routines) {
      if (s.id == id) s.owner = nullptr;
    }
    SweepRoutines();
  }
  // The id is returned even if the routine has already finished; stopping it then does nothing.
  return id;
}

bool Engine::ResumeRoutine(Routine::Handle handle) {
  // Clears the old wait so that the routine sets a fresh one when it next pauses; if it sets none,
  // RunRoutines resumes it in the next frame.
  handle.promise().wait = WaitKind::None;
  handle.promise().condition = nullptr;
  Routine::Handle outer = runningRoutine;  // a routine may start another from inside itself
  runningRoutine = handle;
  handle.resume();
  runningRoutine = outer;
  if (handle.done()) return false;
  // Searches by handle, since the routine may have started or stopped others and moved the slots.
  for (const auto& s : routines) {
    if (s.handle == handle) return s.owner != nullptr;  // false when it stopped itself
  }
  return false;
}

void Engine::RunRoutines() {
  bool anyDone = false;
  for (size_t i = 0, n = routines.size(); i < n; ++i) {
    if (!routines[i].owner) continue;
    Routine::Handle handle = routines[i].handle;
    auto& promise = handle.promise();
    bool ready = false;
    switch (promise.wait) {
      case WaitKind::None:
      case WaitKind::NextFrame: ready = true; break;
      case WaitKind::GameSeconds: ready = time.gameTime + kTimeEpsilon >= promise.resumeAt; break;
      case WaitKind::UnscaledSeconds: ready = time.unscaledTime + kTimeEpsilon >= promise.resumeAt; break;
      case WaitKind::Until: ready = !promise.condition || promise.condition(); break;
    }
    if (!ready) continue;
    if (!ResumeRoutine(handle)) {
      routines[i].owner = nullptr;
      anyDone = true;
    }
  }
  if (anyDone) SweepRoutines();
}

void Engine::SweepRoutines() {
  std::erase_if(routines, [this](RoutineSlot& s) {
    if (s.owner) return false;
    // A coroutine's frame must not be destroyed while it is executing.
    if (s.handle == runningRoutine) return false;  // freed once it has yielded or finished
    s.handle.destroy();
    return true;
  });
}

void Engine::StopRoutine(const Component* owner, RoutineId id) {
  bool any = false;
  for (auto& s : routines) {
    // Both must match, so a component cannot stop a routine that belongs to another.
    if (s.id == id && s.owner == owner) {
      s.owner = nullptr;
      any = true;
    }
  }
  if (any) SweepRoutines();
}

void Engine::StopRoutinesOf(const Component* owner) {
  bool any = false;
  for (auto& s : routines) {
    if (s.owner == owner) {
      s.owner = nullptr;
      any = true;
    }
  }
  if (any) SweepRoutines();
}

size_t Engine::RoutineCount() const {
  return static_cast<size_t>(std::count_if(routines.begin(), routines.end(), [](const RoutineSlot& s) { return s.owner; }));
}

}  // namespace platform::engine
