#pragma once
// The scenes the executable knows, and the one it starts in.

#include <string>

namespace engine {
class Engine;
}

namespace app {

void RegisterGameScenes(engine::Engine& engine);
std::string FirstSceneName(const engine::Engine& engine);  // "Loading" once the game has it, else "Demo"

}  // namespace app
