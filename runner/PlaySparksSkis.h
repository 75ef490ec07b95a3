#pragma once
// The hoverboard's sparks on a wall ride: one system per side, restarted on each touch.

#include "platform/engine/Behaviour.h"

namespace engine {
class ParticleSystem;
}

class PlaySparksSkis : public engine::Behaviour<PlaySparksSkis> {
 public:
  static constexpr const char* kClassName = "PlaySparksSkis";
  static void Register(engine::ClassBuilder<PlaySparksSkis>& b);

  void PlayParticle(bool isLeft);  // stops and starts again the sparks of that side

  engine::ParticleSystem* parLeft = nullptr;
  engine::ParticleSystem* parRight = nullptr;
};
