#pragma once
// An engine the way the executables prepare one before building a scene: every component class known
// by name, the materials and the language tables loaded, and the clip library (read once per process)
// in the engine's animation system.
namespace engine {
class Engine;
}

namespace fuzz {

void PrepareGameEngine(engine::Engine& engine);

}  // namespace fuzz
