#pragma once
// The state machine an Animator runs, as shared data: parameters (triggers, bools, floats, ints),
// states that each play a clip at a speed, and transitions from one state or from any state, taken
// when all their conditions hold and, with an exit time, once the state has played that far.

#include "platform/animation/AnimationClip.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::animation {

enum class AnimatorParameterType { Trigger, Bool, Float, Int };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  float defaultValue = 0;                 // bools and triggers: 0 or 1
};

enum class ConditionMode {
  If,        // trigger set / bool true
  IfNot,     // bool false
  Greater,   // number above the threshold
  Less,      // number below the threshold
  Equals,    // int equal to the threshold
  NotEqual,  // int not equal to the threshold
};

struct AnimatorCondition {
  int parameter = -1;                     // index into the controller's parameters
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  int from = -1;                          // state index; -1 from any state
  int to = 0;                             // state index
  std::vector<AnimatorCondition> conditions;  // all must hold; triggers among them are used up
  bool hasExitTime = false;               // also waits until the state has played `exitTime`
  float exitTime = 1;                     // normalised time of the state being left
  float duration = 0;                     // seconds of blending into the next state
  bool canTransitionToSelf = false;       // from any state only: may restart the state it leaves
};

struct AnimatorStateInfo {
  std::string name;                       // what CurrentStateName reports ("CameraMenuRun")
  AnimationClipPtr clip;                  // may be null: an empty state that holds the pose
  float speed = 1;
  bool loop = false;                      // loops the clip; otherwise the last pose is held
};

class AnimatorController {
 public:
  explicit AnimatorController(std::string controllerName) : name(std::move(controllerName)) {}

  const std::string& Name() const { return name; }
  int AddParameter(std::string parameterName, AnimatorParameterType type, float defaultValue = 0);
  int AddState(std::string stateName, AnimationClipPtr clip, float speed = 1, bool loop = false);
  // Adds a transition; returns it for its conditions and timing. `from` -1 is any state.
  AnimatorTransition& AddTransition(int from, int to);
  void AddCondition(AnimatorTransition& transition, const std::string& parameterName, ConditionMode mode,
                    float threshold = 0);  // an unknown parameter is logged and leaves the transition unusable
  void SetDefaultState(int index) { defaultState = index; }

  int FindParameter(const std::string& parameterName) const;  // -1 when absent
  int FindState(const std::string& stateName) const;          // -1 when absent
  const std::vector<AnimatorParameter>& Parameters() const { return parameters; }
  const std::vector<AnimatorStateInfo>& States() const { return states; }
  const std::vector<AnimatorTransition>& Transitions() const { return transitions; }
  int DefaultState() const { return defaultState; }

 private:
  std::string name;                              // as content and components refer to it
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorStateInfo> states;
  std::vector<AnimatorTransition> transitions;   // checked any-state ones first, then the state's, each in this order
  int defaultState = 0;                          // entered when the animator starts or is enabled again
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace platform::animation
