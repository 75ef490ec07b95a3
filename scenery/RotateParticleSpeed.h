#pragma once
// Tilts a particle plume to the screen's proportions: steepest on a portrait screen, flatter on wide ones.

#include "platform/engine/Behaviour.h"

namespace scenery {
class RotateParticleSpeed : public platform::engine::Behaviour<RotateParticleSpeed> {
 public:
  static constexpr const char* kClassName = "RotateParticleSpeed";
  static void Register(platform::engine::ClassBuilder<RotateParticleSpeed>& b);

  void Update() override;

  float numChange = 15.0f;  // strength of the proportion correction

  static constexpr float kMinAngle = -135.0f;
  static constexpr float kMaxAngle = -110.0f;
};
}  // namespace scenery
