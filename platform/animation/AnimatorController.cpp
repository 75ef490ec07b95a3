/*
 * Builds and searches the tables of a state machine. Entries are only appended, so the indices
 * that the Add methods return stay valid for the transitions and conditions that store them.
 * Parameters must be added before the conditions that name them, as names are resolved at once.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/base/Log.h"

namespace platform::animation {

int AnimatorController::AddParameter(std::string parameterName, AnimatorParameterType type, float defaultValue) {
  parameters.push_back({std::move(parameterName), type, defaultValue});
  return static_cast<int>(parameters.size()) - 1;
}

int AnimatorController::AddState(std::string stateName, AnimationClipPtr clip, float speed, bool loop) {
  states.push_back({std::move(stateName), std::move(clip), speed, loop});
  return static_cast<int>(states.size()) - 1;
}

// The reference points into a vector and holds only until the next AddTransition, so finish its
// conditions and timing first.
AnimatorTransition& AnimatorController::AddTransition(int from, int to) {
  transitions.push_back({});
  transitions.back().from = from;
  transitions.back().to = to;
  return transitions.back();
}

void AnimatorController::AddCondition(AnimatorTransition& transition, const std::string& parameterName,
                                      ConditionMode mode, float threshold) {
  const int index = FindParameter(parameterName);
  if (index < 0) {
    base::LogF(base::LogLevel::Error, "controller %s: no parameter %s", name.c_str(), parameterName.c_str());
  }
  // Added even with index -1: leaving it out would let the transition fire on fewer conditions.
  transition.conditions.push_back({index, mode, threshold});
}

// Among duplicate names, the first one added is found.
int AnimatorController::FindParameter(const std::string& parameterName) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == parameterName) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::FindState(const std::string& stateName) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == stateName) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace platform::animation
