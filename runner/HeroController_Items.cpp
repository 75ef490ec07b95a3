// The power-ups of the runner: what each item does when it takes effect, the timers it starts, how
// power-ups replace and end each other, the flights' faster road and wider volume, the run clips of
// the magnet and the board, the hoverboard from stock with the guide's board step, and the ceiling
// probe that locks the head start under a roof.

#include "core/Modules.h"
#include "core/PageMainGame.h"
#include "core/PanelShowUseItem.h"
#include "meta/AllLanguages.h"
#include "platform/animation/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "runner/HeroController.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Icons of the timer panels in listIconItem.
constexpr int kIconHoverboard = 0, kIconSneaker = 1, kIconMagnet = 2, kIconJetpack = 3, kIconXPoint = 4,
              kIconHoverbike = 5;
constexpr float kEffectAddPointTime = 0.3f;  // the "+N" of a multiplier shows this long before the text changes

engine::Sprite* Icon(int index) {
  const auto& icons = Modules::listIconItem;
  return index >= 0 && static_cast<size_t>(index) < icons.size() ? icons[static_cast<size_t>(index)] : nullptr;
}

void ShowTimer(TypeItems kind, int icon) { PanelShowUseItem::SetPanelShowItem(kind, Icon(icon)); }

void SetGuideText(const std::vector<std::string>& texts) {
  engine::Object* panel = Modules::panelGameGuide;
  engine::Object* guide = panel ? panel->FindChild("TextGuide") : nullptr;
  if (auto* label = guide ? guide->GetComponent<engine::Text>() : nullptr) {
    label->SetText(AllLanguages::Pick(texts, Modules::indexLanguage));
  }
}

void ShowAddPoint(int amount) {
  PageMainGame::ShowPanelEffectAddPoint(amount, engine::Vector3::Zero(), Modules::containEffectAddPoint,
                                        kEffectAddPointTime);
}

}  // namespace

// ---- applying an item ----

void HeroController::RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy) {
  switch (codeItem) {
    case TypeItems::coin:
      Modules::coinPlayer += 1;
      if (Modules::textCoinPlay) Modules::textCoinPlay->SetText(std::to_string(Modules::coinPlayer));
      break;
    case TypeItems::key:
      Modules::totalKey += 1;
      break;
    case TypeItems::sneaker:
      if (!Modules::usePower) {
        AttachItemModel(Modules::itemShoeLeft, "ShoeLeft");
        AttachItemModel(Modules::itemShoeRight, "ShoeRight");
      }
      Modules::usePower = true;
      ShowTimer(TypeItems::sneaker, kIconSneaker);
      break;
    case TypeItems::magnet:
      if (!Modules::useMagnet) AttachItemModel(Modules::itemMagnet, "Magnet");
      Modules::useMagnet = true;
      ShowTimer(TypeItems::magnet, kIconMagnet);
      SetAniAddMagnet();
      break;
    case TypeItems::jetpack:
      if (!Modules::useRocket) AttachItemModel(Modules::itemRocket, "Rocket");
      SetLaneFollowItem(pointXItems);
      Modules::distanceEnemy = 2;
      Modules::useRocket = true;
      ShowTimer(TypeItems::jetpack, kIconJetpack);
      CreateEffectItemFly(1.0f);
      SetAniAddRocket();
      JumpHero();
      break;
    case TypeItems::trampoline:
      SetLaneFollowItem(pointXItems);
      Modules::distanceEnemy = 2;
      Modules::useJumper = true;
      CreateEffectItemFly(0.75f);
      SetAniAddJumper();
      JumpHero();
      break;
    case TypeItems::xpoint:
      if (!Modules::useXPoint) {
        Modules::numberXpoint = Modules::xPointPlayer;
        Modules::xPointPlayer += Modules::numberXpoint;
        ShowAddPoint(Modules::numberXpoint);
        Invoke(&HeroController::UpdateXPoint, kEffectAddPointTime);
      }
      Modules::useXPoint = true;
      ShowTimer(TypeItems::xpoint, kIconXPoint);
      break;
    case TypeItems::hoverboard:
      Modules::totalSkis = std::min(Modules::totalSkis + 1, Modules::maxHoverboard);
      break;
    case TypeItems::scoreBooster:
      if (useBuy) {
        Modules::xPointPlayer += 1;  // for the rest of the run
        ShowAddPoint(1);
        Invoke(&HeroController::UpdateXPoint, kEffectAddPointTime);
      } else {
        Modules::totalScoreBooster = std::min(Modules::totalScoreBooster + 1, Modules::maxScorebooster);
      }
      break;
    case TypeItems::headStart:
      Modules::totalHeadStart = std::min(Modules::totalHeadStart + 1, Modules::maxHeadstart);
      break;
    case TypeItems::mysteryBox:
      Modules::totalMysteryBox += 1;
      break;
    case TypeItems::hoverbike:
      if (!Modules::useCable) AttachItemModel(Modules::itemCable, "Cable");
      SetLaneFollowItem(pointXItems);
      Modules::distanceEnemy = 2;
      Modules::useCable = true;
      ShowTimer(TypeItems::hoverbike, kIconHoverbike);
      CreateEffectItemFly(1.0f);
      SetAniAddCable();
      JumpHero();
      break;
    case TypeItems::balloon:
      RunBalloonItem(pointXItems);
      break;
    case TypeItems::roadBonus:
      RunBonusItem(pointXItems);
      break;
    case TypeItems::boxBonus:
      RunBoxBonus();
      break;
    case TypeItems::missions:
      CollectItemMissions();
      break;
    case TypeItems::challenge:
      CollectItemChallenge();
      break;
    default:
      // The markers take effect where they are met.
      break;
  }
}

