#pragma once
// An obstacle of the road. The track restarts it at every pass of its segment (CallStart); how it
// moves, warns and hides behind the runner belongs to the runner's side of the game.

#include "platform/engine/Behaviour.h"

class BarrierController : public engine::Behaviour<BarrierController> {
 public:
  static constexpr const char* kClassName = "BarrierController";
  static void Register(engine::ClassBuilder<BarrierController>& b);

  void CallStart();  // a new pass of its segment begins

  int passes = 0;    // passes started (the track's own bookkeeping, read by tests)
};
