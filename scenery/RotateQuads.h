#pragma once
// Spins its object about the local z axis, always (a menu decoration).

#include "platform/engine/Behaviour.h"

class RotateQuads : public engine::Behaviour<RotateQuads> {
 public:
  static constexpr const char* kClassName = "RotateQuads";
  static void Register(engine::ClassBuilder<RotateQuads>& b);

  void FixedUpdate() override;

  float speedRotate = 100.0f;  // degrees per second
};
