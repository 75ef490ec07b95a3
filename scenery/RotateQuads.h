#pragma once
// Spins its object about the local z axis, always (a menu decoration).

#include "platform/engine/Behaviour.h"

namespace scenery {
class RotateQuads : public platform::engine::Behaviour<RotateQuads> {
 public:
  static constexpr const char* kClassName = "RotateQuads";
  static void Register(platform::engine::ClassBuilder<RotateQuads>& b);

  void FixedUpdate() override;

  float speedRotate = 100.0f;  // degrees per second
};
}  // namespace scenery
