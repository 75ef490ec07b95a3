/*
 * Keeps an endless road moving past a runner who stays near z = 0: LateUpdate shifts the shown
 * segments, hides the one left behind and has AddNewTerrain place the next at the growing end.
 * ResetTerrain, SetNewScene and SetBonusScene each pick a scene, set the direction and the next
 * code, empty the shown list and refill it. The segments belong to the pool; listShowTerrain only
 * points at them, in the order they were placed. Speed, score and game state live in
 * core::Modules, and two self-repeating delayed calls raise the speed.
 */
#include "track/TerrainController.h"

#include "core/Modules.h"
#include "platform/ui/Text.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/StateReport.h"
#include "platform/engine/Time.h"
#include "runner/HeroController.h"
#include "track/CreatePoolTerrains.h"
#include "track/TerrainInformation.h"

#include <algorithm>
#include <cstdio>

namespace track {
void TerrainController::Register(platform::engine::ClassBuilder<TerrainController>& b) {
  b.Method("ResetTerrain", &TerrainController::ResetTerrain);
  b.Method("SetNewScene", &TerrainController::SetNewScene);
  b.Method("SetBonusScene", &TerrainController::SetBonusScene);
  b.Method("UpdateSpeedMap", &TerrainController::UpdateSpeedMap);
  b.Method("UpdateSpeedBack", &TerrainController::UpdateSpeedBack);
  b.Method("GetListCodeTerrainNow", &TerrainController::GetListCodeTerrainNow);
  b.ReportedField("indexScenesNow", &TerrainController::indexScenesNow);
  b.Field("listIndexScenesNormal", &TerrainController::listIndexScenesNormal);
  b.Field("listIndexScenesBonus", &TerrainController::listIndexScenesBonus);
  b.Field("maxShowTerrainFront", &TerrainController::maxShowTerrainFront);
  b.Field("maxShowTerrainBack", &TerrainController::maxShowTerrainBack);
  b.ReportedField("runFront", &TerrainController::runFront);
  b.ReportedField("runCodeTerrain", &TerrainController::runCodeTerrain);
  b.Field("pointCodeTerrain", &TerrainController::pointCodeTerrain);
  b.ReportedField("listCodeTerrain", &TerrainController::listCodeTerrain);
  b.Field("numEditSpeed", &TerrainController::numEditSpeed);
  b.Field("pointBySpeed", &TerrainController::pointBySpeed);
  b.Field("timeChangeSpeed", &TerrainController::timeChangeSpeed);
  b.Field("stepSpeedMove", &TerrainController::stepSpeedMove);
  b.Field("destanShowMore", &TerrainController::destanShowMore);
  b.Field("oldSpeedGame", &TerrainController::oldSpeedGame);
  b.Field("oldIndexScenesNow", &TerrainController::oldIndexScenesNow);
  b.Field("distanEffect", &TerrainController::distanEffect);
  b.Field("speedEffect", &TerrainController::speedEffect);
  b.Ref("effectAvatar", &TerrainController::effectAvatar);
  b.Ref("containEffectAvatar", &TerrainController::containEffectAvatar);
}

void TerrainController::TakeConfiguration() {
  // Once, before the first use: the main page may reset the track before this component has started.
  if (configured) return;
  configured = true;
  // SetBonusScene widens both counts by one; SetNewScene and ResetTerrain go back to these copies,
  // so they must be taken before any scene is set.
  originMaxShowFront = maxShowTerrainFront;
  originMaxShowBack = maxShowTerrainBack;
  // The pool is looked up only on this first call, so core::Modules::poolTerrains has to be set by
  // then. Without a pool, Pool() gives null and AddNewTerrain places nothing.
  if (core::Modules::poolTerrains) poolTerrains = core::Modules::poolTerrains->GetComponent<CreatePoolTerrains>();
  // The scene kinds come with the pool unless the scene file names its own.
  if (poolTerrains && listIndexScenesNormal.empty() && listIndexScenesBonus.empty()) {
    listIndexScenesNormal = poolTerrains->listIndexScenesNormal;
    listIndexScenesBonus = poolTerrains->listIndexScenesBonus;
  }
  listShowTerrain.reserve(16);
}

void TerrainController::Start() {
  TakeConfiguration();
  BuildEffectAvatarPool();  // a passed rival's copy floats without anything made during the run
  // The callback holds this, which is why OnDestroy has to remove the section.
  platform::engine::StateReport::SetSection("track", [this] {
    platform::data::Json shown = platform::data::Json::array();
    for (const TerrainInformation* t : listShowTerrain) {
      shown.push_back({{"code", t->codeTerrain}, {"z", t->GetObject().LocalPosition().z}, {"length", t->lengthTerrain}});
    }
    platform::data::Json out = platform::engine::StateReport::Fields(*this);
    out["scoreText"] = ScoreText();
    out["segments"] = std::move(shown);
    return out;
  });
}

void TerrainController::OnDestroy() { platform::engine::StateReport::RemoveSection("track"); }

// Gives null without a pool or when indexScenesNow is outside it, so callers check the result
// rather than the index. Single slots of the list may still be null.
const std::vector<TerrainInformation*>* TerrainController::Pool() const {
  if (!poolTerrains || indexScenesNow < 0 || indexScenesNow >= static_cast<int>(poolTerrains->listUseTerrain.size())) {
    return nullptr;
  }
  return &poolTerrains->listUseTerrain[indexScenesNow].listTerrain;
}

size_t TerrainController::CodeCount() const {
  const auto* pool = Pool();
  return pool ? pool->size() : 0;
}

// Inactive is what marks an instance as free for borrowing in AddNewTerrain. The emptied list also
// makes the next placed segment start at pointCodeTerrain instead of joining on to an old one.
void TerrainController::HideAllShown() {
  for (TerrainInformation* t : listShowTerrain) t->GetObject().SetActive(false);
  listShowTerrain.clear();
}

// ---- placing ----

void TerrainController::AddNewTerrain(bool handleSafe) {
  // A code index past the end wraps to 0 on a normal road. One below 0 means that a road built
  // backwards has used up its first code, and ReverseAtBonusStart takes over.
  const auto* pool = Pool();
  if (!pool || pool->empty()) return;
  const int count = static_cast<int>(pool->size());
  if (runCodeTerrain < count) {
    if (runCodeTerrain < 0) {
      ReverseAtBonusStart(handleSafe);
      return;
    }
  } else {
    if (core::Modules::useBonus) return;  // the bonus road runs out
    runCodeTerrain = 0;
  }
  // The first-run guide repeats the scene's first few segments.
  if (core::Modules::gameGuide == "YES" && runCodeTerrain >= maxShowTerrainFront) runCodeTerrain = 0;

  TerrainInformation* chosen = (*pool)[runCodeTerrain];
  // Only a road running forward swaps in variants; a backward one shows the scene's own segments,
  // which the index set in ReverseAtBonusStart relies on.
  if (chosen && runFront > 0) {
    const auto& ran = chosen->listTerrainRan;
    const std::string* wanted = nullptr;
    if (listCodeTerrain.empty()) {
      const int r = platform::engine::Random::RangeInt(0, 100);
      // The draw is 0 to 99, so a percentRan of 30 swaps for the 30 draws 0 to 29, 0 never swaps
      // and 100 does so whenever there are variants.
      if (chosen->percentRan > r && !ran.empty()) {
        wanted = &ran[static_cast<size_t>(platform::engine::Random::RangeInt(0, static_cast<int>(ran.size())))];
      }
    } else {
      // Replaying a resume point: each segment placed forward consumes one recorded code.
      const size_t cut = listCodeTerrain.find(';');
      // The view points into listCodeTerrain, so the erase below must come after the comparison;
      // wanted points into the segment's own list and outlives it. "A;B;C" yields "A" and leaves
      // "B;C". A code that is not among the variants keeps the slot's own segment, and once the
      // string is empty the random draw returns.
      const std::string_view first(listCodeTerrain.data(), cut == std::string::npos ? listCodeTerrain.size() : cut);
      for (const auto& code : ran) {
        if (code == first) {
          wanted = &code;
          break;
        }
      }
      listCodeTerrain.erase(0, cut == std::string::npos ? std::string::npos : cut + 1);
    }
    if (wanted) {
      auto usable = [&](int i) {
        TerrainInformation* t = (*pool)[i];
        return t && !t->GetObject().ActiveSelf() && t->codeTerrain == *wanted;
      };
      TerrainInformation* found = nullptr;
      // Slots already passed are tried first. With runCodeTerrain 5 and maxShowTerrainFront 4 the
      // search covers 0 to 4, then 9 onwards, leaving 5 to 8 for their own turn. If no free
      // instance has the code, the slot's own segment is used.
      for (int i = 0; i < runCodeTerrain && !found; ++i) {
        if (usable(i)) found = (*pool)[i];
      }
      // The next segments of the road are never borrowed.
      for (int i = runCodeTerrain + maxShowTerrainFront; i < count && !found; ++i) {
        if (usable(i)) found = (*pool)[i];
      }
      if (found) chosen = found;
    }
  }
  if (chosen) {
    float z = pointCodeTerrain;
    if (!listShowTerrain.empty()) {
      const TerrainInformation* last = listShowTerrain.back();
      // Positions are segment centres, so neighbours are half of each length apart. After a
      // segment at 40 with length 20, one of length 30 goes to 40 + 10 + 15 = 65 forward, or to 15
      // backward.
      z = last->GetObject().LocalPosition().z + static_cast<float>(runFront) * 0.5f * last->lengthTerrain +
          static_cast<float>(runFront) * 0.5f * chosen->lengthTerrain;
    }
    chosen->GetObject().SetLocalPosition({0, 0, z});
    chosen->GetObject().SetActive(true);
    chosen->Restart(handleSafe);
    listShowTerrain.push_back(chosen);
  }
  // The index moves on even when the slot was empty and nothing was placed; otherwise the road
  // would stick at that slot.
  runCodeTerrain += runFront >= 1 ? 1 : -1;
}

void TerrainController::ReverseAtBonusStart(bool handleSafe) {
  // Built backwards, the list ends with code 0, the lowest z. With codes 2, 1, 0 shown, reversing
  // gives 0, 1, 2, and the next code is 3, the list's size. The front is then again the segment to
  // be passed first, as the forward branch of LateUpdate expects.
  runCodeTerrain = static_cast<int>(listShowTerrain.size());
  std::reverse(listShowTerrain.begin(), listShowTerrain.end());
  // A pending step would otherwise add to the speed restored on the next line.
  CancelInvoke(&TerrainController::UpdateSpeedBack);
  core::Modules::speedGame = oldSpeedGame;
  core::Modules::startBonusRoad = true;
  // Must be set before AddNewTerrain, which reads it to place the segment beyond the new end and
  // to count upwards.
  runFront = 1;
  AddNewTerrain(handleSafe);
  ShowBonusRoadCaption();
}

void TerrainController::ShowBonusRoadCaption() { core::Modules::ShowMessageBonusRoad(2); }

// ---- per frame ----

void TerrainController::LateUpdate() {
  avatars.Poll();
  if (core::Modules::statusGame == core::StatusGame::over && !core::Modules::runGameOverEffect) {
    if (listShowTerrain.empty()) return;
    // The start position is taken once, on the first frame of the effect; the flag keeps later
    // frames from moving the reference along with the road.
    if (!core::Modules::getPointFirst) {
      core::Modules::getPointFirst = true;
      pointFirst = listShowTerrain.front()->GetObject().LocalPosition().z;
    }
    // A fixed step per frame: the runner seems thrown back the same distance at any frame rate.
    for (TerrainInformation* t : listShowTerrain) {
      platform::engine::Object& o = t->GetObject();
      const platform::engine::Vector3 p = o.LocalPosition();
      o.SetLocalPosition({p.x, p.y, p.z + speedEffect});
    }
    // With pointFirst at -10 and distanEffect 5, the effect ends once the front segment is beyond
    // -5. The flag then keeps this branch from running again.
    if (listShowTerrain.front()->GetObject().LocalPosition().z > pointFirst + distanEffect) {
      core::Modules::runGameOverEffect = true;
    }
    return;
  }
  if (core::Modules::statusGame != core::StatusGame::play && core::Modules::statusGame != core::StatusGame::bonusEffect) return;
  if (core::Modules::panelBGEffectBonus && core::Modules::panelBGEffectBonus->ActiveSelf() && !core::Modules::runAffterDownBonus) return;
  if (listShowTerrain.empty()) return;

  // d is the unsigned distance travelled this frame, used for the score; step carries the
  // direction, so a runFront of -1 moves the segments towards growing z.
  const float d = numEditSpeed * core::Modules::speedGame * core::Modules::speedAddMoreUse * platform::engine::Time::DeltaTime();
  const float step = d * static_cast<float>(runFront);
  for (TerrainInformation* t : listShowTerrain) {
    platform::engine::Object& o = t->GetObject();
    const platform::engine::Vector3 p = o.LocalPosition();
    o.SetLocalPosition({p.x, p.y, p.z - step});
  }
  if (runFront >= 1) {
    TerrainInformation* first = listShowTerrain.front();
    // The segment goes once its far end is destanShowMore behind z = 0. With length 40 and
    // destanShowMore 10, that is a centre at -30 and an end at -10.
    if (first->GetObject().LocalPosition().z <= -0.5f * first->lengthTerrain - destanShowMore) {
      first->GetObject().SetActive(false);
      listShowTerrain.erase(listShowTerrain.begin());
      AddNewTerrain(true);
    }
  } else if (listShowTerrain.back()->GetObject().LocalPosition().z >= -destanShowMore) {
    // A backward road grows towards negative z, so the last placed segment decides when more is
    // needed, while the front one, farthest ahead, is dropped. The AddNewTerrain call may turn the
    // road forward, and the score below then counts from this same frame.
    listShowTerrain.front()->GetObject().SetActive(false);
    listShowTerrain.erase(listShowTerrain.begin());
    AddNewTerrain(true);
  }
  if (core::Modules::gameGuide != "YES" && runFront >= 0) {
    AddScore(d);
    UpdateRival();
  }
}

void TerrainController::AddScore(float distance) {
  core::Modules::scorePlayer += distance * pointBySpeed * static_cast<float>(core::Modules::xPointPlayer);
  // Only the shown text is rounded; scorePlayer keeps its fraction, so small steps per frame are
  // not lost. A score of 1234.6 shows as "0001235".
  const long long shown = static_cast<long long>(platform::engine::RoundHalfEven(core::Modules::scorePlayer));
  std::snprintf(scoreText.data(), scoreText.size(), "%07lld", shown);
  if (core::Modules::textScorePlay) core::Modules::textScorePlay->SetText(scoreText.data());
}

// ---- speed ----

void TerrainController::UpdateSpeedMap() {
  // Outside play the call only reschedules itself, so the ramp waits and then goes on. The limit
  // is tested before adding: with a limit of 20 and a step of 0.5, 19.8 becomes 20.3, and the next
  // call sets 20 and stops rescheduling.
  if (core::Modules::statusGame == core::StatusGame::play) {
    if (core::Modules::speedGame > core::Modules::maxSpeedGame) {
      core::Modules::speedGame = core::Modules::maxSpeedGame;
      return;  // the ramp ends
    }
    core::Modules::speedGame += stepSpeedMove;
  }
  Invoke(&TerrainController::UpdateSpeedMap, timeChangeSpeed);
}

void TerrainController::UpdateSpeedBack() {
  core::Modules::speedGame += 0.75f;
  // From the 0 set by SetBonusScene, with nothing else changing the speed, thirteen calls reach
  // 9.75 and the fourteenth stops at 10.5, 3.25 seconds after the first.
  if (core::Modules::speedGame < 10) Invoke(&TerrainController::UpdateSpeedBack, 0.25f);
}

// ---- scenes ----

void TerrainController::SetNewScene(int indexScene) {
  if (core::Modules::panelFakeCity) core::Modules::panelFakeCity->SetActive(true);
  runFront = 1;
  maxShowTerrainFront = originMaxShowFront;
  maxShowTerrainBack = originMaxShowBack;
  HideAllShown();
  const int before = indexScenesNow;
  int scene = indexScene;
  // A scene saved by SetBonusScene wins over the argument and is used once, so leaving the bonus
  // road leads back to the road it interrupted. Only then does a negative index ask for a random
  // normal scene.
  if (oldIndexScenesNow != -1) {
    scene = oldIndexScenesNow;
    oldIndexScenesNow = -1;
  }
  if (scene < 0) {
    // The loop below redraws until the scene differs from the current one, so it would never end
    // unless such a scene exists.
    const bool another = std::any_of(listIndexScenesNormal.begin(), listIndexScenesNormal.end(),
                                     [before](int i) { return i != before; });
    if (another) {
      do {
        scene = listIndexScenesNormal[static_cast<size_t>(
            platform::engine::Random::RangeInt(0, static_cast<int>(listIndexScenesNormal.size())))];
      } while (scene == before);
    } else {
      scene = before;  // a catalogue with one normal scene can only go on with it
    }
  }
  indexScenesNow = scene;
  pointCodeTerrain = 0;
  listCodeTerrain.clear();
  for (int i = 0; i < maxShowTerrainFront; ++i) AddNewTerrain(true);
}

void TerrainController::SetBonusScene() {
  if (core::Modules::panelFakeCity) core::Modules::panelFakeCity->SetActive(false);
  maxShowTerrainFront = originMaxShowFront + 1;
  maxShowTerrainBack = originMaxShowBack + 1;
  // Saved before the speed is zeroed; ReverseAtBonusStart puts it back when the road turns
  // forward.
  oldSpeedGame = core::Modules::speedGame;
  core::Modules::speedGame = 0;
  runFront = -1;
  HideAllShown();
  oldIndexScenesNow = indexScenesNow;
  if (!listIndexScenesBonus.empty()) {
    indexScenesNow = listIndexScenesBonus[static_cast<size_t>(
        platform::engine::Random::RangeInt(0, static_cast<int>(listIndexScenesBonus.size())))];
  }
  // Has to follow the choice of scene, because CodeCount reads the pool of indexScenesNow. A scene
  // with 6 codes starts at 5 and counts down.
  runCodeTerrain = static_cast<int>(CodeCount()) - 1;
  pointCodeTerrain = 0;
  listCodeTerrain.clear();
  for (int i = 0; i < maxShowTerrainBack; ++i) AddNewTerrain(true);
  // The road stands still for timeShowChest, then gathers speed step by step.
  Invoke(&TerrainController::UpdateSpeedBack, core::Modules::timeShowChest);
}

// ---- resume point ----

void TerrainController::GetListCodeTerrainNow() {
  listCodeTerrain.clear();
  for (size_t i = 0; i < listShowTerrain.size(); ++i) {
    // The separator goes between codes only, the form AddNewTerrain takes apart again one code at
    // a time.
    if (i) listCodeTerrain += ';';
    listCodeTerrain += listShowTerrain[i]->codeTerrain;
  }
}

TerrainController::ResumePoint TerrainController::GetPointRunTerrain() {
  ResumePoint point;
  if (std::find(listIndexScenesNormal.begin(), listIndexScenesNormal.end(), indexScenesNow) ==
      listIndexScenesNormal.end()) {
    // On a scene that is not a normal one, such as a bonus road, the default point is returned and
    // listCodeTerrain is left alone.
    return point;
  }
  point.scene = static_cast<float>(indexScenesNow);
  // runCodeTerrain is the next code to place, so this is the code of the front segment. With 10
  // codes, 4 shown and 1 next, it is -3 and wraps to 7; in the guide, which repeats the first 4,
  // it becomes 1.
  int index = runCodeTerrain - maxShowTerrainFront;
  if (index < 0) index += core::Modules::gameGuide == "YES" ? maxShowTerrainFront : static_cast<int>(CodeCount());
  point.ground = core::Modules::pointHeroTerrain;
  // The road under the runner, not the runner: left in the air it would come back standing on nothing.
  if (const auto* hero = core::Modules::mainCharacter ? core::Modules::mainCharacter->GetComponent<runner::HeroController>() : nullptr) {
    point.ground = hero->GetGroundNear();
  }
  // The codes are left in this member, not in the point built here. It stays empty when the resume
  // point moves to an earlier segment, whose followers are then drawn afresh.
  listCodeTerrain.clear();
  auto takeShown = [&] {
    point.z = listShowTerrain.empty() ? 0 : listShowTerrain.front()->GetObject().LocalPosition().z;
    GetListCodeTerrainNow();
  };
  if (listShowTerrain.size() < 2) {
    takeShown();
  } else {
    const TerrainInformation* first = listShowTerrain[0];
    const TerrainInformation* second = listShowTerrain[1];
    // The exact position is kept if the front segment allows a resume and the second does too or
    // begins at least destanShowMore ahead of z = 0. With length 40 and destanShowMore 10, its
    // centre must be at 30 or more.
    if (first->supportMenu &&
        (second->supportMenu || second->GetObject().LocalPosition().z >= 0.5f * second->lengthTerrain + destanShowMore)) {
      takeShown();
    } else if (first->supportMenu) {
      // The front segment allows a resume but the near second one does not, so the same codes are
      // kept and the front segment is put back to z = 0.
      GetListCodeTerrainNow();
      point.z = 0;
      point.ground = 0;
    } else {
      const auto* pool = Pool();
      int found = -1;
      // The front segment allows no resume, so the search goes back along the road to the closest
      // earlier one that does.
      for (int i = index - 1; pool && i >= 0; --i) {
        if (i < static_cast<int>(pool->size()) && (*pool)[i] && (*pool)[i]->supportMenu) {
          found = i;
          break;
        }
      }
      index = found;
      point.z = 0;
      point.ground = 0;
    }
  }
  point.index = static_cast<float>(index);
  return point;
}

void TerrainController::ResetTerrain() {
  TakeConfiguration();
  CancelInvoke(&TerrainController::UpdateSpeedBack);
  // A ramp left from the last run would otherwise go on beside the one started at the end of this
  // method.
  CancelInvoke(&TerrainController::UpdateSpeedMap);
  ResetRival();
  // Drops a return from a bonus road that the last run never finished; the next SetNewScene would
  // otherwise go to that old scene.
  oldIndexScenesNow = -1;
  if (core::Modules::panelFakeCity) core::Modules::panelFakeCity->SetActive(true);
  maxShowTerrainFront = originMaxShowFront;
  maxShowTerrainBack = originMaxShowBack;
  indexScenesNow = core::Modules::indexTypeTerrain;
  runCodeTerrain = core::Modules::indexRunTerrain;
  pointCodeTerrain = core::Modules::pointRunTerrain;
  listCodeTerrain = core::Modules::listCodeTerrain;
  // A saved scene the catalogue no longer has starts the first normal scene from its beginning.
  if (!Pool() || Pool()->empty()) {
    indexScenesNow = listIndexScenesNormal.empty() ? 0 : listIndexScenesNormal.front();
    runCodeTerrain = 0;
    pointCodeTerrain = 0;
    listCodeTerrain.clear();
  }
  // The last run may have ended on a backward road, and the refill below reads the direction.
  runFront = 1;
  HideAllShown();
  for (int i = 0; i < maxShowTerrainFront; ++i) AddNewTerrain(i != 0);
  Invoke(&TerrainController::UpdateSpeedMap, timeChangeSpeed);
}
}  // namespace track
