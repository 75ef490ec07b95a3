/*
 * Runs a controller's state machine on one object: the setters write parameters into a float
 * array, and Evaluate tests transitions against it, advances the clips and writes the pose. States
 * are entered through Enter, which keeps current, previous and the fade counters in step and bumps
 * serial, so that FireEvent can tell when a clip event changed the state in the middle of an
 * advance. The controller is shared and only read here. The states and values vectors belong to
 * this animator and match the controller's lists index by index, so MakeStates rebuilds them
 * whenever the controller is set.
 */
#include "platform/animation/Animator.h"

#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

#include <cmath>

namespace platform::animation {
namespace {
// CurrentStateName returns a reference, so its answer for "no state" must outlive the call.
const std::string kNoState;

const char* TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Trigger: return "trigger";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
  }
  return "?";
}
}  // namespace

void Animator::Register(engine::ClassBuilder<Animator>& b) {
  b.Method("SetTrigger", &Animator::SetTrigger);
  b.Method("ResetTrigger", &Animator::ResetTrigger);
  b.Method("PlayState", &Animator::PlayState);
  b.Field("controllerName", &Animator::controllerName);
  b.Field("speed", &Animator::speed);
  b.Field("unscaledTime", &Animator::unscaledTime);
  b.Field("keepStateOnDisable", &Animator::keepStateOnDisable);
}

Animator::Animator(const Animator& other)
    : engine::Behaviour<Animator>(other),
      controllerName(other.controllerName),
      speed(other.speed),
      unscaledTime(other.unscaledTime),
      keepStateOnDisable(other.keepStateOnDisable),
      controller(other.controller) {
  // Builds fresh, unbound states, so the copy finds its own object's targets on its first
  // Evaluate.
  MakeStates();
  // Must follow MakeStates, which has just refilled values with the controller's defaults.
  values = other.values;
}

void Animator::SetController(AnimatorControllerPtr value) {
  controller = std::move(value);
  MakeStates();
  // Counts as a state change even when the new controller is null and MakeStates never reaches
  // Enter.
  ++serial;
}

// Rebuilds everything indexed by the controller: one value per parameter, preset to its default,
// and one state per controller state. Without a controller both lists stay empty and current stays
// -1, which Evaluate tests first.
void Animator::MakeStates() {
  states.clear();
  allBound = false;
  values.clear();
  // Cleared before Enter runs below, because Enter indexes states with the old current and
  // previous.
  current = previous = -1;
  if (!controller) return;
  for (const auto& p : controller->Parameters()) values.push_back(p.defaultValue);
  states.reserve(controller->States().size());
  for (const auto& info : controller->States()) {
    states.emplace_back(info.name, info.clip);
    AnimationState& s = states.back();
    s.speed = info.speed;
    s.wrapMode = info.loop ? WrapMode::Loop : WrapMode::ClampForever;
  }
  const int start = controller->DefaultState();
  // A default index out of range, such as 0 in a controller without states, leaves the animator
  // with no current state.
  if (start >= 0 && start < static_cast<int>(states.size())) Enter(start, 0);
}

// Returns an index that fits both the controller's parameters and values, or -1 after logging, so
// callers need only check the sign.
int Animator::Parameter(const std::string& name, AnimatorParameterType type) const {
  const int index = controller ? controller->FindParameter(name) : -1;
  if (index < 0) {
    base::LogF(base::LogLevel::Error, "animator on %s has no parameter %s", GetObject().Name().c_str(),
                   name.c_str());
    return -1;
  }
  const AnimatorParameterType actual = controller->Parameters()[static_cast<size_t>(index)].type;
  // Float and Int stand in for each other, as both are stored as floats: SetInteger on a Float
  // parameter works, while SetBool on it is logged and ignored.
  const bool numeric = type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
  const bool actualNumeric = actual == AnimatorParameterType::Float || actual == AnimatorParameterType::Int;
  if (actual != type && !(numeric && actualNumeric)) {
    base::LogF(base::LogLevel::Error, "animator on %s: parameter %s is a %s, not a %s",
                   GetObject().Name().c_str(), name.c_str(), TypeName(actual), TypeName(type));
    return -1;
  }
  return index;
}

// Only raises a flag for a later TryTransition. It stays set until a transition uses it,
// ResetTrigger clears it or the controller is set again; setting it twice before that still fires
// once.
void Animator::SetTrigger(const std::string& name) {
  const int i = Parameter(name, AnimatorParameterType::Trigger);
  if (i >= 0) values[static_cast<size_t>(i)] = 1;
}

void Animator::ResetTrigger(const std::string& name) {
  const int i = Parameter(name, AnimatorParameterType::Trigger);
  if (i >= 0) values[static_cast<size_t>(i)] = 0;
}