void HeroController::UpdateXPoint() {
  if (Modules::textXPointPlay) Modules::textXPointPlay->SetText("x" + std::to_string(Modules::xPointPlayer));
}

void HeroController::SetLaneFollowItem(float pointItems) {
  const float r = std::nearbyint(pointItems);  // an exact half to the even neighbour
  const int lane = r < -1 ? -1 : (r > 1 ? 1 : 0);
  numberLaneOld = numberLaneNew = lane;
  const engine::Vector3 p{moveLeftRight * static_cast<float>(lane), GetObject().Position().y, 0};
  GetObject().SetPosition(p);
  oldPointBefore = p;
}

engine::Object* HeroController::AttachItemModel(engine::Object* itemTemplate, const char* nameItem) {
  return Modules::SetModelUseItem(&GetObject(), codeBody, itemTemplate, nameItem, true);
}

// ---- ending power-ups ----

void HeroController::RemovePowerItem() {
  Modules::usePower = false;
  Modules::RemoveModelUseItem(&GetObject(), "ShoeLeft");
  Modules::RemoveModelUseItem(&GetObject(), "ShoeRight");
}

void HeroController::RemoveMagnetItem(bool setAni) {
  Modules::useMagnet = false;
  Modules::RemoveModelUseItem(&GetObject(), "Magnet");
  if (setAni) SetAniRemoveMagnet();
}

void HeroController::RemoveXPointItem() {
  if (Modules::useXPoint) {
    Modules::xPointPlayer -= Modules::numberXpoint;
    UpdateXPoint();
  }
  Modules::useXPoint = false;
}

void HeroController::RemoveSkisItem(bool setAni) {
  Modules::useSkis = false;
  Modules::RemoveModelUseItem(&GetObject(), "Skis");
  skisNow = nullptr;
  if (setAni) SetAniRemoveSkis();
}

void HeroController::RemoveRocketItem(bool setAni) {
  Modules::useRocket = false;
  Modules::RemoveModelUseItem(&GetObject(), "Rocket");
  if (setAni) SetAniRemoveJumperRocketCable();
  RemoveEffectItemFly();
}

