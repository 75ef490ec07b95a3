#pragma once
// The hoverboard's sparks on a wall ride: one system per side, restarted on each touch.

#include "platform/engine/Behaviour.h"

namespace platform::particles {
class ParticleSystem;
}  // namespace platform::particles

namespace runner {
class PlaySparksSkis : public platform::engine::Behaviour<PlaySparksSkis> {
 public:
  static constexpr const char* kClassName = "PlaySparksSkis";
  static void Register(platform::engine::ClassBuilder<PlaySparksSkis>& b);

  void PlayParticle(bool isLeft);  // stops and starts again the sparks of that side

  platform::particles::ParticleSystem* parLeft = nullptr;
  platform::particles::ParticleSystem* parRight = nullptr;
};
}  // namespace runner
