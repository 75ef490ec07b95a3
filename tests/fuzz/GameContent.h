#pragma once
// An engine the way the executables prepare one before building a scene: every component class known
// by name, the materials and the language tables loaded, and the clip library (read once per process)
// in the engine's animation system.
#include <memory>

namespace platform::engine {
class Engine;
}  // namespace platform::engine
namespace platform::store {
class SettingsStore;
}  // namespace platform::store

namespace fuzz {

void PrepareGameEngine(platform::engine::Engine& engine);

// The game's settings loaded and a fresh profile store in the scratch folder made the current one, as
// start-up does before it reads a profile. Stops the process with the reason if either fails.
std::unique_ptr<platform::store::SettingsStore> OpenGameProfile();

}  // namespace fuzz
