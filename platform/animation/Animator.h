#pragma once
// Runs an AnimatorController on its object (layer 0 only): the current state plays its clip, triggers
// and bools fire transitions, a state's end fires exit-time transitions. Events of the clips call
// methods by name on this object's components (a dialog's open clip calls PlayAudioShow).
// Enabling the animator again (or showing its object) starts over in the default state; parameters
// keep their values. The AnimationSystem advances it after Update on game time, or on real time when
// `unscaledTime` is set (dialogs and count-downs while the time scale is 0).

#include "platform/animation/AnimationState.h"
#include "platform/animation/AnimatorController.h"
#include "platform/engine/Behaviour.h"

#include <string>
#include <vector>

namespace platform::animation {

class Animator : public engine::Behaviour<Animator> {
 public:
  static constexpr const char* kClassName = "Animator";
  static void Register(engine::ClassBuilder<Animator>& b);

  Animator() = default;
  Animator(const Animator& other);  // controller, settings and parameter values; starts in the default state

  void SetController(AnimatorControllerPtr value);   // starts over in its default state
  const AnimatorController* Controller() const { return controller.get(); }

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;

  const std::string& CurrentStateName() const;       // "" without a controller
  bool IsInState(const std::string& stateName) const;
  float NormalizedTime() const;                      // of the current state; past 1 once a clip has played
  bool IsInTransition() const { return previous >= 0; }
  void PlayState(const std::string& stateName);      // jumps into a state from its start
  void Rebind();                                     // finds the driven objects again

  // Called by the AnimationSystem once per frame with this animator's frame time.
  void Evaluate(float seconds);

 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  std::string controllerName;          // taken from the engine's animation library when awoken
  float speed = 1;                     // multiplies every state's speed
  bool unscaledTime = false;           // advances on real time, also while the time scale is 0
  bool keepStateOnDisable = false;     // true: enabling again goes on where it stopped

 private:
  static bool FireEvent(void* self, const AnimationEvent& event);
  static bool IgnoreEvent(void*, const AnimationEvent&) { return true; }
  int Parameter(const std::string& name, AnimatorParameterType type) const;  // logs a wrong name or type
  void MakeStates();
  void Enter(int state, float fadeSeconds);
  bool TryTransition();
  void ApplyPose();                  // the current state over the one being left
  bool ConditionsHold(const AnimatorTransition& transition) const;
  float StateProgress(int state) const;

  AnimatorControllerPtr controller;    // shared data
  std::vector<float> values;           // one per parameter; bools and triggers 0 or 1
  std::vector<AnimationState> states;  // one per controller state
  bool allBound = false;               // every state has found its objects
  int current = -1;                    // index of the current state
  int previous = -1;                   // the state blended out during a transition, -1 when none
  float fadeElapsed = 0;               // seconds into the transition
  float fadeDuration = 0;              // seconds of the transition
  std::uint64_t serial = 0;            // bumped on every state change: an event that changes state aborts the advance
};

}  // namespace platform::animation
