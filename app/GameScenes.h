#pragma once
// The scenes the executable knows, and the one it starts in.

#include <string>

namespace platform::engine {
class Engine;
}  // namespace platform::engine

namespace app {

// Loads the game's data and registers its scenes; false with `error` when a data file is bad.
bool RegisterGameScenes(platform::engine::Engine& engine, std::string* error);
std::string FirstSceneName(const platform::engine::Engine& engine);  // "Loading" once the game has it, else "Demo"

}  // namespace app
