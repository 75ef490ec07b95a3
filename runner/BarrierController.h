#pragma once
// An obstacle of the road. The track sets it up at every pass of its segment (CallStart): it may stay
// away (by chance, near the runner outside play, in the guide, or as a short obstacle during a flight),
// in which case its replacement is shown instead. A live obstacle may drive towards the runner on its
// own, sounds its horn and lights up once when it comes within distancePlay in the runner's lane, and
// hides itself once it is far enough behind the runner.

#include "platform/engine/Behaviour.h"

#include <string>

namespace runner {
class BarrierController : public platform::engine::Behaviour<BarrierController> {
 public:
  static constexpr const char* kClassName = "BarrierController";
  static void Register(platform::engine::ClassBuilder<BarrierController>& b);

  void FixedUpdate() override;  // own motion, the warning and hiding behind the runner, while live in play

  void CallStart();     // a new pass of its segment begins: decides whether the obstacle shows
  void ResetBarrier();  // no longer live (a hoverboard save, a continuation)

  float lengthBarrier = 0;                // length along z
  int percentShow = 100;                  // chance in percent that it shows on a pass
  float speedMove = 0;                    // own motion towards the runner (-z) per physics step, scaled by the run speed
  platform::engine::Object* objectOther = nullptr;  // shown instead when it does not show
  float farMoreHide = 0;                  // extra distance behind the runner before it is hidden
  platform::engine::Object* listLights = nullptr;   // warning lights
  std::string audioHorn;                  // name of the warning horn's clip in the sound system ("" none)
  int percentPlay = 100;                  // chance in percent of the warning when it becomes due
  float distancePlay = 70;                // z at or below which the warning becomes due
  bool statusPlay = false;                // the warning has been considered
  bool startNow = false;                  // live
  int passes = 0;                         // passes started (the track's own bookkeeping, read by tests)

 private:
  void Hide();
  void ShowOther();
  void Warn();
};
}  // namespace runner
