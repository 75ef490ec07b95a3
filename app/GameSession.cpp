#include "app/GameSession.h"

#include "app/GameScenes.h"
#include "core/GameStartup.h"
#include "core/Modules.h"
#include "platform/device/FixedClock.h"
#include "platform/device/LinuxDevice.h"
#include "platform/engine/Engine.h"
#include "platform/store/SettingsStore.h"

namespace app {

GameSession::GameSession() = default;

GameSession::~GameSession() {
  engine.reset();  // components may still write to the store while they are torn down
  if (device) Modules::SetDevice(nullptr);
  if (store) {
    store->Flush();
    platform::SettingsStore::SetCurrent(nullptr);
  }
}

bool GameSession::QuitRequested() const { return device && device->QuitRequested(); }

bool GameSession::Start(const Options& options, std::string* error) {
  std::string message;
  const std::string profile = options.profile.empty() ? platform::SettingsStore::DefaultDirectory() : options.profile;
  store = platform::SettingsStore::Open(profile, &message);
  if (!store) {
    *error = message;
    return false;
  }
  platform::SettingsStore::SetCurrent(store.get());

  device = std::make_unique<platform::LinuxDevice>(profile);
  if (!options.deviceLanguage.empty()) device->SetLanguageOverride(options.deviceLanguage);
  if (!options.deviceId.empty()) device->SetIdentifierOverride(options.deviceId);
  // A scripted run without a window opens no browser unless it names one.
  if (options.browser) device->SetBrowserCommand(*options.browser);
  else if (options.headless) device->SetBrowserCommand("");
  if (options.todayYear > 0) {
    clock = std::make_unique<platform::FixedClock>(options.todayYear, options.todayMonth, options.todayDay, 12);
    device->SetClock(clock.get());
  }
  Modules::SetDevice(device.get());

  engine = std::make_unique<engine::Engine>();
  engine->GetRandom().Seed(options.seed);
  engine->GetInput().SetScreenSize(options.screenWidth, options.screenHeight);
  if (!RegisterGameScenes(*engine, error)) return false;
  const std::string first = options.scene.empty() ? FirstSceneName(*engine) : options.scene;
  if (!engine->HasScene(first)) {
    *error = "no scene is named " + first;
    return false;
  }
  engine->LoadSceneNow(first);
  if (!GameStartup::sceneError.empty()) {
    *error = GameStartup::sceneError;
    return false;
  }
  return true;
}

}  // namespace app
