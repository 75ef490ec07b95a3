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

namespace runner {
namespace {

// Icons of the timer panels in listIconItem.
constexpr int kIconHoverboard = 0, kIconSneaker = 1, kIconMagnet = 2, kIconJetpack = 3, kIconXPoint = 4,
              kIconHoverbike = 5;
constexpr float kEffectAddPointTime = 0.3f;  // the "+N" of a multiplier shows this long before the text changes

platform::render::Sprite* Icon(int index) {
  const auto& icons = core::Modules::listIconItem;
  // An index outside the list yields nullptr, so a short icon list costs the timer its picture but
  // never reads past the end. The cast to size_t is only reached once the index is known not to be
  // negative.
  return index >= 0 && static_cast<size_t>(index) < icons.size() ? icons[static_cast<size_t>(index)] : nullptr;
}

void ShowTimer(core::TypeItems kind, int icon) { core::PanelShowUseItem::SetPanelShowItem(kind, Icon(icon)); }

void SetGuideText(const std::vector<std::string>& texts) {
  platform::engine::Object* panel = core::Modules::panelGameGuide;
  // A missing panel, a missing child or a child without a Text each end the chain in a null
  // pointer, and the call then does nothing.
  platform::engine::Object* guide = panel ? panel->FindChild("TextGuide") : nullptr;
  if (auto* label = guide ? guide->GetComponent<platform::ui::Text>() : nullptr) {
    label->SetText(meta::AllLanguages::Pick(texts, core::Modules::indexLanguage));
  }
}

void ShowAddPoint(int amount) {
  core::PageMainGame::ShowPanelEffectAddPoint(amount, platform::engine::Vector3::Zero(), core::Modules::containEffectAddPoint,
                                        kEffectAddPointTime);
}

}  // namespace

// ---- applying an item ----

void HeroController::RunFunctionItem(core::TypeItems codeItem, float pointXItems, bool useBuy) {
  // Timed items attach their model only while their flag is still off, so a second pickup adds no
  // second model but still asks for the timer again. The flag must therefore be tested before it
  // is set. For the flights, JumpHero comes last because it chooses height and speed from these
  // flags.
  switch (codeItem) {
    case core::TypeItems::coin:
      core::Modules::coinPlayer += 1;
      if (core::Modules::textCoinPlay) core::Modules::textCoinPlay->SetText(std::to_string(core::Modules::coinPlayer));
      break;
    case core::TypeItems::key:
      core::Modules::totalKey += 1;
      break;
    case core::TypeItems::sneaker:
      if (!core::Modules::usePower) {
        AttachItemModel(core::Modules::itemShoeLeft, "ShoeLeft");
        AttachItemModel(core::Modules::itemShoeRight, "ShoeRight");
      }
      core::Modules::usePower = true;
      ShowTimer(core::TypeItems::sneaker, kIconSneaker);
      break;
    case core::TypeItems::magnet:
      if (!core::Modules::useMagnet) AttachItemModel(core::Modules::itemMagnet, "Magnet");
      core::Modules::useMagnet = true;
      ShowTimer(core::TypeItems::magnet, kIconMagnet);
      SetAniAddMagnet();
      break;
    case core::TypeItems::jetpack:
      if (!core::Modules::useRocket) AttachItemModel(core::Modules::itemRocket, "Rocket");
      // The climb keeps the x it starts with, so the runner is put on a lane before JumpHero
      // begins to move it.
      SetLaneFollowItem(pointXItems);
      core::Modules::distanceEnemy = 2;
      core::Modules::useRocket = true;
      ShowTimer(core::TypeItems::jetpack, kIconJetpack);
      // This has to come before SetAniAddRocket, which ends a running hoverbike by hand so that
      // the speed and width set here stay in force.
      CreateEffectItemFly(1.0f);
      SetAniAddRocket();
      JumpHero();
      break;
    case core::TypeItems::trampoline:
      SetLaneFollowItem(pointXItems);
      core::Modules::distanceEnemy = 2;
      core::Modules::useJumper = true;
      // The trampoline gets three quarters of the added road speed that the jetpack and the
      // hoverbike get.
      CreateEffectItemFly(0.75f);
      SetAniAddJumper();
      JumpHero();
      break;
    case core::TypeItems::xpoint:
      if (!core::Modules::useXPoint) {
        // The bonus equals the multiplier at pickup and is remembered, so that exactly that amount
        // can be taken off later. With x5, numberXpoint becomes 5 and the multiplier 10. A second
        // pickup while the bonus runs does not double again.
        core::Modules::numberXpoint = core::Modules::xPointPlayer;
        core::Modules::xPointPlayer += core::Modules::numberXpoint;
        ShowAddPoint(core::Modules::numberXpoint);
        // The number itself has already changed; only its text waits until the "+N" has been
        // shown.
        Invoke(&HeroController::UpdateXPoint, kEffectAddPointTime);
      }
      core::Modules::useXPoint = true;
      ShowTimer(core::TypeItems::xpoint, kIconXPoint);
      break;
    case core::TypeItems::hoverboard:
      // Stock items are capped: at the maximum a further pickup leaves the count as it is.
      core::Modules::totalSkis = std::min(core::Modules::totalSkis + 1, core::Modules::maxHoverboard);
      break;
    case core::TypeItems::scoreBooster:
      // A bought booster acts at once, while one picked up goes into stock. Bought during a
      // doubled multiplier it survives the end of the doubling: x5 doubled is 10, plus 1 is 11,
      // minus the remembered 5 leaves 6.
      if (useBuy) {
        core::Modules::xPointPlayer += 1;  // for the rest of the run
        ShowAddPoint(1);
        Invoke(&HeroController::UpdateXPoint, kEffectAddPointTime);
      } else {
        core::Modules::totalScoreBooster = std::min(core::Modules::totalScoreBooster + 1, core::Modules::maxScorebooster);
      }
      break;
    case core::TypeItems::headStart:
      core::Modules::totalHeadStart = std::min(core::Modules::totalHeadStart + 1, core::Modules::maxHeadstart);
      break;
    case core::TypeItems::mysteryBox:
      core::Modules::totalMysteryBox += 1;
      break;
    case core::TypeItems::hoverbike:
      if (!core::Modules::useCable) AttachItemModel(core::Modules::itemCable, "Cable");
      SetLaneFollowItem(pointXItems);
      // As with the jetpack, everything the jump reads is set before JumpHero runs at the end of
      // the case.
      core::Modules::distanceEnemy = 2;
      core::Modules::useCable = true;
      ShowTimer(core::TypeItems::hoverbike, kIconHoverbike);
      CreateEffectItemFly(1.0f);
      SetAniAddCable();
      JumpHero();
      break;
    case core::TypeItems::balloon:
      RunBalloonItem(pointXItems);
      break;
    case core::TypeItems::roadBonus:
      RunBonusItem(pointXItems);
      break;
    case core::TypeItems::boxBonus:
      RunBoxBonus();
      break;
    case core::TypeItems::missions:
      CollectItemMissions();
      break;
    case core::TypeItems::challenge:
      CollectItemChallenge();
      break;
    default:
      // The markers take effect where they are met.
      break;
  }
}

void HeroController::UpdateXPoint() {
  if (core::Modules::textXPointPlay) core::Modules::textXPointPlay->SetText("x" + std::to_string(core::Modules::xPointPlayer));
}

void HeroController::SetLaneFollowItem(float pointItems) {
  const float r = std::nearbyint(pointItems);  // an exact half to the even neighbour
  // The argument is a position across the road, not a lane number. Rounded values from -1 to 1
  // count as the middle lane: 1.4 rounds to 1 and gives lane 0, while 1.6 rounds to 2 and gives
  // lane 1.
  const int lane = r < -1 ? -1 : (r > 1 ? 1 : 0);
  // Old and new lane are set together, so the runner counts as standing on this lane and not as
  // moving between two.
  numberLaneOld = numberLaneNew = lane;
  const platform::engine::Vector3 p{moveLeftRight * static_cast<float>(lane), GetObject().Position().y, 0};
  GetObject().SetPosition(p);
  // JumpHero and the landing code rebuild this point from numberLaneOld, so it has to agree with
  // the lane chosen here.
  oldPointBefore = p;
}

platform::engine::Object* HeroController::AttachItemModel(platform::engine::Object* itemTemplate, const char* nameItem) {
  return core::Modules::SetModelUseItem(&GetObject(), codeBody, itemTemplate, nameItem, true);
}

// ---- ending power-ups ----

void HeroController::RemovePowerItem() {
  core::Modules::usePower = false;
  core::Modules::RemoveModelUseItem(&GetObject(), "ShoeLeft");
  core::Modules::RemoveModelUseItem(&GetObject(), "ShoeRight");
}

// With setAni false the run clip is left alone, for a caller that picks the next clip itself. The
// other removers with this parameter work the same way.
void HeroController::RemoveMagnetItem(bool setAni) {
  core::Modules::useMagnet = false;
  core::Modules::RemoveModelUseItem(&GetObject(), "Magnet");
  if (setAni) SetAniRemoveMagnet();
}

void HeroController::RemoveXPointItem() {
  // The flag guards the subtraction: a second call finds it off and takes nothing away. It
  // subtracts the stored amount and does not halve, because boosters may have raised the
  // multiplier in the meantime.
  if (core::Modules::useXPoint) {
    core::Modules::xPointPlayer -= core::Modules::numberXpoint;
    UpdateXPoint();
  }
  core::Modules::useXPoint = false;
}

void HeroController::RemoveSkisItem(bool setAni) {
  core::Modules::useSkis = false;
  core::Modules::RemoveModelUseItem(&GetObject(), "Skis");
  // The pointer is dropped together with the model, so it does not outlive the board it pointed
  // to.
  skisNow = nullptr;
  if (setAni) SetAniRemoveSkis();
}

void HeroController::RemoveRocketItem(bool setAni) {
  core::Modules::useRocket = false;
  core::Modules::RemoveModelUseItem(&GetObject(), "Rocket");
  // The flag is already off here, so the fall clip is chosen from typeAniRun, which still names
  // the flight's run clip.
  if (setAni) SetAniRemoveJumperRocketCable();
  RemoveEffectItemFly();
}

void HeroController::RemoveCableItem(bool setAni) {
  core::Modules::useCable = false;
  core::Modules::RemoveModelUseItem(&GetObject(), "Cable");
  if (setAni) SetAniRemoveJumperRocketCable();
  RemoveEffectItemFly();
}

// No model is removed, since the trampoline attaches none when it takes effect.
void HeroController::RemoveJumperItem(bool setAni) {
  core::Modules::useJumper = false;
  if (setAni) SetAniRemoveJumperRocketCable();
  RemoveEffectItemFly();
}

void HeroController::RemoveProgress(core::TypeItems codeItem) {
  bool found = false;
  if (platform::engine::Object* contain = core::Modules::containMesItems) {
    for (size_t i = 0; i < contain->ChildCount(); ++i) {
      platform::engine::Object* child = contain->Child(i);
      // Destroyed children can still be in the list; they are skipped so that an ended panel does
      // not count as a running one.
      if (child->IsDestroyed()) continue;
      auto* panel = child->GetComponent<core::PanelShowUseItem>();
      if (panel && panel->codeItemNow == codeItem) {
        panel->RemovePanel(true);
        found = true;
      }
    }
  }
  if (found) return;
  // A power-up running without its timer panel (a screen without the panels) ends at once instead.
  switch (codeItem) {
    case core::TypeItems::sneaker: if (core::Modules::usePower) RemovePowerItem(); break;
    case core::TypeItems::magnet: if (core::Modules::useMagnet) RemoveMagnetItem(true); break;
    case core::TypeItems::xpoint: if (core::Modules::useXPoint) RemoveXPointItem(); break;
    case core::TypeItems::hoverboard: if (core::Modules::useSkis) RemoveSkisItem(true); break;
    // The flights have no fallback here. SetAniAddRocket, SetAniAddCable and SetAniAddJumper,
    // which call this for them, check the flags afterwards and end the flight themselves.
    default: break;
  }
}

void HeroController::ResetItemUse() {
  // Models are removed by the names they were attached under, so a new item model needs its name
  // added here too.
  for (const char* name : {"Skis", "ShoeLeft", "ShoeRight", "Magnet", "Rocket", "Parasol", "Cable"}) {
    core::Modules::RemoveModelUseItem(&GetObject(), name);
  }
  skisNow = nullptr;
  // The doubling is taken off by its stored amount, which keeps boosters bought during the run.
  if (core::Modules::useXPoint) {
    core::Modules::xPointPlayer -= core::Modules::numberXpoint;
    UpdateXPoint();
  }
}

// ---- flights ----

void HeroController::CreateEffectItemFly(float speedMore) {
  core::Modules::speedAddMoreUse = core::Modules::speedAddUseRocket * speedMore;
  if (core::Modules::parSpeedFly) core::Modules::parSpeedFly->Play();
  if (myCollider) {
    platform::engine::Vector3 scale = myCollider->LocalScale();
    // The width is computed from the original and not from the current scale, so a flight that
    // starts during another stays at twice the width instead of four times. Height and depth are
    // left alone, as a roll changes the height separately.
    scale.x = originScaleX * 2;
    myCollider->SetLocalScale(scale);
  }
}

void HeroController::RemoveEffectItemFly() {
  core::Modules::speedAddMoreUse = 1;
  if (core::Modules::parSpeedFly) core::Modules::parSpeedFly->Stop();
  if (myCollider) {
    platform::engine::Vector3 scale = myCollider->LocalScale();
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
    // Types that are not run clips, such as jumps and falls, play nothing. This return also keeps
    // the null clip from being dereferenced below.
    default: return;
  }
  CallAniNew(*clip, type, true, 1.0f, core::Modules::moreSpeedAni, core::Modules::maxSpeedAni);
}

// A flight or the balloon hides the board being ridden and keeps it, to be shown again when the run
// clip comes back.
void HeroController::HideSkisModel() {
  // The stored board is replaced only when one was actually hidden, so a flight that follows
  // another keeps the board remembered from the first.
  if (platform::engine::Object* board = core::Modules::HideModelUseItem(&GetObject(), "Skis")) {
    skisHide = board;
    skisHideId = board->InstanceId();
  }
}

void HeroController::SetAniAddRocket() {
  // Only the other flight's timer is ended; the jetpack's own was requested just before this call.
  RemoveProgress(core::TypeItems::hoverbike);
  HideSkisModel();
  // RemoveCableItem is not used here because it would also call RemoveEffectItemFly and undo the
  // speed and width just set for the new flight.
  if (core::Modules::useCable) {
    core::Modules::useCable = false;
    core::Modules::RemoveModelUseItem(&GetObject(), "Cable");
  }
  // JumpHero takes the first mode that applies, and the trampoline stands before the jetpack. Were
  // this flag left on, the jetpack would rise with the trampoline's height and speed.
  if (core::Modules::useJumper) core::Modules::useJumper = false;
  typeAniRun = core::Modules::useMagnet ? TypeAniRun::runRocketMagnet : TypeAniRun::runRocket;
  PlayRunClip(typeAniRun);
}

void HeroController::SetAniAddCable() {
  RemoveProgress(core::TypeItems::jetpack);
  HideSkisModel();
  // The jetpack's jump mode stands before the hoverbike's, so its flag has to be off before
  // JumpHero runs. As in SetAniAddRocket, the flight effects stay on.
  if (core::Modules::useRocket) {
    core::Modules::useRocket = false;
    core::Modules::RemoveModelUseItem(&GetObject(), "Rocket");
  }
  if (core::Modules::useJumper) core::Modules::useJumper = false;
  typeAniRun = core::Modules::useMagnet ? TypeAniRun::runCableMagnet : TypeAniRun::runCable;
  PlayRunClip(typeAniRun);
}

void HeroController::SetAniAddJumper() {
  // The trampoline shows no timer of its own, so both flight timers can be ended here.
  RemoveProgress(core::TypeItems::jetpack);
  RemoveProgress(core::TypeItems::hoverbike);
  HideSkisModel();
  // Ending a flight here also ends the speed-up the trampoline has just started.
  if (core::Modules::useCable) RemoveCableItem(false);
  if (core::Modules::useRocket) RemoveRocketItem(false);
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
  // When typeAniRun names no flight there is no fall clip to play, but SetAniAfterFall still runs.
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
    // Clips that already include the magnet, and the trampoline's, stay as they are and are simply
    // started again.
    default: break;
  }
  PlayRunClip(typeAniRun);
  // Ends a roll, if one is under way, and restores the full collider height. Both arguments are
  // false, so there is no downward push and no ground check that could start a fall.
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
  // During a flight typeAniRun names the flight's clip, so losing the board then changes no type.
  if (typeAniRun == TypeAniRun::runSkis) typeAniRun = TypeAniRun::runNormal;
  else if (typeAniRun == TypeAniRun::runSkisMagnet) typeAniRun = TypeAniRun::runMagnet;
  PlayRunClip(typeAniRun);
  ResetDown(false, false);
}

