#pragma once
// Fires an animator trigger now and then, after pauses drawn from timeRandom, while its object, that
// object's parent and the main page are shown.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector2.h"

#include <string>

namespace platform::animation {
class Animator;
}  // namespace platform::animation

namespace runner {
class CallAniRandom : public platform::engine::Behaviour<CallAniRandom> {
 public:
  static constexpr const char* kClassName = "CallAniRandom";
  static void Register(platform::engine::ClassBuilder<CallAniRandom>& b);

  void Start() override;
  void PlayAnimation();

  platform::animation::Animator* myAnimator = nullptr;
  std::string nameTrigger = "TriPlay";
  platform::engine::Vector2 timeRandom{1, 5};  // range of the pause in seconds
  int played = 0;                    // triggers fired

 private:
  void Schedule();
};
}  // namespace runner
