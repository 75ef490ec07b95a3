#include "scenery/RotateParticleSpeed.h"

#include "platform/engine/Input.h"

#include <algorithm>

namespace scenery {
void RotateParticleSpeed::Register(platform::engine::ClassBuilder<RotateParticleSpeed>& b) {
  b.Field("numChange", &RotateParticleSpeed::numChange);
}

void RotateParticleSpeed::Update() {
  const platform::engine::Input& input = platform::engine::Input::Current();
  // Whole screens of width per height: 0 on a portrait screen (and on a screen of no height).
  const int height = input.ScreenHeight();
  const int q = height > 0 ? input.ScreenWidth() / height : 0;
  const float a = (-120.0f - numChange) + numChange * static_cast<float>(q) * 1.6666666f;
  GetObject().SetEulerAngles({0, std::clamp(a, kMinAngle, kMaxAngle), 0});
}
}  // namespace scenery
