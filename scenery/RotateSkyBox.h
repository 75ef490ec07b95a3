#pragma once
// Turns the sky: its material's "_Rotation" follows the game time. Stands still with low effects.

#include "platform/engine/Behaviour.h"

#include <memory>

namespace platform::render {
class Material;
}  // namespace platform::render

namespace scenery {
class RotateSkyBox : public platform::engine::Behaviour<RotateSkyBox> {
 public:
  static constexpr const char* kClassName = "RotateSkyBox";
  static void Register(platform::engine::ClassBuilder<RotateSkyBox>& b);

  void Start() override;
  void Update() override;

  std::shared_ptr<platform::render::Material> myMatSky;  // none: the material of this object's own renderer
  float speed = 1.0f;                          // degrees per second
};
}  // namespace scenery
