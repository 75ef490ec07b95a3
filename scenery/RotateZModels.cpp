/*
 * Spins a model on the fixed step while startStatus is set; StartRotate only sets that flag, while
 * StopRotate also restores the pose.
 */
#include "scenery/RotateZModels.h"

#include "platform/engine/Time.h"

#include <cmath>

namespace scenery {
void RotateZModels::Register(platform::engine::ClassBuilder<RotateZModels>& b) {
  b.Method("StartRotate", &RotateZModels::StartRotate);
  b.Method("StopRotate", &RotateZModels::StopRotate);
  b.Field("speedRotate", &RotateZModels::speedRotate);
  b.Field("startStatus", &RotateZModels::startStatus);
  b.Field("originAngle", &RotateZModels::originAngle);
}

void RotateZModels::FixedUpdate() {
  if (!startStatus) return;
  const float z = GetObject().LocalEulerAngles().z + speedRotate * platform::engine::Time::FixedDeltaTime();
  GetObject().SetLocalEulerAngles({0, 0, std::fmod(z, 360.0f)});
}

void RotateZModels::StartRotate() { startStatus = true; }

void RotateZModels::StopRotate() {
  startStatus = false;
  // The spin writes local angles but the rest pose is written as world angles, so originAngle must
  // be given in world space.
  GetObject().SetEulerAngles(originAngle);
}
}  // namespace scenery
