// The bonus road: the jump that starts it behind the full-screen curtain (panelBGEffectBonus), the
// build-up at the top of that jump (the runner hidden, the bonus scene built, a fixed camera shot),
// the drop onto the road, the reward box, and the closing curtain after a fall, a crash or the box,
// behind which the runner is dropped onto a fresh normal scene. A crash here never ends the run.

#include "core/Modules.h"
#include "core/PageMainGame.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "runner/CameraController.h"
#include "runner/HeroController.h"
#include "track/EnemyController.h"
#include "track/TerrainController.h"

namespace runner {
namespace {

constexpr const char* kCoveredState = "BGEffectBonusRoadShow";  // the curtain's state once the screen is covered
constexpr float kPollSeconds = 0.1f;
constexpr float kShotFollowTime = 1.0f;  // the camera's smoothing once the fixed shot ends

// The stock rewards of the box (the kinds of BonusMissionsChallenge): keys, hoverboards, head
// starts and score boosters.
constexpr int kBoxAmounts[] = {15, 15, 10, 7};

void FireCurtain(const char* trigger) {
  platform::engine::Object* panel = core::Modules::panelBGEffectBonus;
  if (!panel) return;
  panel->SetActive(true);
  if (auto* animator = panel->GetComponent<platform::animation::Animator>()) animator->SetTrigger(trigger);
}

}  // namespace

void HeroController::RunBonusItem(float pointXItems) {
  SetLaneFollowItem(pointXItems);
  core::Modules::distanceEnemy = 2;
  core::Modules::useBonus = true;
  core::PageMainGame::SetAllowHoverbike(false);
  core::Modules::statusGame = core::StatusGame::bonusEffect;
  core::Modules::runAffterDownBonus = false;
  SetAniAddBonus();
  JumpHero();  // in bonusEffect: up to jumpBonusHeight, and the curtain starts to close
}

void HeroController::SetAniAddBonus() {
  for (core::TypeItems kind : {core::TypeItems::hoverboard, core::TypeItems::sneaker, core::TypeItems::magnet, core::TypeItems::xpoint,
                         core::TypeItems::jetpack, core::TypeItems::hoverbike}) {
    RemoveProgress(kind);
  }
  if (core::Modules::useSkis) RemoveSkisItem(false);
  if (core::Modules::usePower) RemovePowerItem();
  if (core::Modules::useMagnet) RemoveMagnetItem(false);
  if (core::Modules::useXPoint) RemoveXPointItem();
  if (core::Modules::useCable) RemoveCableItem(false);
  if (core::Modules::useRocket) RemoveRocketItem(false);
  core::Modules::useJumper = false;
  typeAniRun = TypeAniRun::runNormal;
  PlayClipOrSkip(aniRunBonus, TypeAniRun::runBonus, false, -1);
}

bool HeroController::CurtainCovers() const {
  platform::engine::Object* panel = core::Modules::panelBGEffectBonus;
  const auto* animator = panel ? panel->GetComponent<platform::animation::Animator>() : nullptr;
  // Without a curtain to wait for, the screen counts as covered: the road must not wait for ever.
  if (!animator || !animator->Controller()) return true;
  return animator->IsInState(kCoveredState);
}

bool HeroController::BuildBonusRoad() {
  platform::engine::Object& o = GetObject();
  if (core::Modules::startBonusRoad) {
    // The track has turned and the road is ready: the runner shows again and drops onto it.
    core::Modules::statusGame = core::StatusGame::play;
    core::Modules::startBonusRoad = false;
    mesStartMove = false;
    doneMoveLeftRight = true;
    mesStartBack = false;
    doneBackHero = true;
    hideMeshBonus = false;
    ShowBody(true);
    SetAniFalling();
    ResetCameraFollow();
    return true;
  }
  if (!hideMeshBonus && CurtainCovers()) {
    hideMeshBonus = true;
    ShowBody(false);
    numberLaneOld = numberLaneNew = 0;
    const platform::engine::Vector3 p{0, o.Position().y, 0};
    o.SetPosition(p);
    oldPointBefore = p;
    platform::engine::Engine& e = o.GetEngine();
    if (auto* chaser = e.FindComponentOfType<track::EnemyController>()) chaser->HideMesh();
    if (auto* track = e.FindComponentOfType<track::TerrainController>()) track->SetBonusScene();
    if (CameraController* c = Camera()) {
      c->SetPointAngle({0, 19.5f, -5.5f}, {25, 0, 0}, core::Modules::timeShowChest, kShotFollowTime);
      core::Modules::PlayAudioClipLoop(core::Modules::audioRoadBonus, &c->GetObject());
    }
    FireCurtain("TriClose");
  }
  const platform::engine::Vector3 p = o.Position();
  o.SetPosition({p.x, jumpBonusHeight, 0});
  return false;
}

void HeroController::ShowBody(bool show) {
  platform::engine::Object& o = GetObject();
  // The runner's ground shadow is a scenery component of its own.
  if (platform::engine::Component* shadow = o.GetEngine().FindComponentByClass("ShadowFixed")) shadow->SetEnabled(show);
  if (!show) {
    // Only what shows now comes back: parts hidden for the run (listObjectHide) stay hidden.
    hiddenChildIds.clear();
    for (size_t i = 0; i < o.ChildCount(); ++i) {
      platform::engine::Object* child = o.Child(i);
      if (!child->ActiveSelf() || hiddenChildIds.size() == hiddenChildIds.capacity()) continue;
      hiddenChildIds.push_back(child->InstanceId());
      child->SetActive(false);
    }
    return;
  }
  platform::engine::Engine& e = o.GetEngine();
  for (int id : hiddenChildIds) {
    if (platform::engine::Object* child = e.FindObjectById(id); child && child->Parent() == &o) child->SetActive(true);
  }
  hiddenChildIds.clear();
}

void HeroController::RunBoxBonus() {
  if (!core::Modules::useBonus) return;
  core::Modules::PlayAudioClipFree(core::Modules::audioEatBonusBox, false);
  const int kind = platform::engine::Random::RangeInt(1, 5);
  core::Modules::BonusMissionsChallenge(kind, "", kBoxAmounts[kind - 1], platform::engine::Vector3::Zero());
  SetDownBonusRoad(2);
}

void HeroController::SetDownBonusRoad(int typeAni) {
  if (core::Modules::statusGame == core::StatusGame::bonusEffect) return;  // the curtain is closing already
  overBonusRoad = true;
  core::Modules::statusGame = core::StatusGame::bonusEffect;
  switch (typeAni) {
    case 0: SetAniFalling(); break;
    case 1: PlayClipOrSkip(aniDieBack, TypeAniRun::dieBack, false, -1); break;
    default: PlayClipOrSkip(aniIdleMenu, TypeAniRun::idleMenu, true, 1.0f); break;
  }
  FireCurtain("TriOpen");
  Invoke(&HeroController::CheckEffectBonusDone, kPollSeconds);
}

void HeroController::CheckEffectBonusDone() {
  if (!CurtainCovers()) {
    Invoke(&HeroController::CheckEffectBonusDone, kPollSeconds);
    return;
  }
  RemoveSpeedSlow();
  core::Modules::useBonus = false;
  core::PageMainGame::SetAllowHoverbike(true);
  numberLaneOld = numberLaneNew = 0;
  platform::engine::Object& o = GetObject();
  o.SetPosition({0, jumpCableHeight, 0});
  mesStartMove = false;
  doneMoveLeftRight = true;
  mesStartJump = false;
  mesStartBack = false;
  doneBackHero = true;
  doneJumpHero = false;
  checkFalling = true;
  SetAniFalling();
  SetRigibodyNormal();
  AddForceHero(7);
  platform::engine::Engine& e = o.GetEngine();
  if (core::Modules::distanceEnemy <= 1) {
    if (auto* chaser = e.FindComponentOfType<track::EnemyController>()) chaser->ShowMesh();
    Invoke(&HeroController::UpdateFarEnemy, static_cast<float>(core::Modules::timeFarEnemy));
  }
  ResetCameraFollow();
  if (auto* track = e.FindComponentOfType<track::TerrainController>()) track->SetNewScene(-1);
  core::Modules::runAffterDownBonus = true;
  if (CameraController* c = Camera()) core::Modules::PlayAudioClipLoop(core::Modules::audioBackgrond, &c->GetObject());
  FireCurtain("TriClose");
  core::Modules::statusGame = core::StatusGame::play;
  overBonusRoad = false;
}
}  // namespace runner
