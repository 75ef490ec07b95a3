#pragma once
// Steps every enabled particle system once per frame, after LateUpdate (so that emitters are where the
// frame left them), on game time: effects freeze while the time scale is 0 unless they run unscaled.

#include "platform/engine/EngineSystem.h"

#include <cstddef>
#include <vector>

namespace platform::engine {
class Engine;
}  // namespace platform::engine
namespace platform::particles {
class ParticleSystem;

class ParticleSystemManager : public engine::EngineSystem {
 public:
  explicit ParticleSystemManager(engine::Engine& owner) : engine(owner) {}

  void Add(ParticleSystem* system);
  void Remove(ParticleSystem* system);
  std::size_t Count() const;                              // systems being stepped
  std::size_t LiveParticles() const;                      // particles over every system (for the debug overlay)

  void EndFrame() override;
  void ComponentRemoved(engine::Component* component) override;

 private:
  engine::Engine& engine;
  std::vector<ParticleSystem*> systems;              // null where one left during the frame's pass
  bool iterating = false;                            // inside EndFrame: removals leave holes
  bool holes = false;
};
}  // namespace platform::particles

