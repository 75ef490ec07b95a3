#pragma once
// The scenes the executable knows, and the one it starts in.

#include <string>

namespace engine {
class Engine;
}

namespace app {

// Loads the game's data and registers its scenes; false with `error` when a data file is bad.
bool RegisterGameScenes(engine::Engine& engine, std::string* error);
std::string FirstSceneName(const engine::Engine& engine);  // "Loading" once the game has it, else "Demo"

}  // namespace app
