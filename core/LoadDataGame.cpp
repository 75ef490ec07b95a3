/*
 * Brings the saved profile into Modules as the scene wakes, after resetting the time scale to
 * normal. Without a settings store the start count is left alone, but the profile load still runs.
 */
#include "core/LoadDataGame.h"

#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "platform/engine/Time.h"
#include "platform/store/SettingsStore.h"

#include <algorithm>

namespace core {
void LoadDataGame::Register(platform::engine::ClassBuilder<LoadDataGame>& b) { b.Ref("listResources", &LoadDataGame::listResources); }

void LoadDataGame::Awake() {
  platform::engine::Time::SetTimeScale(1);
  platform::store::SettingsStore* store = SaveLoadData::Store();
  if (store) {
    Modules::totalUseGame = static_cast<int>(store->GetInt("SaveTotalUseGame", 0));
    if (Modules::totalUseGame == 0) {
      // The free-hoverboard and free-key cooldowns count from the first start.
      Modules::SaveNewDateTime("GetSkis");
      Modules::SaveNewDateTime("GetKey");
    }
    // At the cap, 1000 + 1 becomes 1000 again. The stored count never returns to 0, so the
    // first-start branch above is not taken twice.
    Modules::totalUseGame = std::min(Modules::totalUseGame + 1, kMaxStarts);
    store->SetInt("SaveTotalUseGame", Modules::totalUseGame);
    store->Flush();
  }
  Modules::LoadDataSave();
  Modules::listResources = listResources;
}
}  // namespace core
