#pragma once
// A model that spins about its local z axis while started (the highlighted row of a selection list)
// and returns to its rest angles when stopped.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector3.h"

namespace scenery {
class RotateZModels : public platform::engine::Behaviour<RotateZModels> {
 public:
  static constexpr const char* kClassName = "RotateZModels";
  static void Register(platform::engine::ClassBuilder<RotateZModels>& b);

  void FixedUpdate() override;

  void StartRotate();
  void StopRotate();   // stops and restores the world rotation `originAngle`

  float speedRotate = 100.0f;   // degrees per second
  bool startStatus = false;     // spinning now
  platform::engine::Vector3 originAngle;  // Euler angles restored when spinning stops
};
}  // namespace scenery
