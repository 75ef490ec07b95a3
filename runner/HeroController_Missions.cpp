// Mission and challenge progress: what a picked-up mission item or letter counts for in this run.

#include "core/Modules.h"
#include "core/PageMainGame.h"
#include "platform/engine/Object.h"
#include "runner/HeroController.h"

#include <string>

void HeroController::CollectItemMissions() {
  if (Modules::dataMissionsUse.empty()) return;  // taken before the mission ended: it counts for nothing
  Modules::runItemMissions += 1;
  if (Modules::runItemMissions < Modules::totalItemMissions) {
    if (PageMainGame* page = MainPage()) page->UpdateValueMissions();
    if (Modules::panelMissions) Modules::panelMissions->SetActive(true);
    return;
  }
  Modules::newMissions = false;
  Modules::dataMissionsOld = Modules::dataMissionsUse;
  Modules::SaveDataMissionsOld();
  Modules::dataMissionsUse.clear();
  Modules::SaveDataMissions();
  if (Modules::panelMissions) Modules::panelMissions->SetActive(false);
  Modules::BonusMissionsChallenge(Modules::indexBonusMissions, "", Modules::totalBonusMissions, engine::Vector3::Zero());
}

void HeroController::CollectItemChallenge() {
  // A letter counts only for the position it was made for, and only while that is still the next
  // letter of the word in use: one left over from an earlier position, or from a challenge given up
  // since it was laid, is picked up and ignored.
  if (Modules::dataChallengeUse.empty()) return;
  const size_t next = Modules::listTextColect.size();
  if (indexChallenge < 0 || static_cast<size_t>(indexChallenge) != next || next >= Modules::listTextRequire.size() ||
      Modules::listTextRequire[next] != valueChallenge) {
    return;
  }
  Modules::listTextColect.push_back(valueChallenge);
  if (Modules::listTextColect.size() < Modules::listTextRequire.size()) {
    if (PageMainGame* page = MainPage()) page->ShowChallengeProgress();
    return;
  }
  Modules::newChallenge = false;
  Modules::dataChallengeOld = Modules::dataChallengeUse;
  Modules::SaveDataChallengeOld();
  Modules::dataChallengeUse.clear();
  Modules::SaveDataChallenge();
  if (Modules::panelChallenge) Modules::panelChallenge->SetActive(false);
  Modules::BonusMissionsChallenge(Modules::indexBonusChallenge, "", Modules::totalBonusChallenge, engine::Vector3::Zero());
}
