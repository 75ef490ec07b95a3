#include "app/GameScenes.h"

#include "app/DemoScene.h"
#include "core/GameStartup.h"
#include "platform/engine/Engine.h"

namespace app {

bool RegisterGameScenes(engine::Engine& engine, std::string* error) {
  RegisterDemoScene(engine);
  const std::string content = GameStartup::DefaultContentDir();
  GameStartup::RegisterClasses();
  if (!GameStartup::LoadContent(engine, content, error)) return false;
  GameStartup::RegisterScenes(engine, content);
  return true;
}

std::string FirstSceneName(const engine::Engine& engine) {
  return engine.HasScene("Loading") ? "Loading" : "Demo";
}

}  // namespace app
