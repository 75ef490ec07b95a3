#pragma once
// A one-off effect: when it starts it plays its sound (one drawn from listSound when there is a
// list) and, unless timeMore is negative, removes its object once its particles have played out.

#include "platform/engine/Behaviour.h"

#include <string>
#include <vector>

namespace runner {
class DestroyParticle : public platform::engine::Behaviour<DestroyParticle> {
 public:
  static constexpr const char* kClassName = "DestroyParticle";
  static void Register(platform::engine::ClassBuilder<DestroyParticle>& b);

  void Start() override;

  std::string sound;                   // name of the sound's clip ("" none)
  std::vector<std::string> listSound;  // clips to draw the sound from (empty: `sound` itself)
  float timeMore = 0;                  // seconds beyond the particles' cycle; negative: never removed
};
}  // namespace runner