void HeroController::RemoveCableItem(bool setAni) {
  Modules::useCable = false;
  Modules::RemoveModelUseItem(&GetObject(), "Cable");
  if (setAni) SetAniRemoveJumperRocketCable();
  RemoveEffectItemFly();
}

void HeroController::RemoveJumperItem(bool setAni) {
  Modules::useJumper = false;
  if (setAni) SetAniRemoveJumperRocketCable();
  RemoveEffectItemFly();
}

void HeroController::RemoveProgress(TypeItems codeItem) {
  bool found = false;
  if (engine::Object* contain = Modules::containMesItems) {
    for (size_t i = 0; i < contain->ChildCount(); ++i) {
      engine::Object* child = contain->Child(i);
      if (child->IsDestroyed()) continue;
      auto* panel = child->GetComponent<PanelShowUseItem>();
      if (panel && panel->codeItemNow == codeItem) {
        panel->RemovePanel(true);
        found = true;
      }
    }
  }
  if (found) return;
  // A power-up running without its timer panel (a screen without the panels) ends at once instead.
  switch (codeItem) {
    case TypeItems::sneaker: if (Modules::usePower) RemovePowerItem(); break;
    case TypeItems::magnet: if (Modules::useMagnet) RemoveMagnetItem(true); break;
    case TypeItems::xpoint: if (Modules::useXPoint) RemoveXPointItem(); break;
    case TypeItems::hoverboard: if (Modules::useSkis) RemoveSkisItem(true); break;
    default: break;
  }
}

void HeroController::ResetItemUse() {
  for (const char* name : {"Skis", "ShoeLeft", "ShoeRight", "Magnet", "Rocket", "Parasol", "Cable"}) {
    Modules::RemoveModelUseItem(&GetObject(), name);
  }
  skisNow = nullptr;
  if (Modules::useXPoint) {
    Modules::xPointPlayer -= Modules::numberXpoint;
    UpdateXPoint();
  }
}

// ---- flights ----

void HeroController::CreateEffectItemFly(float speedMore) {
  Modules::speedAddMoreUse = Modules::speedAddUseRocket * speedMore;
  if (Modules::parSpeedFly) Modules::parSpeedFly->Play();
  if (myCollider) {
    engine::Vector3 scale = myCollider->LocalScale();
    scale.x = originScaleX * 2;
    myCollider->SetLocalScale(scale);
  }
}

void HeroController::RemoveEffectItemFly() {
  Modules::speedAddMoreUse = 1;
  if (Modules::parSpeedFly) Modules::parSpeedFly->Stop();
  if (myCollider) {
    engine::Vector3 scale = myCollider->LocalScale();
    scale.x = originScaleX;
    myCollider->SetLocalScale(scale);
  }
}

