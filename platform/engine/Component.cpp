/*
 * Checks requests made on a component and forwards them to the engine of its owning object, which
 * keeps the delayed calls and routines. Methods given by name or by member function are both
 * resolved through the class table to a MethodInfo, then share the same scheduling path.
 * Cancelling and querying go by the registered name, so both forms affect the same calls. An
 * unknown method is logged at the time of the request.
 */
#include "platform/engine/Component.h"

#include "platform/base/Log.h"
#include "platform/engine/ClassInfo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform::engine {

void Component::SetEnabled(bool value) {
  // Setting the same value again must not reach the engine, which is told of changes only.
  if (enabled == value) return;
  enabled = value;
  if (owner) owner->GetEngine().ComponentEnabledChanged(this);
}

// Uses the engine's own record instead of the enabled switch, so an enabled component on a hidden
// object gives false. One queued for destruction gives false at once.
bool Component::IsActiveAndEnabled() const { return live && !IsDestroyed(); }

void Component::Invoke(std::string_view method, float delaySeconds, Value argument) {
  const MethodInfo* m = Class().FindMethod(method);
  if (!m) {
    base::LogF(base::LogLevel::Error, "%s has no method %.*s to call later", Class().Name().c_str(),
                   static_cast<int>(method.size()), method.data());
    return;
  }
  Schedule(m, delaySeconds, 0, std::move(argument));
}

void Component::InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
  const MethodInfo* m = Class().FindMethod(method);
  if (!m) {
    base::LogF(base::LogLevel::Error, "%s has no method %.*s to repeat", Class().Name().c_str(),
                   static_cast<int>(method.size()), method.data());
    return;
  }
  ScheduleRepeating(*m, delaySeconds, repeatSeconds);
}

void Component::InvokeKeyed(const MethodKey& key, float delaySeconds, Value argument) {
  // Registered may return nullptr after logging; Schedule ignores that, so no check is needed
  // here.
  Schedule(Registered(key), delaySeconds, 0, std::move(argument));
}

void Component::InvokeRepeatingKeyed(const MethodKey& key, float delaySeconds, float repeatSeconds) {
  if (const MethodInfo* m = Registered(key)) ScheduleRepeating(*m, delaySeconds, repeatSeconds);
}

void Component::CancelInvokeKeyed(const MethodKey& key) {
  // Goes through the entry's name, so it also cancels calls that were scheduled by name, and a
  // subclass's replacement is found under the base's member function.
  if (const MethodInfo* m = Registered(key)) CancelInvoke(m->name);
}

bool Component::IsInvokingKeyed(const MethodKey& key) const {
  const MethodInfo* m = Registered(key);
  return m && IsInvoking(m->name);
}

const MethodInfo* Component::Registered(const MethodKey& key) const {
  const MethodInfo* m = Class().FindMethodByKey(key);
  if (!m) {
    base::LogF(base::LogLevel::Error, "%s calls later a method that its class does not register",
                   Class().Name().c_str());
  }
  return m;
}

void Component::Schedule(const MethodInfo* method, float delaySeconds, float repeatSeconds, Value argument) {
  // A destroyed or queued component schedules nothing, without a log entry. The next line uses
  // owner directly, so the component must already be attached to an object.
  if (!method || IsDestroyed()) return;
  owner->GetEngine().ScheduleCall(this, method, delaySeconds, repeatSeconds, std::move(argument));
}

void Component::ScheduleRepeating(const MethodInfo& method, float delaySeconds, float repeatSeconds) {
  // Invoke passes a repeat time of 0 for a single call, so 0 cannot also stand for a repeating
  // one; negative intervals are refused with it.
  if (repeatSeconds <= 0) {
    base::LogF(base::LogLevel::Error, "%s.%s cannot repeat every %g s", Class().Name().c_str(),
                   method.name.c_str(), repeatSeconds);
    return;
  }
  Schedule(&method, delaySeconds, repeatSeconds, {});
}

void Component::CancelInvoke(std::string_view method) {
  // To the engine an empty name means every call of this component, so an empty name given here is
  // dropped instead of cancelling them all.
  if (owner && !method.empty()) owner->GetEngine().CancelCalls(this, method);
}

void Component::CancelInvoke() {
  if (owner) owner->GetEngine().CancelCalls(this, "");
}

bool Component::IsInvoking(std::string_view method) const {
  // An empty name would ask about any pending call, so it gives false here; the overload without
  // arguments asks that question.
  return owner && !method.empty() && owner->GetEngine().HasCall(this, method);
}

bool Component::IsInvoking() const { return owner && owner->GetEngine().HasCall(this, ""); }

bool Component::CallMethod(std::string_view method, const Value& argument) {
  const MethodInfo* m = Class().FindMethod(method);
  if (!m) {
    base::LogF(base::LogLevel::Error, "%s has no method %.*s to call", Class().Name().c_str(),
                   static_cast<int>(method.size()), method.data());
    return false;
  }
  // Also false when the argument does not convert to the parameter type; that case is not logged
  // here.
  return m->invoke(this, argument);
}

RoutineId Component::StartRoutine(Routine routine) {
  // Without an owner there is no engine to run the routine, and the result is 0, which StopRoutine
  // ignores.
  PV_CHECK_RETURN(owner != nullptr, 0);
  return owner->GetEngine().StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
  if (owner && id) owner->GetEngine().StopRoutine(this, id);
}

void Component::StopAllRoutines() {
  if (owner) owner->GetEngine().StopRoutinesOf(this);
}

}  // namespace platform::engine
