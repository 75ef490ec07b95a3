#pragma once
// An obstacle of the road. The track restarts it at every pass of its segment (CallStart); how it
// moves, warns and hides behind the runner belongs to the runner's side of the game.

#include "platform/engine/Behaviour.h"

#include <string>

class BarrierController : public engine::Behaviour<BarrierController> {
 public:
  static constexpr const char* kClassName = "BarrierController";
  static void Register(engine::ClassBuilder<BarrierController>& b);

  void CallStart();  // a new pass of its segment begins

  float lengthBarrier = 0;                // length along z
  int percentShow = 100;                  // chance in percent that it shows on a pass
  float speedMove = 0;                    // own motion towards -z per physics step, scaled by the run speed
  engine::Object* objectOther = nullptr;  // shown instead when it does not show
  float farMoreHide = 0;                  // extra distance behind the runner before it is hidden
  engine::Object* listLights = nullptr;   // warning lights
  std::string audioHorn;                  // name of the warning horn's clip in the sound system ("" none)
  int percentPlay = 100;                  // chance in percent of the warning when it becomes due
  float distancePlay = 70;                // z at or below which the warning becomes due
  bool statusPlay = false;                // the warning has been considered
  bool startNow = false;                  // live
  int passes = 0;                         // passes started (the track's own bookkeeping, read by tests)
};
