#pragma once
// Steps every enabled particle system once per frame, after LateUpdate (so that emitters are where the
// frame left them), on game time: effects freeze while the time scale is 0 unless they run unscaled.

#include "platform/engine/EngineSystem.h"

#include <cstddef>
#include <vector>

namespace engine {

class Engine;
class ParticleSystem;

class ParticleSystemManager : public EngineSystem {
 public:
  explicit ParticleSystemManager(Engine& owner) : engine(owner) {}

  void Add(ParticleSystem* system);
  void Remove(ParticleSystem* system);
  std::size_t Count() const;                              // systems being stepped
  std::size_t LiveParticles() const;                      // particles over every system (for the debug overlay)

  void EndFrame() override;
  void ComponentRemoved(Component* component) override;

 private:
  Engine& engine;
  std::vector<ParticleSystem*> systems;              // null where one left during the frame's pass
  bool iterating = false;                            // inside EndFrame: removals leave holes
  bool holes = false;
};

}  // namespace engine
