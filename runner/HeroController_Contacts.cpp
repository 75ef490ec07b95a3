// Contacts with solid objects: how each one reads from the runner, landings, side hits (a stumble
// and a bounce back, or a wall ride on the hoverboard), frontal crashes and the continuation offer
// that follows them, the chaser's distance steps, and the hoverboard that absorbs a crash.

#include "core/Modules.h"
#include "core/PageMainGame.h"
#include "core/TypeItems.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "runner/BarrierController.h"
#include "runner/BarrierInformation.h"
#include "runner/CameraController.h"
#include "runner/HeroController.h"
#include "runner/ItemInformation.h"
#include "runner/PlaySparksSkis.h"
#include "track/EnemyController.h"

#include <cmath>

namespace runner {
namespace {

constexpr float kSideMargin = 0.05f;    // a contact this far off the volume's middle is on a side
constexpr float kSameLane = 1.5f;       // an obstacle this close across to the lane left stands in it
constexpr float kBelowTop = 1.5f;       // met this far below an obstacle's top: into it, not onto it
constexpr float kNearRange = 15.0f;     // obstacles collected for a bounce back

// The crash kinds' clips, runner states and the seconds before the continuation is offered.
struct CrashKind {
  std::string HeroController::*clip;
  TypeAniRun type;
  StatusHero status;
  float delay;
};

CrashKind KindOf(TypeFalling typeDie) {
  switch (typeDie) {
    case TypeFalling::front: return {&HeroController::aniDieFront, TypeAniRun::dieFront, StatusHero::fallA, 1.0f};
    case TypeFalling::back: return {&HeroController::aniDieBack, TypeAniRun::dieBack, StatusHero::fallA, 1.0f};
    case TypeFalling::backScene:
      return {&HeroController::aniDieBackScene, TypeAniRun::dieBackScene, StatusHero::fallB, 2.0f};
    default: return {&HeroController::aniDieCatch, TypeAniRun::dieCatch, StatusHero::fallC, 3.0f};
  }
}

}  // namespace

// ---- reading a contact ----

TypeCollider HeroController::ClassifyContact(const platform::physics::Collision& collision) const {
  TypeCollider type = TypeCollider::front;
  const platform::engine::Object* other = collision.object;
  if (!other) return type;
  const BarrierInformation* info = other->GetComponent<BarrierInformation>();
  const platform::engine::Vector3 at = other->Position();
  const bool inLaneLeft = std::fabs(at.x - oldPointBefore.x) < kSameLane;
  if (!collision.contacts.empty() && myCollider) {
    const platform::engine::Vector3 p = collision.contacts.back().point;
    const platform::engine::Vector3 local = myCollider->InverseTransformPoint(p);
    const float floor = isDown ? -0.1f : -0.4f;  // the halved volume of a roll reads more of itself as feet
    if (local.y < floor) {
      type = TypeCollider::bottom;
      // Low on the volume but well below the obstacle's top: the runner ran into its side.
      if (info && info->typeBarrier != TypeBarrier::neverFall && p.y < at.y + 0.5f * other->LocalScale().y - kBelowTop) {
        type = TypeCollider::front;
      }
    } else if (local.x < -kSideMargin || local.x > kSideMargin) {
      type = local.x < 0 ? TypeCollider::left : TypeCollider::right;
      if (inLaneLeft) type = TypeCollider::front;  // it stands in the lane the runner came from
    } else {
      type = TypeCollider::front;
      if (at.z < GetObject().Position().z) type = TypeCollider::bottom;  // already behind the runner
      if (info && info->typeBarrier == TypeBarrier::neverFall && inLaneLeft) type = TypeCollider::bottom;  // a ramp
    }
  }
  if (!info) return type;
  bool wallTest = false;
  switch (info->typeBarrier) {
    case TypeBarrier::slowSpeed: type = TypeCollider::slower; break;
    case TypeBarrier::alwaysFall:
      type = TypeCollider::front;
      wallTest = true;
      break;
    default: wallTest = type == TypeCollider::front || type == TypeCollider::bottom; break;
  }
  if (wallTest) {
    if (info->isWallLeft) type = TypeCollider::left;
    else if (info->isWallRight) type = TypeCollider::right;
  }
  return type;
}

void HeroController::OnCollisionEnter(const platform::physics::Collision& collision) {
  if (!collision.object) return;
  const int id = collision.object->InstanceId();
  const core::StatusGame status = core::Modules::statusGame;
  if (status != core::StatusGame::play && status != core::StatusGame::flyScene) {
    checkEnterExitCol = id;
    return;
  }
  doneJumpHero = true;
  // The run clip is chosen again when the current clip ends.
  // (A run clip playing already is that clip: nothing to choose again.)
  if (status != core::StatusGame::flyScene && handleJumpSkisWall == 0 && !CheckAniRunBasic()) mesAniRunNow = TypeAniRun::none;
  typeCollider = ClassifyContact(collision);
  if (typeCollider == TypeCollider::bottom) checkEnterExitCol = id;  // the surface the runner now stands on
  if (status == core::StatusGame::flyScene && typeCollider == TypeCollider::bottom) {
    LandBalloon(collision.object);  // in the balloon ride the landing belongs to the ride itself
    return;
  }
  if (FlightInUse()) return;
  ReactContact(typeCollider, collision.object->GetComponent<BarrierInformation>());
}

void HeroController::OnCollisionExit(const platform::physics::Collision& collision) {
  if (collision.object) HandleLeaveSurface(collision.object->InstanceId());
}

void HeroController::ReactContact(TypeCollider type, const BarrierInformation* info) {
  switch (type) {
    case TypeCollider::bottom:
      HandleLanding();
      return;
    case TypeCollider::left:
    case TypeCollider::right:
      SideContact(type, info);
      return;
    case TypeCollider::front:
      if (core::Modules::useSkis) {
        RebornSkis();
      } else if (info) {
        core::Modules::PlayAudioClipFree(core::Modules::audioColliderDie, false);
        ColliderWithBarrier(info->typeFalling);
      }
      return;
    case TypeCollider::slower:
      ColliderObjectSlowSpeed();
      return;
    default:
      return;
  }
}

void HeroController::SideContact(TypeCollider type, const BarrierInformation* info) {
  const bool left = type == TypeCollider::left;
  if (!doneBackHero) {
    // Thrown back into something on the side the runner is moving towards: a second hit. What it is
    // moving away from (the obstacle just hit, or the same wall going on into the next segment) is not.
    const bool ahead = left ? sightCheckBack < 0 : sightCheckBack > 0;
    if (!ahead) return;
    if (core::Modules::useSkis) RebornSkis();
    else ColliderWithBarrier(TypeFalling::backScene);
    return;
  }
  if (handleJumpSkisWall != 0) return;
  if (info && info->supportSkis && core::Modules::useSkis) {
    // A ride along the wall on the hoverboard, until the top of this jump or a swipe down.
    JumpHero();
    const bool magnet = core::Modules::useMagnet;
    handleJumpSkisWall = left ? 1 : 2;
    if (left) {
      if (magnet) CallAniNew(aniLeftSkisWallMagnet, TypeAniRun::wallLeftSkisMagnet, false, 1.0f, 0, -1);
      else CallAniNew(aniLeftSkisWall, TypeAniRun::wallLeftSkis, false, 1.0f, 0, -1);
    } else {
      if (magnet) CallAniNew(aniRightSkisWallMagnet, TypeAniRun::wallRightSkisMagnet, false, 1.0f, 0, -1);
      else CallAniNew(aniRightSkisWall, TypeAniRun::wallRightSkis, false, 1.0f, 0, -1);
    }
    if (skisNow) {
      if (auto* sparks = skisNow->GetComponent<PlaySparksSkis>()) sparks->PlayParticle(left);
    }
    doneMoveLeftRight = true;
    stopMoveLeftRight = true;
    return;
  }
  ColliderObjectSlowSpeed();
  if (core::Modules::statusGame != core::StatusGame::play) return;  // caught: the crash has taken over
  GetCollWhenBack();
  HandleBackHero(1.0f);
}

// ---- stumble and the chaser ----

void HeroController::ColliderObjectSlowSpeed() {
  if (core::Modules::statusGame != core::StatusGame::play || core::Modules::gameGuide == "YES") return;
  core::Modules::distanceEnemy = core::Modules::distanceEnemy > 0 ? core::Modules::distanceEnemy - 1 : 0;
  if (core::Modules::distanceEnemy != 0) {
    if (!FlightInUse()) {
      // The road stands still until the bounce back, lane change or roll ends (RemoveSpeedSlow).
      core::Modules::speedAddMoreUse = core::Modules::speedSlowCollider;
      // The chaser stays close for timeFarEnemy seconds after the last stumble, not after an earlier one.
      CancelInvoke(&HeroController::UpdateFarEnemy);
      Invoke(&HeroController::UpdateFarEnemy, static_cast<float>(core::Modules::timeFarEnemy));
    }
  } else if (core::Modules::useSkis) {
    EndHoverboard();
    core::Modules::distanceEnemy = 2;
    statusHero = StatusHero::run;
  } else {
    ColliderWithBarrier(TypeFalling::policeCatch);
  }
  core::Modules::PlayAudioClipFree(core::Modules::audioCollider, false);
}

void HeroController::UpdateFarEnemy() {
  core::Modules::distanceEnemy = core::Modules::distanceEnemy + 1 > 2 ? 2 : core::Modules::distanceEnemy + 1;
}

void HeroController::GetCollWhenBack() {
  auto& physics = GetObject().GetEngine().GetSystem<platform::physics::PhysicsWorld>();
  physics.OverlapSphere(GetObject().Position(), kNearRange, platform::engine::Layers::Mask("ZOD-Barrier"), listCollCheck);
}

// ---- crash ----

void HeroController::ColliderWithBarrier(TypeFalling typeDie) {
  if (core::Modules::statusGame == core::StatusGame::stop) return;
  if (core::Modules::useBonus) {
    SetDownBonusRoad(1);  // the crash only ends the bonus road
    return;
  }
  mesStartJump = false;
  doneJumpHero = true;
  SetBackObjectFollow();
  HandleBackHero(1.0f);
  CancelInvoke();  // the pending chaser step and the ceiling probe
  const CrashKind kind = KindOf(typeDie);
  const std::string& clip = this->*kind.clip;
  CallAniNew(clip, kind.type, false, 1.0f, 0, -1);
  if (clip.empty() || nameAniNow != clip) {
    // Without its crash clip the runner stops where it is, so that what waits for the clip goes on.
    if (aniHero) aniHero->Stop();
    nameAniNow.clear();
    mesAniRunNow = kind.type;
  }
  statusHero = kind.status;
  if (typeDie == TypeFalling::backScene) {
    if (camera) camera->timeFollow = 0.01f;  // the camera snaps to the runner
  } else if (typeDie != TypeFalling::front && typeDie != TypeFalling::back) {
    core::Modules::distanceEnemy = 0;
    // The run's chaser (the main page's copy of its template, the one shown in the scene) closes in.
    if (auto* chaser = GetObject().GetEngine().FindComponentOfType<track::EnemyController>()) chaser->SetNearFarPoint(false);
  }
  if (core::Modules::panelChallenge) core::Modules::panelChallenge->SetActive(false);
  core::Modules::statusGame = core::StatusGame::over;
  Invoke(&HeroController::ShowBoxSaveMe, kind.delay);
}

void HeroController::ShowBoxSaveMe() {
  if (core::Modules::statusGame == core::StatusGame::stop) return;
  if (core::PageMainGame* page = MainPage()) page->ButtonStopRecord();
  if (core::Modules::startViewOnline) {
    // An online race is lost: the room goes instead of an offer.
    if (core::Modules::networkManager) core::Modules::networkManager->SendMessage("CancelRoom", {}, false);
    return;
  }
  if (core::Modules::statusGame != core::StatusGame::over) return;
  platform::engine::Object* box = core::Modules::mesSaveMeBox;
  if (!box) return;
  box->SetActive(true);
  if (auto* animator = box->GetComponent<platform::animation::Animator>()) animator->SetTrigger("TriOpen");
  box->SendMessage("StartShowMessage", {}, false);  // the offer dialog on the box (MessageSaveMe)
}

void HeroController::SetStopGame() {
  SetRigibodyNormal();
  CallAniNew(aniIdleMenu, TypeAniRun::idleMenu, true, 1.0f, 0, 1);
  statusHero = StatusHero::fallB;
  core::Modules::statusGame = core::StatusGame::stop;
  if (core::PageMainGame* page = MainPage()) page->ButtonStopRecord();
  CancelInvoke();
}

void HeroController::ShowPanelCrack() {
  platform::engine::Object* panel = core::Modules::panelCrackGlass;
  if (!panel || panel->ActiveSelf()) return;
  panel->SetActive(true);
  core::Modules::PlayAudioClipFree(core::Modules::audioBrokenGlass, false);
  ResetCameraFollow();
}

void HeroController::SetBackObjectFollow() {
  ResetCameraFollow();
  if (camera) camera->SetObjectFollow(core::Modules::mainCharacter);
  if (itemCamera) {
    GetObject().GetEngine().Destroy(itemCamera);
    itemCamera = nullptr;
  }
}

// ---- hoverboard save ----

// Obstacles and items within rangeReborn x speedGame of the runner are reset and hidden (the side
// walls, gates and tunnel markers stay): a hoverboard save and a continuation both clear the road.
void HeroController::ClearRoadAround() {
  auto& physics = GetObject().GetEngine().GetSystem<platform::physics::PhysicsWorld>();
  physics.OverlapSphere(GetObject().Position(), core::Modules::rangeReborn * core::Modules::speedGame, platform::engine::Layers::kEverything,
                        overlaps, platform::physics::QueryTriggers::Collide);
  for (platform::physics::Collider* collider : overlaps) {
    platform::engine::Object& o = collider->GetObject();
    if (const auto* info = o.GetComponent<BarrierInformation>(); info && info->parentBarrier && !info->neverDestroy) {
      if (auto* barrier = info->parentBarrier->GetComponent<BarrierController>()) barrier->ResetBarrier();
      info->parentBarrier->SetActive(false);
    }
    if (auto* item = o.GetComponent<ItemInformation>()) {
      const core::TypeItems kind = item->typeItem;
      if (kind != core::TypeItems::nextGate && kind != core::TypeItems::startTunner && kind != core::TypeItems::endTunner) {
        item->ResetItem();
        o.SetActive(false);
      }
    }
  }
}

void HeroController::RebornSkis() {
  if (core::Modules::parSkisCollider) core::Modules::parSkisCollider->Play();
  core::Modules::PlayAudioClipFree(core::Modules::audioParColSkis, false);
  ClearRoadAround();
  EndHoverboard();
  core::Modules::distanceEnemy = 2;
  statusHero = StatusHero::run;
}

void HeroController::EndHoverboard() {
  RemoveProgress(core::TypeItems::hoverboard);  // every hoverboard timer ends, and the board with it
}

core::PageMainGame* HeroController::MainPage() const {
  return GetObject().GetEngine().FindComponentOfType<core::PageMainGame>();
}
}  // namespace runner
