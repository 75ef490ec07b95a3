#include "runner/BarrierController.h"

void BarrierController::Register(engine::ClassBuilder<BarrierController>& b) {
  b.Method("CallStart", &BarrierController::CallStart);
  b.Field("lengthBarrier", &BarrierController::lengthBarrier);
  b.Field("percentShow", &BarrierController::percentShow);
  b.Field("speedMove", &BarrierController::speedMove);
  b.Ref("objectOther", &BarrierController::objectOther);
  b.Field("farMoreHide", &BarrierController::farMoreHide);
  b.Ref("listLights", &BarrierController::listLights);
  b.Field("audioHorn", &BarrierController::audioHorn);
  b.Field("percentPlay", &BarrierController::percentPlay);
  b.Field("distancePlay", &BarrierController::distancePlay);
  b.Field("statusPlay", &BarrierController::statusPlay);
  b.Field("startNow", &BarrierController::startNow);
  b.Field("passes", &BarrierController::passes);
}

void BarrierController::CallStart() { ++passes; }
