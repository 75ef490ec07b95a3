/*
 * Turns script commands and gestures into input events that carry the frame they belong to. The
 * front end calls PlayDue, then DeliverDue with the same frame number, and then runs the engine's
 * frame. Calls, field settings, typing and dumps take effect inside PlayDue, while pointer and key
 * events wait in pendingEvents until DeliverDue reaches their frame. A failed command is
 * remembered for the exit code but does not stop the script.
 */
#include "app/ScriptPlayer.h"

#include "app/BotControls.h"
#include "platform/engine/ClassInfo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Value.h"
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cstdio>

namespace app {

// Looks the type and method up in the class tables, finds the component to call, and only then
// converts the argument. Each stage that fails returns its own reason, so nothing is invoked until
// the target and a required argument are there.
bool CallByName(platform::engine::Engine& engine, std::string_view call, const std::string& argument, std::string* problem) {
  auto fail = [problem](std::string why) {
    if (problem) *problem = std::move(why);
    return false;
  };
  const auto dot = call.find('.');
  if (dot == std::string_view::npos) return fail(std::string(call) + " is not Type.Method");
  const std::string_view type = call.substr(0, dot), name = call.substr(dot + 1);
  const platform::engine::ClassInfo* info = platform::engine::ClassInfo::Find(type);
  const platform::engine::MethodInfo* method = info ? info->FindMethod(name) : nullptr;
  if (!method) return fail(std::string(type) + " has no method " + std::string(name));
  platform::engine::Component* target = method->isStatic ? nullptr : engine.FindComponentByClass(type);
  if (!method->isStatic && !target) return fail("no " + std::string(type) + " in the scene");
  if (method->arity == 1 && argument.empty()) return fail(std::string(call) + " needs an argument");
  // A false result from the method's wrapper is reported as an argument that does not fit.
  if (!method->invoke(target, argument.empty() ? platform::engine::Value() : platform::engine::Value::FromText(argument))) {
    return fail("'" + argument + "' does not fit " + std::string(call));
  }
  return true;
}

ScriptPlayer::ScriptPlayer(platform::engine::Engine& e, int screenWidth, int screenHeight, DumpWriter writer)
    : engine(e), width(static_cast<float>(screenWidth)), height(static_cast<float>(screenHeight)), dump(std::move(writer)) {
  pendingEvents.reserve(64);  // a gesture during a run adds nothing to the heap
}

// Only the pointer is kept, so the script must stay alive and unchanged for as long as it is
// played.
void ScriptPlayer::SetScript(const Script* s) {
  script = s;
  next = 0;
}

void ScriptPlayer::PlayDue(long long frame) {
  if (!script) return;
  const auto& commands = script->Commands();
  const double now = static_cast<double>(frame) * (1.0 / kFramesPerSecond);  // unscaled seconds since the start
  // The small allowance covers rounding: a command at 0.1 s belongs to frame 6, and should 6 * (1
  // / 60) come out a hair below 0.1 it would otherwise slip to frame 7. A time between two frames
  // plays on the later one, so 0.11 s also means frame 7.
  while (next < commands.size() && commands[next].seconds <= now + 1e-9 && !quitRequested) {
    // The index moves on before the command runs, so a failing command is not tried again.
    // Commands due on one frame all play here, before that frame is run.
    failed |= !Execute(commands[next++], frame);
  }
}

bool ScriptPlayer::Execute(const ScriptCommand& c, long long frame) {
  using K = platform::engine::InputEventKind;
  switch (c.verb) {
    case ScriptVerb::Press: QueueAt(frame, K::PointerDown, c.x, c.y); return true;
    case ScriptVerb::Move: QueueAt(frame, K::PointerMove, c.x, c.y); return true;
    case ScriptVerb::Release: {
      // A release has no place of its own in the script, so the finger lifts where the engine's
      // input has the pointer.
      const auto p = engine.GetInput().PointerPosition();
      QueueAt(frame, K::PointerUp, p.x, p.y);
      return true;
    }
    case ScriptVerb::Tap: QueueGesture(BotGesture::Tap, c.x, c.y, frame); return true;
    case ScriptVerb::DoubleTap: QueueGesture(BotGesture::DoubleTap, c.x, c.y, frame); return true;
    case ScriptVerb::Swipe: {
      const BotGesture gesture = c.word == "left"  ? BotGesture::Left
                               : c.word == "right" ? BotGesture::Right
                               : c.word == "up"    ? BotGesture::Up
                                                   : BotGesture::Down;
      QueueGesture(gesture, c.x, c.y, frame);
      return true;
    }
    case ScriptVerb::Key:
      QueueAt(frame, K::KeyDown, 0, 0, ScriptKeyCode(c.word));
      // The key goes up one frame later, so the engine runs a frame with it held down.
      QueueAt(frame + 1, K::KeyUp, 0, 0, ScriptKeyCode(c.word));
      return true;
    case ScriptVerb::Type:
    case ScriptVerb::Erase: {
      // Typing goes where the desktop window sends it: to the interface's field being edited.
      auto* ui = engine.FindSystem<platform::ui::UISystem>();
      if (!ui) return false;
      if (c.verb == ScriptVerb::Type) ui->QueueTextInput(c.word);
      for (int i = 0; c.verb == ScriptVerb::Erase && i < c.count; ++i) ui->QueueBackspace();
      return true;
    }
    case ScriptVerb::Call: {
      std::string problem;
      if (CallByName(engine, c.word, c.argument, &problem)) return true;
      std::fprintf(stderr, "plovantix: script line %d: %s\n", c.line, problem.c_str());
      return false;
    }
    case ScriptVerb::Set: return ScriptSetField(engine, c);
    // A player made without a dump writer counts the command as failed.
    case ScriptVerb::Dump: return dump && dump(c);
    case ScriptVerb::Quit: quitRequested = true; return true;
  }
  return true;
}

void ScriptPlayer::QueueAt(long long frame, platform::engine::InputEventKind kind, float x, float y, platform::engine::KeyCode key) {
  platform::engine::InputEvent e;
  e.kind = kind;
  e.position = {x, y};
  e.key = key;
  pendingEvents.push_back({frame, e});
}

void ScriptPlayer::QueueGesture(BotGesture gesture, float x, float y, long long frame) {
  GestureSteps steps;
  const int n = BotGestureSteps(gesture, width, height, steps, {x, y});
  // The offsets count from the gesture's first frame; steps with a later frame stay queued while
  // the game runs on.
  for (int i = 0; i < n; ++i) QueueAt(frame + steps[i].frameOffset, steps[i].kind, steps[i].position.x, steps[i].position.y);
}

// Events of one frame go out in the order they were queued, which keeps a press ahead of its
// release. Those of earlier frames are dropped undelivered, so a caller must not skip frame
// numbers.
void ScriptPlayer::DeliverDue(long long frame) {
  for (const TimedEvent& e : pendingEvents) {
    if (e.frame == frame) engine.GetInput().Queue(e.event);
  }
  std::erase_if(pendingEvents, [frame](const TimedEvent& e) { return e.frame <= frame; });
}

}  // namespace app
