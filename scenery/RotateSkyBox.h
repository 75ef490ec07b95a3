#pragma once
// Turns the sky: its material's "_Rotation" follows the game time. Stands still with low effects.

#include "platform/engine/Behaviour.h"

#include <memory>

namespace engine {
class Material;
}

class RotateSkyBox : public engine::Behaviour<RotateSkyBox> {
 public:
  static constexpr const char* kClassName = "RotateSkyBox";
  static void Register(engine::ClassBuilder<RotateSkyBox>& b);

  void Start() override;
  void Update() override;

  std::shared_ptr<engine::Material> myMatSky;  // none: the material of this object's own renderer
  float speed = 1.0f;                          // degrees per second
};
