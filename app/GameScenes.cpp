/*
 * Registers the demo scene first, then the game's classes, content and scenes, and picks the scene
 * to start in.
 */
#include "app/GameScenes.h"

#include "app/DemoScene.h"
#include "core/GameStartup.h"
#include "platform/engine/Engine.h"

namespace app {

bool RegisterGameScenes(platform::engine::Engine& engine, std::string* error) {
  RegisterDemoScene(engine);
  const std::string content = core::GameStartup::DefaultContentDir();
  core::GameStartup::RegisterClasses();
  // On bad content the game's scenes stay unregistered and only "Demo" is known.
  if (!core::GameStartup::LoadContent(engine, content, error)) return false;
  core::GameStartup::RegisterScenes(engine, content);
  return true;
}

std::string FirstSceneName(const platform::engine::Engine& engine) {
  return engine.HasScene("Loading") ? "Loading" : "Demo";
}

}  // namespace app
