// The records the web service hands out, as the game keeps them: whatever catalogue the service
// accepts, the day's mission and challenge are stored in the profile, read back at the next start
// the same, and unpacked into the run's goals without fault.
#include "core/GameIdentity.h"
#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "platform/store/SettingsStore.h"
#include "server/services/DailyCatalogue.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/GameContent.h"

#include <cstdio>
#include <cstdlib>

namespace {
std::unique_ptr<platform::SettingsStore> store;

bool Setup() {
  fuzz::QuietLogs();
  store = fuzz::OpenGameProfile();
  SaveLoadData::khoaBiMat = "4f3a9";
  return true;
}

void KeepAndReadBack(const char* key, const std::string& record) {
  SaveLoadData::SaveData(key, record, true);
  const std::string back = SaveLoadData::LoadData(key, true);
  if (back != record) {
    std::fprintf(stderr, "the service handed out '%s'; the profile gives back '%s'\n", record.c_str(), back.c_str());
    std::abort();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = Setup();
  (void)ready;
  std::string error;
  const auto json = platform::ParseJson({reinterpret_cast<const char*>(data), size}, &error);
  if (!json) return 0;
  const auto catalogue = services::DailyCatalogue::FromJson(*json, error);
  if (!catalogue) return 0;
  for (std::int64_t day : {std::int64_t{20809}, std::int64_t{20810}}) {
    Modules::dataMissionsUse = catalogue->MissionOfDay(day);
    Modules::dataChallengeUse = catalogue->ChallengeOfDay(day);
    KeepAndReadBack("SaveDataMissions", Modules::dataMissionsUse);
    KeepAndReadBack("SaveDataChallenge", Modules::dataChallengeUse);
    Modules::ResetMissions();
    Modules::ResetChallenge();
  }
  return 0;
}
