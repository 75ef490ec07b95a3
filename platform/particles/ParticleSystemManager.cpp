/*
 * Keeps a list of particle system pointers, which it never deletes, and hands each system its
 * frame time in EndFrame. A system removed while that pass runs only has its slot set to null, and
 * the slots are erased once the pass is over. Code that reads the list therefore has to skip
 * nulls.
 */
#include "platform/particles/ParticleSystemManager.h"

#include "platform/engine/Engine.h"
#include "platform/particles/ParticleSystem.h"

#include <algorithm>

namespace platform::particles {

// A second entry for the same system would step it twice per frame, so a repeated Add changes
// nothing.
void ParticleSystemManager::Add(ParticleSystem* system) {
  if (std::find(systems.begin(), systems.end(), system) == systems.end()) systems.push_back(system);
}

void ParticleSystemManager::Remove(ParticleSystem* system) {
  const auto it = std::find(systems.begin(), systems.end(), system);
  if (it == systems.end()) return;
  if (iterating) {
    *it = nullptr;  // the pass in progress walks the list by index
    holes = true;
  } else {
    systems.erase(it);
  }
}

size_t ParticleSystemManager::Count() const {
  return static_cast<size_t>(std::count_if(systems.begin(), systems.end(), [](auto* s) { return s != nullptr; }));
}

size_t ParticleSystemManager::LiveParticles() const {
  size_t total = 0;
  for (const ParticleSystem* s : systems) total += s ? s->ParticleCount() : 0;
  return total;
}

void ParticleSystemManager::EndFrame() {
  const engine::TimeState& time = engine.GetTime();
  const float scaled = time.deltaTime;
  const float unscaled = std::min(time.unscaledDeltaTime, time.maximumDeltaTime);
  iterating = true;
  // The size is read again on each turn and entries are reached by index, so a system added during
  // the pass may reallocate the list and is still stepped this frame.
  for (size_t i = 0; i < systems.size(); ++i) {
    if (ParticleSystem* s = systems[i]) s->Simulate(s->unscaledTime ? unscaled : scaled);
  }
  iterating = false;
  if (holes) {
    std::erase(systems, nullptr);
    holes = false;
  }
}

void ParticleSystemManager::ComponentRemoved(engine::Component* component) {
  const auto it = std::find_if(systems.begin(), systems.end(),
                               [&](ParticleSystem* s) { return s && static_cast<engine::Component*>(s) == component; });
  if (it != systems.end()) Remove(*it);
}

}  // namespace platform::particles
