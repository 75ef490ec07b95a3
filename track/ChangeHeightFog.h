#pragma once
// The fog that closes in and the far-city backdrop that fades as the balloon rises. Switched off
// except during a balloon flight: the runner switches it on as the balloon starts and, after
// ResetValue, off again when it lands; the preparation of every run does the same.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/engine/Vector2.h"

#include <memory>

namespace platform::render {
class Material;
}  // namespace platform::render

namespace track {
class ChangeHeightFog : public platform::engine::Behaviour<ChangeHeightFog> {
 public:
  static constexpr const char* kClassName = "ChangeHeightFog";
  static void Register(platform::engine::ClassBuilder<ChangeHeightFog>& b);

  void FixedUpdate() override;

  void ResetValue();  // fog and backdrop as on the ground

  float maxHeight = 50;                        // metres at which the effect is complete
  platform::engine::Vector2 fogOrigin{70, 130};          // fog start and end on the ground
  platform::engine::Vector2 fogMinValue{0, 30};          // lowest fog start and end
  std::shared_ptr<platform::render::Material> matBGFakeCity;  // the far-city backdrop
  platform::engine::Color colorOrigin = platform::engine::Color::White();  // the backdrop's colour on the ground
};
}  // namespace track