void Animator::SetBool(const std::string& name, bool value) {
  const int i = Parameter(name, AnimatorParameterType::Bool);
  if (i >= 0) values[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(const std::string& name) const {
  const int i = Parameter(name, AnimatorParameterType::Bool);
  return i >= 0 && values[static_cast<size_t>(i)] != 0;
}

void Animator::SetFloat(const std::string& name, float value) {
  const int i = Parameter(name, AnimatorParameterType::Float);
  // NaN and infinities are ignored without a log line and the old value stays. A stored NaN would
  // fail every Greater, Less and Equals condition.
  if (i >= 0 && std::isfinite(value)) values[static_cast<size_t>(i)] = value;
}

float Animator::GetFloat(const std::string& name) const {
  const int i = Parameter(name, AnimatorParameterType::Float);
  return i >= 0 ? values[static_cast<size_t>(i)] : 0.0f;
}

void Animator::SetInteger(const std::string& name, int value) {
  const int i = Parameter(name, AnimatorParameterType::Int);
  // A float holds integers exactly up to 16777216; beyond that, neighbouring values can become
  // equal.
  if (i >= 0) values[static_cast<size_t>(i)] = static_cast<float>(value);
}

int Animator::GetInteger(const std::string& name) const {
  const int i = Parameter(name, AnimatorParameterType::Int);
  // Truncates toward zero: 2.9 stored by SetFloat reads as 2, and -2.9 as -2.
  return i >= 0 ? static_cast<int>(values[static_cast<size_t>(i)]) : 0;
}

const std::string& Animator::CurrentStateName() const {
  return current >= 0 ? states[static_cast<size_t>(current)].Name() : kNoState;
}

bool Animator::IsInState(const std::string& stateName) const { return current >= 0 && CurrentStateName() == stateName; }

float Animator::NormalizedTime() const { return current >= 0 ? StateProgress(current) : 0.0f; }

float Animator::StateProgress(int state) const {
  const AnimationState& s = states[static_cast<size_t>(state)];
  // A state without a clip has nothing to wait for: its exit time has come at once.
  return s.Length() > 0 ? s.NormalizedTime() : 1.0f;
}

// Cuts without a blend and ends a fade in progress, since Enter gets a fade of 0. Naming the
// current state restarts it, and triggers stay as they are.
void Animator::PlayState(const std::string& stateName) {
  const int index = controller ? controller->FindState(stateName) : -1;
  if (index < 0) {
    base::LogF(base::LogLevel::Error, "animator on %s has no state %s", GetObject().Name().c_str(),
                   stateName.c_str());
    return;
  }
  Enter(index, 0);
}

// Only drops the bindings; the next Evaluate binds all states again.
void Animator::Rebind() {
  for (auto& s : states) s.Unbind();
  allBound = false;
}

// Makes a state current from time 0. At most two states run at once: with a fade the old current
// becomes previous and plays on, without one it is switched off. Interrupting a fade drops the
// state that was already fading out, so going from A to B to C with fades leaves B under C and A
// off.
void Animator::Enter(int state, float fadeSeconds) {
  if (previous >= 0) states[static_cast<size_t>(previous)].enabled = false;
  // Re-entering the current state never fades, as one AnimationState cannot be both the one left
  // and the one entered.
  previous = (fadeSeconds > 0 && current >= 0 && current != state) ? current : -1;
  fadeElapsed = 0;
  fadeDuration = previous >= 0 ? fadeSeconds : 0;
  // When a fade starts, the old current is now previous and has to stay enabled.
  if (current >= 0 && current != previous) states[static_cast<size_t>(current)].enabled = false;
  current = state;
  AnimationState& s = states[static_cast<size_t>(state)];
  s.SetTime(0);
  s.enabled = true;
  // Marks the change even when the same state was re-entered, which comparing current would miss.
  ++serial;
}

// Only reads the values. Triggers are used up by TryTransition once all conditions hold, so a
// transition that is half met costs no trigger.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    // AddCondition stores -1 for an unknown name. Refusing it here also lets TryTransition index
    // with c.parameter unchecked, since it does so only after this returned true.
    if (c.parameter < 0 || c.parameter >= static_cast<int>(values.size())) return false;
    const float v = values[static_cast<size_t>(c.parameter)];
    bool holds = false;
    switch (c.mode) {
      case ConditionMode::If: holds = v != 0; break;
      case ConditionMode::IfNot: holds = v == 0; break;
      case ConditionMode::Greater: holds = v > c.threshold; break;
      case ConditionMode::Less: holds = v < c.threshold; break;
      case ConditionMode::Equals: holds = v == c.threshold; break;
      case ConditionMode::NotEqual: holds = v != c.threshold; break;
    }
    if (!holds) return false;
  }
  return true;
}