// ---- the hoverboard from stock ----

void HeroController::UseSkis() {
  // All conditions are checked before anything is spent, so a refused request costs no board.
  if (core::Modules::statusGame != core::StatusGame::play || core::Modules::useBonus || !CheckAniAllowSkis() || core::Modules::totalSkis < 1) {
    return;
  }
  if (core::Modules::gameGuide == "YES") {
    if (core::Modules::stepGuide == 4) {
      core::Modules::stepGuide = 5;
      // Without a head start in stock the guide cannot show its last step, so it ends here and
      // that is saved. The board is still given, because gameGuide is then no longer "YES".
      if (core::Modules::totalHeadStart >= 1) {
        // The head-start button is the guide's next step.
        core::PageMainGame::SetAllowHoverbike(true);
        SetGuideText(meta::AllLanguages::playUseHoverbike);
        platform::engine::Object* panel = core::Modules::panelGameGuide;
        if (platform::engine::Object* icon = panel ? panel->FindChild("IconItemBuy") : nullptr) icon->SetActive(true);
      } else {
        SetGuideText(meta::AllLanguages::playBeginMove);
        core::Modules::gameGuide = "NO";
        core::Modules::SaveGameGuide();
        Invoke(&HeroController::RemoveGuide, 1.0f);
      }
    }
    // At step 3, for example, the request ends here with the stock untouched; at step 5 it goes
    // on.
    if (core::Modules::gameGuide == "YES" && core::Modules::stepGuide != 5) return;  // the board comes at its step
  }
  core::Modules::PlayAudioClipFree(core::Modules::audioUpSkis, false);
  ShowTimer(core::TypeItems::hoverboard, kIconHoverboard);
  core::Modules::useSkis = true;
  // The board is taken from stock and saved at the start of the ride, not at its end.
  core::Modules::totalSkis -= 1;
  core::Modules::SaveSkis();
  skisNow = AttachItemModel(mySkis, "Skis");
  // The summoning clip is used only if it has a name and the animation has a state for it;
  // otherwise the run clip changes at once.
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
    // typeAniRun already names the run clip of the ride, while the clip being played is the
    // one-shot callSkis. That way the board's run clip is on record for when the summoning ends.
    if (typeAniRun == TypeAniRun::runNormal) typeAniRun = TypeAniRun::runSkis;
    else if (typeAniRun == TypeAniRun::runMagnet) typeAniRun = TypeAniRun::runSkisMagnet;
    CallAniNew(aniCallSkis, TypeAniRun::callSkis, false, 1.0f, 0, -1);
  }
  ResetDown(false, false);
}

