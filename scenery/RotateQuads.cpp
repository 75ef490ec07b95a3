/*
 * Advances the local z angle by one fixed step's turn, setting local x and y to zero.
 */
#include "scenery/RotateQuads.h"

#include "platform/engine/Time.h"

#include <cmath>

namespace scenery {
void RotateQuads::Register(platform::engine::ClassBuilder<RotateQuads>& b) {
  b.Field("speedRotate", &RotateQuads::speedRotate);
}

void RotateQuads::FixedUpdate() {
  const float z = GetObject().LocalEulerAngles().z + speedRotate * platform::engine::Time::FixedDeltaTime();
  // Wraps the angle: 361 becomes 1.
  GetObject().SetLocalEulerAngles({0, 0, std::fmod(z, 360.0f)});
}
}  // namespace scenery
