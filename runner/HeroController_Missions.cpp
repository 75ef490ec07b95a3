// Mission and challenge progress: what a picked-up mission item or letter counts for in this run.

#include "core/Modules.h"
#include "core/PageMainGame.h"
#include "platform/engine/Object.h"
#include "runner/HeroController.h"

#include <string>

namespace runner {
void HeroController::CollectItemMissions() {
  if (core::Modules::dataMissionsUse.empty()) return;  // taken before the mission ended: it counts for nothing
  core::Modules::runItemMissions += 1;
  if (core::Modules::runItemMissions < core::Modules::totalItemMissions) {
    if (core::PageMainGame* page = MainPage()) page->UpdateValueMissions();
    if (core::Modules::panelMissions) core::Modules::panelMissions->SetActive(true);
    return;
  }
  core::Modules::newMissions = false;
  core::Modules::dataMissionsOld = core::Modules::dataMissionsUse;
  core::Modules::SaveDataMissionsOld();
  core::Modules::dataMissionsUse.clear();
  core::Modules::SaveDataMissions();
  if (core::Modules::panelMissions) core::Modules::panelMissions->SetActive(false);
  core::Modules::BonusMissionsChallenge(core::Modules::indexBonusMissions, "", core::Modules::totalBonusMissions, platform::engine::Vector3::Zero());
}

void HeroController::CollectItemChallenge() {
  // A letter counts only for the position it was made for, and only while that is still the next
  // letter of the word in use: one left over from an earlier position, or from a challenge given up
  // since it was laid, is picked up and ignored.
  if (core::Modules::dataChallengeUse.empty()) return;
  const size_t next = core::Modules::listTextColect.size();
  if (indexChallenge < 0 || static_cast<size_t>(indexChallenge) != next || next >= core::Modules::listTextRequire.size() ||
      core::Modules::listTextRequire[next] != valueChallenge) {
    return;
  }
  core::Modules::listTextColect.push_back(valueChallenge);
  if (core::Modules::listTextColect.size() < core::Modules::listTextRequire.size()) {
    if (core::PageMainGame* page = MainPage()) page->ShowChallengeProgress();
    return;
  }
  core::Modules::newChallenge = false;
  core::Modules::dataChallengeOld = core::Modules::dataChallengeUse;
  core::Modules::SaveDataChallengeOld();
  core::Modules::dataChallengeUse.clear();
  core::Modules::SaveDataChallenge();
  if (core::Modules::panelChallenge) core::Modules::panelChallenge->SetActive(false);
  core::Modules::BonusMissionsChallenge(core::Modules::indexBonusChallenge, "", core::Modules::totalBonusChallenge, platform::engine::Vector3::Zero());
}
}  // namespace runner
