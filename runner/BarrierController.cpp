#include "runner/BarrierController.h"

void BarrierController::Register(engine::ClassBuilder<BarrierController>& b) {
  b.Method("CallStart", &BarrierController::CallStart);
  b.Field("passes", &BarrierController::passes);
}

void BarrierController::CallStart() { ++passes; }
