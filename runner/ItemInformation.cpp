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

void ItemInformation::Register(engine::ClassBuilder<ItemInformation>& b) {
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

void ItemInformation::ResetItem() {
  startNow = false;
  if (meshShow) meshShow->SetLocalEulerAngles({0, 0, 0});
}

bool ItemInformation::FirstChildShown() const {
  const engine::Object* model = GetObject().Child(0);
  return !model || model->ActiveSelf();
}

void ItemInformation::CallStart() {
  ++passes;
  engine::Object& me = GetObject();
  if (Modules::gameGuide == "YES") {
    me.SetActive(false);
    return;
  }
  const StatusGame status = Modules::statusGame;
  const bool onBonusRoad = status == StatusGame::bonusEffect && Modules::useBonus;
  if (status == StatusGame::play || onBonusRoad) {
    // live at any distance
  } else if (status == StatusGame::menu || status == StatusGame::start || status == StatusGame::flyScene ||
             status == StatusGame::bonusEffect) {
    // Not yet running: what is already close to the runner would appear under its feet.
    if (me.Position().z <= Modules::rangeTakeOff) {
      me.SetActive(false);
      return;
    }
  } else {
    me.SetActive(false);
    return;
  }
  if ((Modules::useRocket || Modules::useCable) && !heightItem) {
    me.SetActive(false);
    return;
  }
  if ((typeItem == TypeItems::missions && Modules::dataMissionsUse.empty()) ||
      (typeItem == TypeItems::challenge && Modules::dataChallengeUse.empty())) {
    me.SetActive(false);
    return;
  }
  // Whether a mission item or letter is on the road hangs on a record the service sends at whatever
  // frame its reply comes; one that always shows draws nothing, so a replay stays the same run.
  const bool fromService = typeItem == TypeItems::missions || typeItem == TypeItems::challenge;
  if (!(fromService && percentShow >= 100) && engine::Random::RangeInt(0, 100) >= percentShow) {
    ShowAlternative();
    me.SetActive(false);
    return;
  }
  if (typeItem == TypeItems::coin || heightItem) {
    for (size_t i = 0; i < me.ChildCount(); ++i) me.Child(i)->SetActive(false);
    checkShowItems = true;
  }
  if (typeItem == TypeItems::challenge) {
    const size_t collected = Modules::listTextColect.size();
    engine::Object* model = nullptr;
    if (collected < Modules::listTextRequire.size()) {
      valueText = Modules::listTextRequire[collected];
      indexText = static_cast<int>(collected);
      for (const ListChallengeClass& entry : Modules::listChallenge) {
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
    if (model) ReplaceMesh(model);
    else me.SetActive(false);
  } else if (typeItem == TypeItems::missions) {
    const int index = Modules::indexItemMissions;
    if (index >= 0 && static_cast<size_t>(index) < Modules::listMissions.size() && Modules::listMissions[index].model) {
      ReplaceMesh(Modules::listMissions[index].model);
    } else {
      me.SetActive(false);
    }
  }
  startNow = true;
}

void ItemInformation::ShowAlternative() {
  engine::Object* other = objectOther;
  if (!other) return;
  other->SetActive(true);
  if (auto* barrier = other->GetComponent<BarrierController>()) {
    barrier->CallStart();
  } else if (auto* item = other->GetComponent<ItemInformation>()) {
    item->CallStart();
  } else {
    for (size_t i = 0; i < other->ChildCount(); ++i) {
      engine::Object* child = other->Child(i);
      child->SetActive(true);
      if (auto* childItem = child->GetComponent<ItemInformation>()) childItem->CallStart();
    }
  }
}

void ItemInformation::ReplaceMesh(engine::Object* model) {
  engine::Object* copy = ModelCopy(*model, true);
  if (meshShow && meshShow != copy) meshShow->SetActive(false);
  meshShow = copy;
  meshShow->SetActive(true);
  meshShow->SetLocalPosition({0, 0, 0});
  meshShow->SetLocalEulerAngles({0, 0, 0});
}

// The copies stay with the item, hidden while another is shown: a letter item meets the same few
// letters run after run, and its copies are made before a run (PrepareModels), not during one.
engine::Object* ItemInformation::ModelCopy(const engine::Object& model, bool make) {
  if (engine::Object* kept = GetObject().FindChild(model.Name())) return kept;
  if (!make) return nullptr;
  engine::Object* copy = GetObject().GetEngine().Instantiate(model, &GetObject());
  copy->SetName(model.Name());
  copy->SetActive(false);
  return copy;
}

void ItemInformation::PrepareModels() {
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  if (!engine) return;
  engine::Object* mission = nullptr;
  const int kind = Modules::indexItemMissions;
  if (!Modules::dataMissionsUse.empty() && kind >= 0 && static_cast<size_t>(kind) < Modules::listMissions.size()) {
    mission = Modules::listMissions[static_cast<size_t>(kind)].model;
  }
  std::vector<engine::Object*> letters;
  if (!Modules::dataChallengeUse.empty()) {
    for (const std::string& letter : Modules::listTextRequire) {
      for (const ListChallengeClass& entry : Modules::listChallenge) {
        if (entry.value == letter && entry.model &&
            std::find(letters.begin(), letters.end(), entry.model) == letters.end()) {
          letters.push_back(entry.model);
          break;
        }
      }
    }
  }
  if (!mission && letters.empty()) return;
  engine->ForEachObject([&](engine::Object& o) {
    auto* item = o.GetComponent<ItemInformation>();
    if (!item) return;
    if (item->typeItem == TypeItems::missions && mission) item->ModelCopy(*mission, true);
    if (item->typeItem == TypeItems::challenge) {
      for (engine::Object* letter : letters) item->ModelCopy(*letter, true);
    }
  });
}

void ItemInformation::FixedUpdate() {
  if (!startNow) return;
  if (meshShow && meshShow->ActiveInHierarchy()) {
    engine::Vector3 angles = meshShow->LocalEulerAngles();
    angles.y += speedRotate * engine::Time::FixedDeltaTime();
    meshShow->SetLocalEulerAngles(angles);
  }
  if (Modules::statusGame == StatusGame::play && GetObject().Position().z <= -Modules::rangeHireBack) {
    GetObject().SetActive(false);
    return;
  }
  if (typeItem == TypeItems::coin || heightItem) UpdateShowItems();
}

void ItemInformation::UpdateShowItems() {
  if (!checkShowItems || GetComponent<MoveToMagnet>()) return;
  const bool flying = Modules::useRocket || Modules::useCable;
  if (heightItem) {
    if (!flying && !Modules::useJumper) return;
  } else if (flying) {
    return;
  }
  engine::Object& me = GetObject();
  const float z = me.Position().z;
  const float runnerZ = Modules::mainCharacter ? Modules::mainCharacter->Position().z : 0.0f;
  if (z > Modules::rangeShowCoin || z <= runnerZ) return;
  if (Modules::reducedEffect <= 1 && Modules::statusGame == StatusGame::play && Modules::poolOthers) {
    if (auto* effects = Modules::poolOthers->GetComponent<HighItemsController>()) effects->PlayEffectCoin(&me);
  }
  for (size_t i = 0; i < me.ChildCount(); ++i) me.Child(i)->SetActive(true);
  checkShowItems = false;
}