// Any-state transitions come first: a reset fired together with a state's own trigger ("TriReset"
// then "TriPlay" in one frame) goes back first, and the state's trigger, still set, is taken from
// the state the reset entered, in the same evaluation or the next.
bool Animator::TryTransition() {
  // Two passes over one list: any-state transitions first, then those of the current state. Within
  // a pass the first that gets through every test wins.
  for (const bool fromAny : {true, false}) {
    for (const AnimatorTransition& t : controller->Transitions()) {
      if ((t.from < 0) != fromAny) continue;
      if (t.from >= 0 && t.from != current) continue;
      // Without this, a bool that stays true would restart its target state on every evaluation.
      if (t.from < 0 && t.to == current && !t.canTransitionToSelf) continue;
      // With neither a condition nor an exit time, nothing would hold the transition back.
      if (t.conditions.empty() && !t.hasExitTime) continue;
      // With exitTime 0.9, a clip at 0.45 keeps waiting; a state without a clip reports 1 and
      // passes.
      if (t.hasExitTime && StateProgress(current) < t.exitTime) continue;
      if (!ConditionsHold(t)) continue;
      for (const AnimatorCondition& c : t.conditions) {
        if (controller->Parameters()[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger) {
          values[static_cast<size_t>(c.parameter)] = 0;  // a trigger is used up by the transition it fires
        }
      }
      Enter(t.to, t.duration);
      // One transition per call. Evaluate calls this twice, so a frame takes at most two, and
      // transitions that form a circle cannot spin forever.
      return true;
    }
  }
  return false;
}

// Passes a clip event on to the object by method name; self is the Animator given by Evaluate.
// Returns false when the handler changed the state or disabled the animator, so that no more
// events of a state already left are fired.
bool Animator::FireEvent(void* self, const AnimationEvent& event) {
  auto* a = static_cast<Animator*>(self);
  const std::uint64_t before = a->serial;
  a->GetObject().SendMessage(event.function, event.argument, true);
  return a->serial == before && a->IsActiveAndEnabled();
}

void Animator::Evaluate(float seconds) {
  if (!controller || current < 0) return;
  if (!allBound) {
    // Every state at once, on the first frame: entering a state later finds its objects ready.
    for (auto& state : states) state.Bind(GetObject());
    allBound = true;
  }
  // At speed 0 the clips and a running fade stand still, but transitions are still tested.
  seconds *= speed;
  // Runs before the advance, so a trigger set during Update acts in this frame and the state it
  // enters gets this frame's time.
  TryTransition();
  AnimationState& s = states[static_cast<size_t>(current)];
  if (!s.IsBound()) s.Bind(GetObject());
  const AdvanceResult result = s.Advance(seconds, &Animator::FireEvent, this);
  // No pose is written after an abort; a state entered by the event handler is first advanced and
  // shown by the next Evaluate.
  if (result == AdvanceResult::Aborted || !IsActiveAndEnabled()) return;
  if (previous >= 0) {
    AnimationState& old = states[static_cast<size_t>(previous)];
    old.Advance(seconds, &Animator::IgnoreEvent, nullptr);  // the state being left only finishes its motion
    // The absolute value lets a fade finish even when a negative speed runs the clips backwards.
    // Speed is already included: a fade of 0.5 seconds at speed 2 takes 0.25 seconds of frame
    // time.
    fadeElapsed += std::fabs(seconds);
    if (fadeElapsed >= fadeDuration) {
      old.enabled = false;
      previous = -1;
    }
  }
  ApplyPose();
  // An exit time reached in this advance moves on at once; the pose above showed the clip's end.
  if (TryTransition()) ApplyPose();
}

// Writes the state being left at full weight, then the current one over it by the share of the
// fade that has passed: 0.1 seconds into a 0.4 second fade gives 0.25. Right after Enter the share
// is 0, so a fade starts from the old pose.
void Animator::ApplyPose() {
  AnimationState& shown = states[static_cast<size_t>(current)];
  if (!shown.IsBound()) shown.Bind(GetObject());
  if (previous >= 0) {
    AnimationState& old = states[static_cast<size_t>(previous)];
    if (!old.IsBound()) old.Bind(GetObject());
    old.Apply(1);
    shown.Apply(fadeDuration > 0 ? fadeElapsed / fadeDuration : 1.0f);
  } else {
    shown.Apply(1);
  }
}

void Animator::Awake() {
  // A controller that was set or copied earlier wins over controllerName. The name is looked up
  // only here, so changing it later does not switch controllers.
  if (controller || controllerName.empty()) return;
  AnimationLibrary& library = GetObject().GetEngine().GetSystem<AnimationSystem>().Library();
  if (AnimatorControllerPtr found = library.FindController(controllerName)) {
    SetController(std::move(found));
  } else {
    base::LogF(base::LogLevel::Error, "animator on %s: no controller %s in the library",
                   GetObject().Name().c_str(), controllerName.c_str());
  }
}

// Joins the per-frame advance and, unless the state is kept, restarts in the default state.
// Parameters are not reset, so a trigger set while disabled can still fire afterwards.
void Animator::OnEnable() {
  GetObject().GetEngine().GetSystem<AnimationSystem>().AddAnimator(this);
  if (!keepStateOnDisable && controller) {
    const int start = controller->DefaultState();
    if (start >= 0 && start < static_cast<int>(states.size())) {
      if (previous >= 0) states[static_cast<size_t>(previous)].enabled = false;
      previous = -1;
      Enter(start, 0);
    }
  }
}

void Animator::OnDisable() {
  if (auto* system = GetObject().GetEngine().FindSystem<AnimationSystem>()) system->RemoveAnimator(this);
}

}  // namespace platform::animation
