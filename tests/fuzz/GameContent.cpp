/*
 * Loads the game's shared content and hands it to engines and profiles. Settings, language tables,
 * materials and component classes are set up once per process, and the clip file is parsed once,
 * but each engine gets the clips loaded into its own library. A failure on the way ends the
 * process with its reason.
 */
#include "tests/fuzz/GameContent.h"

#include "core/GameIdentity.h"
#include "core/GameStartup.h"
#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "meta/AllLanguages.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/data/Json.h"
#include "platform/engine/Engine.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/store/SettingsStore.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

namespace {
// Being noreturn, it lets callers use a result straight after the check that calls it.
[[noreturn]] void Stop(const std::string& error) {
  std::fprintf(stderr, "%s\n", error.c_str());
  std::abort();
}

const platform::data::Json& Clips() {
  static const platform::data::Json clips = [] {
    std::string error;
    auto json = platform::data::ReadJsonFile(std::string(ContentDir()) + "/animation/game.json", &error);
    if (!json) Stop(error);
    return *json;
  }();
  return clips;
}

bool LoadOnce() {
  QuietLogs();
  std::string error;
  // The chain stops at the first loader that fails, so `error` holds that one's reason.
  if (!core::SaveLoadData::LoadSettings(ContentDir(), &error) ||
      !meta::AllLanguages::Load(ContentDir(), core::Modules::coinBonusInvite, &error) ||
      !platform::render::MaterialLibrary::Shared().LoadFile(std::string(ContentDir()) + "/render/materials.json", &error)) {
    Stop(error);
  }
  core::GameStartup::RegisterClasses();
  return true;
}
}  // namespace

void PrepareGameEngine(platform::engine::Engine& engine) {
  static const bool loaded = LoadOnce();
  (void)loaded;
  std::string error;
  if (!engine.GetSystem<platform::animation::AnimationSystem>().Library().LoadJson(Clips(), &error)) Stop(error);
}

std::unique_ptr<platform::store::SettingsStore> OpenGameProfile() {
  std::string error;
  if (!core::SaveLoadData::LoadSettings(ContentDir(), &error)) Stop(error);
  auto store = platform::store::SettingsStore::Open(ScratchDir() + "/profile", core::GameIdentity::kStoreApplicationId, &error);
  if (!store) Stop(error);
  // The current store is set from a plain pointer while ownership goes to the caller, who must
  // hold the result for as long as the profile is in use.
  platform::store::SettingsStore::SetCurrent(store.get());
  return store;
}

}  // namespace fuzz
