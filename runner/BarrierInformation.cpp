/*
 * Exposes the collider's settings to the engine by name and completes parentBarrier at start.
 */
#include "runner/BarrierInformation.h"

namespace runner {
void BarrierInformation::Register(platform::engine::ClassBuilder<BarrierInformation>& b) {
  b.Field("supportSkis", &BarrierInformation::supportSkis);
  b.Field("typeBarrier", &BarrierInformation::typeBarrier);
  b.Field("typeFalling", &BarrierInformation::typeFalling);
  b.Field("isWallLeft", &BarrierInformation::isWallLeft);
  b.Field("isWallRight", &BarrierInformation::isWallRight);
  b.Field("neverDestroy", &BarrierInformation::neverDestroy);
  b.Ref("parentBarrier", &BarrierInformation::parentBarrier);
}

void BarrierInformation::Start() {
  // A parent set in the template data is kept; the fallback waits until Start, when the
  // component's object is at hand.
  if (!parentBarrier) parentBarrier = &GetObject();
}
}  // namespace runner