void HeroController::PlayRunClip(TypeAniRun type) {
  const std::string* clip = nullptr;
  switch (type) {
    case TypeAniRun::runNormal: clip = &aniRunNormal; break;
    case TypeAniRun::runMagnet: clip = &aniRunMagnet; break;
    case TypeAniRun::runSkis: clip = &aniRunSkis; break;
    case TypeAniRun::runSkisMagnet: clip = &aniRunSkisMagnet; break;
    case TypeAniRun::runRocket: clip = &aniRunRocket; break;
    case TypeAniRun::runRocketMagnet: clip = &aniRunRocketMagnet; break;
    case TypeAniRun::runCable: clip = &aniRunCable; break;
    case TypeAniRun::runCableMagnet: clip = &aniRunCableMagnet; break;
    case TypeAniRun::runJumper: clip = &aniRunJumper; break;
    default: return;
  }
  CallAniNew(*clip, type, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
}

// A flight or the balloon hides the board being ridden and keeps it, to be shown again when the run
// clip comes back.
void HeroController::HideSkisModel() {
  if (engine::Object* board = Modules::HideModelUseItem(&GetObject(), "Skis")) {
    skisHide = board;
    skisHideId = board->InstanceId();
  }
}

void HeroController::SetAniAddRocket() {
  RemoveProgress(TypeItems::hoverbike);
  HideSkisModel();
  if (Modules::useCable) {
    Modules::useCable = false;
    Modules::RemoveModelUseItem(&GetObject(), "Cable");
  }
  if (Modules::useJumper) Modules::useJumper = false;
  typeAniRun = Modules::useMagnet ? TypeAniRun::runRocketMagnet : TypeAniRun::runRocket;
  PlayRunClip(typeAniRun);
}

void HeroController::SetAniAddCable() {
  RemoveProgress(TypeItems::jetpack);
  HideSkisModel();
  if (Modules::useRocket) {
    Modules::useRocket = false;
    Modules::RemoveModelUseItem(&GetObject(), "Rocket");
  }
  if (Modules::useJumper) Modules::useJumper = false;
  typeAniRun = Modules::useMagnet ? TypeAniRun::runCableMagnet : TypeAniRun::runCable;
  PlayRunClip(typeAniRun);
}

void HeroController::SetAniAddJumper() {
  RemoveProgress(TypeItems::jetpack);
  RemoveProgress(TypeItems::hoverbike);
  HideSkisModel();
  // Ending a flight here also ends the speed-up the trampoline has just started.
  if (Modules::useCable) RemoveCableItem(false);
  if (Modules::useRocket) RemoveRocketItem(false);
  typeAniRun = TypeAniRun::runJumper;
  CallAniNew(aniRunJumper, TypeAniRun::runJumper, false, 1.0f, 0, -1);
  ResetDown(false, false);
}

void HeroController::SetAniRemoveJumperRocketCable() {
  const std::string* clip = nullptr;
  TypeAniRun type = TypeAniRun::none;
  if (typeAniRun == TypeAniRun::runRocket || typeAniRun == TypeAniRun::runRocketMagnet) {
    clip = &aniFallRocket;
    type = TypeAniRun::fallRocket;
  } else if (typeAniRun == TypeAniRun::runJumper) {
    clip = &aniFallJumper;
    type = TypeAniRun::fallJumper;
  } else if (typeAniRun == TypeAniRun::runCable || typeAniRun == TypeAniRun::runCableMagnet) {
    clip = &aniFallCable;
    type = TypeAniRun::fallCable;
  }
  if (clip) CallAniNew(*clip, type, false, 1.0f, 0, -1);
  SetAniAfterFall();
}

// ---- magnet and board on the run clip ----

void HeroController::SetAniAddMagnet() {
  switch (typeAniRun) {
    case TypeAniRun::runNormal: typeAniRun = TypeAniRun::runMagnet; break;
    case TypeAniRun::runSkis: typeAniRun = TypeAniRun::runSkisMagnet; break;
    case TypeAniRun::runRocket: typeAniRun = TypeAniRun::runRocketMagnet; break;
    case TypeAniRun::runCable: typeAniRun = TypeAniRun::runCableMagnet; break;
    default: break;
  }
  PlayRunClip(typeAniRun);
  ResetDown(false, false);
}

void HeroController::SetAniRemoveMagnet() {
  switch (typeAniRun) {
    case TypeAniRun::runMagnet: typeAniRun = TypeAniRun::runNormal; break;
    case TypeAniRun::runSkisMagnet: typeAniRun = TypeAniRun::runSkis; break;
    case TypeAniRun::runRocketMagnet: typeAniRun = TypeAniRun::runRocket; break;
    case TypeAniRun::runCableMagnet: typeAniRun = TypeAniRun::runCable; break;
    default: break;
  }
  PlayRunClip(typeAniRun);
  ResetDown(false, false);
}

void HeroController::SetAniRemoveSkis() {
  if (typeAniRun == TypeAniRun::runSkis) typeAniRun = TypeAniRun::runNormal;
  else if (typeAniRun == TypeAniRun::runSkisMagnet) typeAniRun = TypeAniRun::runMagnet;
  PlayRunClip(typeAniRun);
  ResetDown(false, false);
}

// ---- the hoverboard from stock ----

void HeroController::UseSkis() {
  if (Modules::statusGame != StatusGame::play || Modules::useBonus || !CheckAniAllowSkis() || Modules::totalSkis < 1) {
    return;
  }
  if (Modules::gameGuide == "YES") {
    if (Modules::stepGuide == 4) {
      Modules::stepGuide = 5;
      if (Modules::totalHeadStart >= 1) {
        // The head-start button is the guide's next step.
        PageMainGame::SetAllowHoverbike(true);
        SetGuideText(AllLanguages::playUseHoverbike);
        engine::Object* panel = Modules::panelGameGuide;
        if (engine::Object* icon = panel ? panel->FindChild("IconItemBuy") : nullptr) icon->SetActive(true);
      } else {
        SetGuideText(AllLanguages::playBeginMove);
        Modules::gameGuide = "NO";
        Modules::SaveGameGuide();
        Invoke(&HeroController::RemoveGuide, 1.0f);
      }
    }
    if (Modules::gameGuide == "YES" && Modules::stepGuide != 5) return;  // the board comes at its step
  }
  Modules::PlayAudioClipFree(Modules::audioUpSkis, false);
  ShowTimer(TypeItems::hoverboard, kIconHoverboard);
  Modules::useSkis = true;
  Modules::totalSkis -= 1;
  Modules::SaveSkis();
  skisNow = AttachItemModel(mySkis, "Skis");
  const bool summon = aniHero && !aniCallSkis.empty() && aniHero->State(aniCallSkis);
  if (!summon) {
    RemoveSpeedSlow();
    // The board's run clip loops for the whole ride, as every run clip does: it counts as the run
    // clip, so nothing comes back to replace it once it has played.
    if (typeAniRun == TypeAniRun::runMagnet) {
      typeAniRun = TypeAniRun::runSkisMagnet;
      PlayRunClip(typeAniRun);
    } else if (typeAniRun == TypeAniRun::runNormal) {
      typeAniRun = TypeAniRun::runSkis;
      PlayRunClip(typeAniRun);
    }
  } else {
    if (typeAniRun == TypeAniRun::runNormal) typeAniRun = TypeAniRun::runSkis;
    else if (typeAniRun == TypeAniRun::runMagnet) typeAniRun = TypeAniRun::runSkisMagnet;
    CallAniNew(aniCallSkis, TypeAniRun::callSkis, false, 1.0f, 0, -1);
  }
  ResetDown(false, false);
}

void HeroController::RemoveGuide() {
  if (Modules::panelGameGuide) Modules::panelGameGuide->SetActive(false);
  if (PageMainGame* page = MainPage()) page->ShowMissionsChallenge();
}

// ---- the head start under a roof ----

void HeroController::CheckCeintBlock() {
  if (Modules::statusGame != StatusGame::play || Modules::gameGuide == "YES" || Modules::useBonus) return;
  engine::Object& o = GetObject();
  const engine::Vector3 from = (pointCheckRay ? pointCheckRay : &o)->Position();
  engine::RaycastHit hit;
  auto& physics = o.GetEngine().GetSystem<engine::PhysicsWorld>();
  // Trigger volumes (coins, markers) are no roof.
  if (!physics.Raycast(from, {0, 1, 0}, engine::PhysicsWorld::kInfinity, engine::Layers::kDefaultRaycastMask, &hit,
                       engine::QueryTriggers::Ignore)) {
    PageMainGame::SetAllowHoverbike(true);
    return;
  }
  if (hit.object && hit.object->Layer() == engine::Layers::NameToLayer("Default")) return;
  PageMainGame::SetAllowHoverbike(false);
}
