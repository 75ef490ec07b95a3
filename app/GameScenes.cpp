#include "app/GameScenes.h"

#include "app/DemoScene.h"
#include "platform/engine/Engine.h"

namespace app {

void RegisterGameScenes(engine::Engine& engine) { RegisterDemoScene(engine); }

std::string FirstSceneName(const engine::Engine& engine) {
  return engine.HasScene("Loading") ? "Loading" : "Demo";
}

}  // namespace app
