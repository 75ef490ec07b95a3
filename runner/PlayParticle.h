#pragma once
// A pooled pickup effect: a sound and the particle systems of its children, started together.

#include "platform/engine/Behaviour.h"

#include <string>

namespace runner {
class PlayParticle : public platform::engine::Behaviour<PlayParticle> {
 public:
  static constexpr const char* kClassName = "PlayParticle";
  static void Register(platform::engine::ClassBuilder<PlayParticle>& b);

  void Play(bool isCoins);  // the sound (with the coin pitch ladder for coins) and every child's particles
  bool IsPlay() const;      // whether the first child's particles are playing

  std::string audioPlay;    // name of the sound's clip ("" none)
};
}  // namespace runner
