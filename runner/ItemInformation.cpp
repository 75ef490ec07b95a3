/*
 * Decides at every pass whether a road item appears, gives letter and mission items their model,
 * and then spins, reveals and retires the item from the physics step. CallStart is a chain of
 * tests that hide the object and return; getting past them sets startNow, without which
 * FixedUpdate does nothing. Coins and flight-level items leave CallStart with their children
 * hidden and checkShowItems set, and UpdateShowItems clears that flag when it shows them. Model
 * copies are children found by name, so PrepareModels can make them ahead and ReplaceMesh picks
 * them up later. The state of the run is read from core::Modules.
 */
#include "runner/ItemInformation.h"

#include "core/ListChallengeClass.h"
#include "core/ListMissionsClass.h"
#include "core/Modules.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "runner/BarrierController.h"
#include "runner/HighItemsController.h"
#include "runner/MoveToMagnet.h"

#include <algorithm>
#include <vector>

namespace runner {
void ItemInformation::Register(platform::engine::ClassBuilder<ItemInformation>& b) {
  b.Method("CallStart", &ItemInformation::CallStart);
  b.Method("ResetItem", &ItemInformation::ResetItem);
  b.Field("typeItem", &ItemInformation::typeItem);
  b.Field("percentShow", &ItemInformation::percentShow);
  b.Ref("objectOther", &ItemInformation::objectOther);
  b.Ref("pointFllow", &ItemInformation::pointFllow);
  b.Ref("meshShow", &ItemInformation::meshShow);
  b.Field("speedRotate", &ItemInformation::speedRotate);
  b.Field("heightItem", &ItemInformation::heightItem);
  b.Field("valueText", &ItemInformation::valueText);
  b.Field("indexText", &ItemInformation::indexText);
  b.Field("checkShowItems", &ItemInformation::checkShowItems);
  b.Field("startNow", &ItemInformation::startNow);
  b.Field("passes", &ItemInformation::passes);
}

// With startNow off, FixedUpdate returns at once, so the item stays still until the next
// CallStart.
void ItemInformation::ResetItem() {
  startNow = false;
  if (meshShow) meshShow->SetLocalEulerAngles({0, 0, 0});
}

// An item without children counts as shown. The magnets ask this, so a coin still waiting for
// UpdateShowItems is not pulled.
bool ItemInformation::FirstChildShown() const {
  const platform::engine::Object* model = GetObject().Child(0);
  return !model || model->ActiveSelf();
}

// Nothing here switches the object itself on, so it has to be active before the call, as
// ShowAlternative makes its object.
void ItemInformation::CallStart() {
  ++passes;
  platform::engine::Object& me = GetObject();
  if (core::Modules::gameGuide == "YES") {
    me.SetActive(false);
    return;
  }
  const core::StatusGame status = core::Modules::statusGame;
  // bonusEffect is live at any distance only together with useBonus. Without it the status falls
  // to the next branch and the take-off distance applies.
  const bool onBonusRoad = status == core::StatusGame::bonusEffect && core::Modules::useBonus;
  if (status == core::StatusGame::play || onBonusRoad) {
    // live at any distance
  } else if (status == core::StatusGame::menu || status == core::StatusGame::start || status == core::StatusGame::flyScene ||
             status == core::StatusGame::bonusEffect) {
    // Not yet running: what is already close to the runner would appear under its feet.
    if (me.Position().z <= core::Modules::rangeTakeOff) {
      me.SetActive(false);
      return;
    }
  } else {
    // In the remaining statuses, such as over, no item is set up.
    me.SetActive(false);
    return;
  }
  // Rocket and cable leave out road-level items. A jumper does not, since the runner comes back
  // down to the road during the same stretch.
  if ((core::Modules::useRocket || core::Modules::useCable) && !heightItem) {
    me.SetActive(false);
    return;
  }
  // This return comes before the draw and before ShowAlternative, so nothing takes the place of an
  // item that has no record.
  if ((typeItem == core::TypeItems::missions && core::Modules::dataMissionsUse.empty()) ||
      (typeItem == core::TypeItems::challenge && core::Modules::dataChallengeUse.empty())) {
    me.SetActive(false);
    return;
  }
  // Whether a mission item or letter is on the road hangs on a record the service sends at whatever
  // frame its reply comes; one that always shows draws nothing, so a replay stays the same run.
  const bool fromService = typeItem == core::TypeItems::missions || typeItem == core::TypeItems::challenge;
  // With percentShow at 30, a draw of 29 shows the item and a draw of 30 gives way to the
  // alternative. Other kinds of item draw even at 100.
  if (!(fromService && percentShow >= 100) && platform::engine::Random::RangeInt(0, 100) >= percentShow) {
    ShowAlternative();
    me.SetActive(false);
    return;
  }
  // Only the children are hidden. The object stays on, so its FixedUpdate can watch the distance
  // and reveal them.
  if (typeItem == core::TypeItems::coin || heightItem) {
    for (size_t i = 0; i < me.ChildCount(); ++i) me.Child(i)->SetActive(false);
    checkShowItems = true;
  }
  if (typeItem == core::TypeItems::challenge) {
    // Letters are offered in order: with C, A, T required and one letter collected, collected is
    // 1, so this item becomes the A with indexText 1.
    const size_t collected = core::Modules::listTextColect.size();
    platform::engine::Object* model = nullptr;
    if (collected < core::Modules::listTextRequire.size()) {
      valueText = core::Modules::listTextRequire[collected];
      indexText = static_cast<int>(collected);
      for (const core::ListChallengeClass& entry : core::Modules::listChallenge) {
        if (entry.value == valueText) {
          model = entry.model;
          break;
        }
      }
    } else {
      // Every letter is in (or the word is empty): nothing left to offer.
      valueText.clear();
      indexText = -1;
    }
    // A letter without an entry in listChallenge, or whose entry has no model, is hidden just like
    // an item whose word is complete.
    if (model) ReplaceMesh(model);
    else me.SetActive(false);
  } else if (typeItem == core::TypeItems::missions) {
    const int index = core::Modules::indexItemMissions;
    // The sign is tested before the cast, because a negative index turned into size_t would be a
    // huge number.
    if (index >= 0 && static_cast<size_t>(index) < core::Modules::listMissions.size() && core::Modules::listMissions[index].model) {
      ReplaceMesh(core::Modules::listMissions[index].model);
    } else {
      me.SetActive(false);
    }
  }
  startNow = true;
}

// The object is activated before its set-up, since that set-up may hide it again. A barrier or
// item component on the object itself takes precedence; otherwise it is treated as a group and its
// children are shown one by one. An alternative that is an item makes its own draw and may pass on
// to its own objectOther.
void ItemInformation::ShowAlternative() {
  platform::engine::Object* other = objectOther;
  if (!other) return;
  other->SetActive(true);
  if (auto* barrier = other->GetComponent<BarrierController>()) {
    barrier->CallStart();
  } else if (auto* item = other->GetComponent<ItemInformation>()) {
    item->CallStart();
  } else {
    for (size_t i = 0; i < other->ChildCount(); ++i) {
      platform::engine::Object* child = other->Child(i);
      child->SetActive(true);
      if (auto* childItem = child->GetComponent<ItemInformation>()) childItem->CallStart();
    }
  }
}

// Makes the copy on the spot if none was prepared. The angles are zeroed so that a copy used on an
// earlier pass does not start with its old spin.
void ItemInformation::ReplaceMesh(platform::engine::Object* model) {
  platform::engine::Object* copy = ModelCopy(*model, true);
  if (meshShow && meshShow != copy) meshShow->SetActive(false);
  meshShow = copy;
  meshShow->SetActive(true);
  meshShow->SetLocalPosition({0, 0, 0});
  meshShow->SetLocalEulerAngles({0, 0, 0});
}

// The copies stay with the item, hidden while another is shown: a letter item meets the same few
// letters run after run, and its copies are made before a run (PrepareModels), not during one.
platform::engine::Object* ItemInformation::ModelCopy(const platform::engine::Object& model, bool make) {
  // The name is the key: a copy carries its template's name, so asking again for the same model
  // returns the same child. Two templates with one name would share a copy.
  if (platform::engine::Object* kept = GetObject().FindChild(model.Name())) return kept;
  if (!make) return nullptr;
  platform::engine::Object* copy = GetObject().GetEngine().Instantiate(model, &GetObject());
  copy->SetName(model.Name());
  // A copy made ahead must not show; ReplaceMesh switches on the one it needs.
  copy->SetActive(false);
  return copy;
}

// Gathers the models first, then visits the objects once. Calling it again adds no second copies,
// because ModelCopy returns those already there.
void ItemInformation::PrepareModels() {
  platform::engine::Engine* engine = platform::engine::Engine::CurrentOrNull();
  if (!engine) return;
  platform::engine::Object* mission = nullptr;
  const int kind = core::Modules::indexItemMissions;
  if (!core::Modules::dataMissionsUse.empty() && kind >= 0 && static_cast<size_t>(kind) < core::Modules::listMissions.size()) {
    mission = core::Modules::listMissions[static_cast<size_t>(kind)].model;
  }
  // The whole word is prepared, not just the next letter, because the letter an item needs changes
  // as the runner collects.
  std::vector<platform::engine::Object*> letters;
  if (!core::Modules::dataChallengeUse.empty()) {
    for (const std::string& letter : core::Modules::listTextRequire) {
      for (const core::ListChallengeClass& entry : core::Modules::listChallenge) {
        // A repeated letter gives its model once: B, O, O, K with one entry per letter yields
        // three models.
        if (entry.value == letter && entry.model &&
            std::find(letters.begin(), letters.end(), entry.model) == letters.end()) {
          letters.push_back(entry.model);
          break;
        }
      }
    }
  }
  if (!mission && letters.empty()) return;
  engine->ForEachObject([&](platform::engine::Object& o) {
    auto* item = o.GetComponent<ItemInformation>();
    if (!item) return;
    if (item->typeItem == core::TypeItems::missions && mission) item->ModelCopy(*mission, true);
    if (item->typeItem == core::TypeItems::challenge) {
      for (platform::engine::Object* letter : letters) item->ModelCopy(*letter, true);
    }
  });
}

void ItemInformation::FixedUpdate() {
  if (!startNow) return;
  if (meshShow && meshShow->ActiveInHierarchy()) {
    // At the default speedRotate of 50, a step of 0.02 s turns the model by 1 degree.
    platform::engine::Vector3 angles = meshShow->LocalEulerAngles();
    angles.y += speedRotate * platform::engine::Time::FixedDeltaTime();
    meshShow->SetLocalEulerAngles(angles);
  }
  // Measured from z = 0, not from the runner: with rangeHireBack at 20 the item goes at z = -20.
  // Outside play it stays, however far back.
  if (core::Modules::statusGame == core::StatusGame::play && GetObject().Position().z <= -core::Modules::rangeHireBack) {
    GetObject().SetActive(false);
    return;
  }
  if (typeItem == core::TypeItems::coin || heightItem) UpdateShowItems();
}

void ItemInformation::UpdateShowItems() {
  // A coin already being pulled is left to its MoveToMagnet.
  if (!checkShowItems || GetComponent<MoveToMagnet>()) return;
  const bool flying = core::Modules::useRocket || core::Modules::useCable;
  // Each level is revealed only while it can be reached: flight-level items during rocket, cable
  // or jumper, road coins when neither rocket nor cable is in use.
  if (heightItem) {
    if (!flying && !core::Modules::useJumper) return;
  } else if (flying) {
    return;
  }
  platform::engine::Object& me = GetObject();
  const float z = me.Position().z;
  const float runnerZ = core::Modules::mainCharacter ? core::Modules::mainCharacter->Position().z : 0.0f;
  // With the runner at z 0 and rangeShowCoin at 60, an item at 60 is revealed, while one at 61
  // waits and one at 0 has been passed.
  if (z > core::Modules::rangeShowCoin || z <= runnerZ) return;
  // The glint depends on play and the effects setting; the reveal below does not.
  if (core::Modules::reducedEffect <= 1 && core::Modules::statusGame == core::StatusGame::play && core::Modules::poolOthers) {
    if (auto* effects = core::Modules::poolOthers->GetComponent<HighItemsController>()) effects->PlayEffectCoin(&me);
  }
  for (size_t i = 0; i < me.ChildCount(); ++i) me.Child(i)->SetActive(true);
  // Cleared so that the reveal and its glint happen once per set-up.
  checkShowItems = false;
}
}  // namespace runner
