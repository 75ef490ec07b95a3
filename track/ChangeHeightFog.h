#pragma once
// The fog that closes in and the far-city backdrop that fades as the balloon rises. Switched off
// except during a balloon flight.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/engine/Vector2.h"

#include <memory>

namespace engine {
class Material;
}

class ChangeHeightFog : public engine::Behaviour<ChangeHeightFog> {
 public:
  static constexpr const char* kClassName = "ChangeHeightFog";
  static void Register(engine::ClassBuilder<ChangeHeightFog>& b);

  void ResetValue();  // fog and backdrop as on the ground

  float maxHeight = 50;
  engine::Vector2 fogOrigin{70, 130};
  engine::Vector2 fogMinValue{0, 30};
  std::shared_ptr<engine::Material> matBGFakeCity;
  engine::Color colorOrigin = engine::Color::White();
};
