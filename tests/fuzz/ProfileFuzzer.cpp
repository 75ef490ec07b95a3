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

namespace {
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
std::unique_ptr<platform::SettingsStore> store;

bool Setup() {
  fuzz::QuietLogs();
  store = fuzz::OpenGameProfile();
  std::string error;
  if (!AllLanguages::Load(fuzz::ContentDir(), Modules::coinBonusInvite, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::abort();
  }
  Modules::SetDevice(&device);
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = Setup();
  (void)ready;
  store->DeleteAll();
  SaveLoadData::khoaBiMat = "4f3a9";
  fuzz::FuzzInput input(data, size);
  device.language = input.Byte() & 1 ? "English" : std::string(input.Piece('\n'));
  while (!input.Empty()) {
    const std::string key = kKeys[input.Byte() % std::size(kKeys)];
    const std::uint8_t flag = input.Byte();
    const std::string value(input.Piece('\n'));
    if (flag & 2) {
      store->SetInt(key, static_cast<std::int64_t>(std::strtoll(value.c_str(), nullptr, 10)));
    } else {
      store->SetString(key, value);
      if (flag & 1) store->SetString(key + "mh", SaveLoadData::MaHoaVigenere(value, SaveLoadData::khoaBiMat));
    }
  }
  store->Flush();
  Modules::indexLanguage = 0;
  Modules::autoCheckLang = 1;
  Modules::fbName = "Null";
  Modules::LoadDataSave();
  if (Modules::indexLanguage < 0 || Modules::indexLanguage >= AllLanguages::kLanguageCount) {
    std::fprintf(stderr, "the profile chose language %d\n", Modules::indexLanguage);
    std::abort();
  }
  Modules::ResetMissions();
  Modules::ResetChallenge();
  return 0;
}