// UseSkis calls this one second after the closing text is set, which leaves time to read it.
void HeroController::RemoveGuide() {
  if (core::Modules::panelGameGuide) core::Modules::panelGameGuide->SetActive(false);
  if (core::PageMainGame* page = MainPage()) page->ShowMissionsChallenge();
}

// ---- the head start under a roof ----

void HeroController::CheckCeintBlock() {
  // Outside normal play, in the guide and on the bonus road the button keeps its state; during the
  // guide UseSkis is what unlocks it.
  if (core::Modules::statusGame != core::StatusGame::play || core::Modules::gameGuide == "YES" || core::Modules::useBonus) return;
  platform::engine::Object& o = GetObject();
  const platform::engine::Vector3 from = (pointCheckRay ? pointCheckRay : &o)->Position();
  platform::physics::RaycastHit hit;
  auto& physics = o.GetEngine().GetSystem<platform::physics::PhysicsWorld>();
  // Trigger volumes (coins, markers) are no roof.
  if (!physics.Raycast(from, {0, 1, 0}, platform::physics::PhysicsWorld::kInfinity, platform::engine::Layers::kDefaultRaycastMask, &hit,
                       platform::physics::QueryTriggers::Ignore)) {
    core::PageMainGame::SetAllowHoverbike(true);
    return;
  }
  // A hit on the Default layer decides nothing: the button stays as the previous check left it.
  // Any other hit counts as a roof and locks it, and open sky unlocks it again.
  if (hit.object && hit.object->Layer() == platform::engine::Layers::NameToLayer("Default")) return;
  core::PageMainGame::SetAllowHoverbike(false);
}
}  // namespace runner
