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

namespace fuzz {
namespace {
std::unique_ptr<platform::store::SettingsStore> store;

bool Setup() {
  fuzz::QuietLogs();
  store = fuzz::OpenGameProfile();
  core::SaveLoadData::khoaBiMat = "4f3a9";
  return true;
}

void KeepAndReadBack(const char* key, const std::string& record) {
  core::SaveLoadData::SaveData(key, record, true);
  const std::string back = core::SaveLoadData::LoadData(key, true);
  if (back != record) {
    std::fprintf(stderr, "the service handed out '%s'; the profile gives back '%s'\n", record.c_str(), back.c_str());
    std::abort();
  }
}
}  // namespace
}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = fuzz::Setup();
  (void)ready;
  std::string error;
  const auto json = platform::data::ParseJson({reinterpret_cast<const char*>(data), size}, &error);
  if (!json) return 0;
  const auto catalogue = server::services::DailyCatalogue::FromJson(*json, error);
  if (!catalogue) return 0;
  for (std::int64_t day : {std::int64_t{20809}, std::int64_t{20810}}) {
    core::Modules::dataMissionsUse = catalogue->MissionOfDay(day);
    core::Modules::dataChallengeUse = catalogue->ChallengeOfDay(day);
    fuzz::KeepAndReadBack("SaveDataMissions", core::Modules::dataMissionsUse);
    fuzz::KeepAndReadBack("SaveDataChallenge", core::Modules::dataChallengeUse);
    core::Modules::ResetMissions();
    core::Modules::ResetChallenge();
  }
  return 0;
}
