// A profile edited behind the game's back, read at start-up: each input line is "<key number>
// <flag> <value>", the key one of the saved keys, the flag saying whether the value also gets a
// matching check copy (so that it is believed) and whether it is stored as a number.
#include "core/GameIdentity.h"
#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "meta/AllLanguages.h"
#include "platform/store/SettingsStore.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/GameContent.h"
#include "tests/fuzz/ProfileDevice.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace fuzz {
namespace {
// Each run wipes the store, fills it with entries drawn from this table, flushes it and lets
// core::Modules load the result. The device and store live at namespace scope and serve every run,
// so the game state they feed must be put back before each load. A run aborts if the loaded
// language index falls outside the language table; missions and challenge are then unpacked from
// whatever was loaded.
const char* const kKeys[] = {
    "SaveScore", "SaveCoin", "SaveKey", "SaveSkis", "SaveHeadStart", "SaveScoreBooster", "SaveBodyHero",
    "SaveSkisHero", "SaveLevelRocket", "SaveLevelPower", "SaveLevelMagnet", "SaveLevelXPoint", "SaveLevelCable",
    "SaveLevelSkis", "SaveHeroUnlock", "SaveSkisUnlock", "SaveBonusFacebook", "SaveCheckLanguage", "SaveSetLanguage",
    "SaveSetVolumeBG", "SaveSetVolumeAT", "SaveReducedEffect", "SaveSensitivity", "SaveCountryEnemy",
    "SaveCurvedWorld", "SaveRateGame", "SaveCheckInviteFB", "SaveVersionCode", "SaveIndexTypeTerrain",
    "SaveIndexRunTerrain", "SavePointRunTerrain", "SavePointHeroTerrain", "SaveCodeRunTerrain", "SaveGameGuide",
    "SaveOldDay", "SaveDataMissions", "SaveDataChallenge", "SaveDataMissionsOld", "SaveDataChallengeOld",
    "NetworkNamePlay", "NetworkNameRoom", "SaveBonusWinFirst"};

fuzz::ProfileDevice device;
std::unique_ptr<platform::store::SettingsStore> store;

bool Setup() {
  fuzz::QuietLogs();
  store = fuzz::OpenGameProfile();
  std::string error;
  if (!meta::AllLanguages::Load(fuzz::ContentDir(), core::Modules::coinBonusInvite, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::abort();
  }
  core::Modules::SetDevice(&device);
  return true;
}
}  // namespace
}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = fuzz::Setup();
  (void)ready;
  fuzz::store->DeleteAll();
  // Must match the first five characters of the device's identifier, and must be set before the
  // loop below scrambles check copies with it.
  core::SaveLoadData::khoaBiMat = "4f3a9";
  fuzz::FuzzInput input(data, size);
  fuzz::device.language = input.Byte() & 1 ? "English" : std::string(input.Piece('\n'));
  while (!input.Empty()) {
    // The modulo keeps any byte inside the table: with 42 keys, byte 45 gives index 3, "SaveSkis".
    const std::string key = fuzz::kKeys[input.Byte() % std::size(fuzz::kKeys)];
    const std::uint8_t flag = input.Byte();
    const std::string value(input.Piece('\n'));
    // Bit 1 wins over bit 0, so flag 3 stores a number and no check copy. strtoll turns text
    // without leading digits into 0 and clamps values beyond 64 bits.
    if (flag & 2) {
      fuzz::store->SetInt(key, static_cast<std::int64_t>(std::strtoll(value.c_str(), nullptr, 10)));
    } else {
      fuzz::store->SetString(key, value);
      if (flag & 1) fuzz::store->SetString(key + "mh", core::SaveLoadData::MaHoaVigenere(value, core::SaveLoadData::khoaBiMat));
    }
  }
  fuzz::store->Flush();
  // These statics keep what the previous input loaded, so they are reset for a run to depend on
  // its own input alone.
  core::Modules::indexLanguage = 0;
  core::Modules::autoCheckLang = 1;
  core::Modules::fbName = "Null";
  core::Modules::LoadDataSave();
  if (core::Modules::indexLanguage < 0 || core::Modules::indexLanguage >= meta::AllLanguages::kLanguageCount) {
    std::fprintf(stderr, "the profile chose language %d\n", core::Modules::indexLanguage);
    std::abort();
  }
  core::Modules::ResetMissions();
  core::Modules::ResetChallenge();
  return 0;
}
