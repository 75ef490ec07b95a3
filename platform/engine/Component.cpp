#include "platform/engine/Component.h"

#include "platform/base/Log.h"
#include "platform/engine/ClassInfo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {

void Component::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  if (owner) owner->GetEngine().ComponentEnabledChanged(this);
}

bool Component::IsActiveAndEnabled() const { return live && !IsDestroyed(); }

void Component::Invoke(std::string_view method, float delaySeconds, Value argument) {
  const MethodInfo* m = Class().FindMethod(method);
  if (!m) {
    platform::LogF(platform::LogLevel::Error, "%s has no method %.*s to call later", Class().Name().c_str(),
                   static_cast<int>(method.size()), method.data());
    return;
  }
  if (IsDestroyed()) return;
  owner->GetEngine().ScheduleCall(this, m, delaySeconds, 0, std::move(argument));
}

void Component::InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
  const MethodInfo* m = Class().FindMethod(method);
  if (!m) {
    platform::LogF(platform::LogLevel::Error, "%s has no method %.*s to repeat", Class().Name().c_str(),
                   static_cast<int>(method.size()), method.data());
    return;
  }
  if (repeatSeconds <= 0) {
    platform::LogF(platform::LogLevel::Error, "%s.%.*s cannot repeat every %g s", Class().Name().c_str(),
                   static_cast<int>(method.size()), method.data(), repeatSeconds);
    return;
  }
  if (IsDestroyed()) return;
  owner->GetEngine().ScheduleCall(this, m, delaySeconds, repeatSeconds, {});
}

void Component::CancelInvoke(std::string_view method) {
  if (owner && !method.empty()) owner->GetEngine().CancelCalls(this, method);
}

void Component::CancelInvoke() {
  if (owner) owner->GetEngine().CancelCalls(this, "");
}

bool Component::IsInvoking(std::string_view method) const {
  return owner && !method.empty() && owner->GetEngine().HasCall(this, method);
}

bool Component::IsInvoking() const { return owner && owner->GetEngine().HasCall(this, ""); }

bool Component::CallMethod(std::string_view method, const Value& argument) {
  const MethodInfo* m = Class().FindMethod(method);
  if (!m) return false;
  return m->invoke(this, argument);
}

RoutineId Component::StartRoutine(Routine routine) {
  PV_CHECK_RETURN(owner != nullptr, 0);
  return owner->GetEngine().StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
  if (owner && id) owner->GetEngine().StopRoutine(this, id);
}

void Component::StopAllRoutines() {
  if (owner) owner->GetEngine().StopRoutinesOf(this);
}

}  // namespace engine
