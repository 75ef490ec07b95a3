#pragma once
// A pooled pickup effect: a sound and the particle systems of its children, started together.

#include "platform/engine/Behaviour.h"

#include <string>

class PlayParticle : public engine::Behaviour<PlayParticle> {
 public:
  static constexpr const char* kClassName = "PlayParticle";
  static void Register(engine::ClassBuilder<PlayParticle>& b);

  void Play(bool isCoins);  // the sound (with the coin pitch ladder for coins) and every child's particles
  bool IsPlay() const;      // whether the first child's particles are playing

  std::string audioPlay;    // name of the sound's clip ("" none)
};
