// Jumps in every mode, the hang time at the top, the dive and the roll, falls and landings, and the
// rays that look for the ground. Contacts are read in HeroController_Contacts.cpp.

#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "platform/animation/Animator.h"
#include "platform/engine/ClassInfo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "runner/BarrierInformation.h"
#include "runner/CameraController.h"
#include "runner/HeroController.h"
#include "track/BonusRoadDown.h"

#include <algorithm>
#include <cmath>

namespace {

// The ground rays look for surfaces: pickups and other trigger volumes on the road are not ground.
bool CastDown(const engine::Object& from, engine::Vector3 origin, engine::RaycastHit& hit) {
  auto& physics = from.GetEngine().GetSystem<engine::PhysicsWorld>();
  return physics.Raycast(origin, {0, -1, 0}, engine::PhysicsWorld::kInfinity, engine::Layers::kDefaultRaycastMask, &hit,
                         engine::QueryTriggers::Ignore);
}

}  // namespace

void HeroController::MoveUp(bool checkMoreMove) {
  if (Modules::statusGame != StatusGame::play) return;
  if (!doneBackHero || !doneJumpHero || !CheckAniAllowJump()) {
    if (checkMoreMove) addMoreMove = 3;
    return;
  }
  PlayGuide(2, AllLanguages::playSwipeDown, 90, false);
  Modules::PlayAudioClipFree(Modules::audioSwipeUp, false);
  JumpHero();
  JumpClip();
  statusHero = StatusHero::jump;
}

void HeroController::JumpClip() {
  const bool power = Modules::usePower;
  switch (typeAniRun) {
    case TypeAniRun::runNormal:
      if (power) return CallAniNewRandom(aniJumpPower, TypeAniRun::jumpPower, true, 2.0f, 0, -1);
      return CallAniNewRandom(aniJumpNormal, TypeAniRun::jumpNormal, false, 1.75f, 0, -1);
    case TypeAniRun::runMagnet:
      if (power) return CallAniNewRandom(aniJumpMagnetPower, TypeAniRun::jumpMagnetPower, true, 2.0f, 0, -1);
      return CallAniNewRandom(aniJumpMagnet, TypeAniRun::jumpMagnet, false, 1.75f, 0, -1);
    case TypeAniRun::runSkis:
      if (power) return CallAniNewRandom(aniJumpSkisPower, TypeAniRun::jumpSkisPower, false, 1.75f, 0, -1);
      return CallAniNewRandom(aniJumpSkis, TypeAniRun::jumpSkis, false, 1.75f, 0, -1);
    case TypeAniRun::runSkisMagnet:
      if (power) return CallAniNewRandom(aniJumpSkisMagnetPower, TypeAniRun::jumpSkisMagnetPower, false, 1.75f, 0, -1);
      return CallAniNewRandom(aniJumpSkisMagnet, TypeAniRun::jumpSkisMagnet, false, 1.75f, 0, -1);
    default:
      return;
  }
}

void HeroController::JumpHero() {
  RemoveForceHero(true);
  ResetDown(false, false);
  checkFalling = false;
  engine::Object& o = GetObject();
  const float y = o.Position().y;
  if (doneMoveLeftRight && doneJumpHero && doneBackHero) {
    oldPointBefore = {moveLeftRight * static_cast<float>(numberLaneOld), y, 0};
  }
  engine::Rigidbody* body = Body();
  bool kinematic = false;
  speedJump = numSpeedAct * speedJumpNormal;
  countTimeFallNormal = 0;
  timeLerpJump = 1.0f;
  maxHeightJump = y + jumpNormalHeight;
  if (Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad) {
    speedJump = numSpeedAct * speedJumpBonus;
    kinematic = true;
    timeLerpJump = 0.02f;
    maxHeightJump = jumpBonusHeight;
    Modules::startBonusRoad = false;
    if (engine::Object* panel = Modules::panelBGEffectBonus) {
      panel->SetActive(true);
      if (auto* animator = panel->GetComponent<engine::Animator>()) animator->SetTrigger("TriOpen");
    }
  } else if (Modules::useJumper) {
    speedJump = numSpeedAct * speedJumpJumper;
    kinematic = true;
    timeLerpJump = 0.03f;
    maxHeightJump = jumpJumperHeight;
    countTimeFallJumper = 0;
    Modules::PlayAudioClipFree(Modules::audioTrapoline, false);
  } else if (Modules::useRocket) {
    speedJump = numSpeedAct * speedJumpRocket;
    kinematic = true;
    timeLerpJump = 0.02f;
    maxHeightJump = jumpRocketHeight;
    Modules::PlayAudioClipFree(Modules::audioRocket, false);
  } else if (Modules::useCable) {
    speedJump = numSpeedAct * speedJumpCable;
    kinematic = true;
    timeLerpJump = 0.02f;
    maxHeightJump = jumpCableHeight;
    Modules::PlayAudioClipFree(Modules::audioCable, false);
  } else if (Modules::usePower) {
    // Under a low roof the sneakers give only the normal jump (the hang time stays theirs).
    engine::RaycastHit hit;
    auto& physics = o.GetEngine().GetSystem<engine::PhysicsWorld>();
    const engine::Vector3 from = (pointCheckRay ? pointCheckRay : &o)->Position();
    const bool roof = physics.Raycast(from, {0, 1, 0}, engine::PhysicsWorld::kInfinity, engine::Layers::kDefaultRaycastMask,
                                      &hit, engine::QueryTriggers::Ignore);
    if (!roof || hit.point.y > y + jumpPowerHeight + 3.6f) {
      speedJump = numSpeedAct * speedJumpPower;
      maxHeightJump = y + jumpPowerHeight;
    }
    countTimeFallPower = 0;
  }
  if (body) {
    body->SetIsKinematic(kinematic);
    body->SetUseGravity(false);
    body->SetInterpolate(false);
  }
  doneJumpHero = false;
  addMoreMove = 0;
  mesStartJump = true;
  timeBeginJump = 1.0f;
  if (CameraController* c = Camera()) c->timeFollow = FlightInUse() ? timeLerpJump * y : timeLerpJump;
}

void HeroController::RunJumpHero() {
  if (Modules::statusGame == StatusGame::flyScene) {
    mesStartJump = false;
    return;
  }
  if (!mesStartJump) return;
  // The rise slows by the frame, not by the second, as the game has always done.
  timeBeginJump = std::min(timeBeginJump + 0.01f, 1.5f);
  engine::Object& o = GetObject();
  const engine::Vector3 p = o.Position();
  const engine::Vector3 target{p.x, maxHeightJump, 0};
  const float dt = engine::Time::DeltaTime();
  const engine::Vector3 next = engine::Vector3::MoveTowards(p, target, speedJump / timeBeginJump * dt);
  o.SetPosition(next);
  if (target.y > next.y) {
    const bool climbing = (Modules::useJumper && next.y < jumpJumperHeight) ||
                          (!Modules::useJumper && Modules::useRocket && next.y < jumpRocketHeight) ||
                          (!Modules::useJumper && !Modules::useRocket && Modules::useCable && next.y < jumpCableHeight);
    if (climbing) {
      if (CameraController* c = Camera()) {
        c->timeFollow = timeLerpJump * next.y;
        engine::Object& view = c->GetObject();
        engine::Vector3 angles = view.LocalEulerAngles();
        if (angles.x > 180) angles.x -= 360;  // read as a signed pitch
        angles.x = std::max(0.0f, angles.x - 70.0f * dt);
        view.SetLocalEulerAngles(angles);
      }
    }
    return;
  }
  SetFallJumpHero();
}

void HeroController::SetFallJumpHero() {
  engine::Object& o = GetObject();
  if (handleJumpSkisWall != 0) {
    handleJumpSkisWall = 0;
    GetCollWhenBack();
    if (doneBackHero) {
      BackHero(0.5f);
      doneMoveLeftRight = true;
      stopMoveLeftRight = true;
    }
    return;
  }
  RemoveSpeedSlow();
  if (FlightTimerOnShow()) return;  // the flight holds its height until its timer ends
  // The bonus road is built while the runner holds at the top; then it falls onto the road.
  if (Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad && !BuildBonusRoad()) return;
  const float dt = engine::Time::DeltaTime();
  if (Modules::useJumper) {
    if (countTimeFallJumper < timeFallJumper) {
      countTimeFallJumper += dt;
      return;
    }
  } else if (Modules::usePower) {
    if (countTimeFallPower < timeFallPower) {
      countTimeFallPower += dt;
      return;
    }
  }
  if (countTimeFallNormal < timeFallNormal) {
    countTimeFallNormal += dt;
    return;
  }
  mesStartJump = false;
  checkFalling = true;
  SetRigibodyNormal();
  oldPointBefore = {moveLeftRight * static_cast<float>(numberLaneOld), o.Position().y, 0};
  AddForceHero(7);
  // A flight ends with its fall, which takes the item off.
  bool removed = false;
  if (Modules::useJumper) {
    RemoveJumperItem(true);
    removed = true;
  } else if (Modules::useRocket) {
    RemoveRocketItem(true);
    removed = true;
  } else if (Modules::useCable) {
    RemoveCableItem(true);
    removed = true;
  }
  if (removed) ResetCameraFollow();
}

// ---- roll ----

void HeroController::MoveDown(bool checkMoreMove) {
  if (Modules::statusGame != StatusGame::play) return;
  if (!doneBackHero || isDown || !CheckAniAllowDown()) {
    if (checkMoreMove) addMoreMove = 4;
    return;
  }
  PlayGuide(3, AllLanguages::playUseHoverboard, 0, true);
  Modules::PlayAudioClipFree(Modules::audioSwipeDown, false);
  SetRigibodyNormal();
  AddForceHero(20);  // in the air this is the dive
  DownClip();
  SetColliderHalf(true);
  isDown = true;
  mesStartJump = false;
  doneJumpHero = true;
  addMoreMove = 0;
  if (handleJumpSkisWall != 0) {
    GetCollWhenBack();
    if (doneBackHero) {
      BackHero(1.0f);
      doneMoveLeftRight = true;
      stopMoveLeftRight = true;
    }
  }
}

void HeroController::DownClip() {
  switch (typeAniRun) {
    case TypeAniRun::runNormal: return CallAniNewRandom(aniDownNormal, TypeAniRun::downNormal, false, 1.0f, 0, -1);
    case TypeAniRun::runMagnet: return CallAniNewRandom(aniDownMagnet, TypeAniRun::downMagnet, false, 1.0f, 0, -1);
    case TypeAniRun::runSkis: return CallAniNewRandom(aniDownSkis, TypeAniRun::downSkis, false, 1.0f, 0, -1);
    case TypeAniRun::runSkisMagnet:
      return CallAniNewRandom(aniDownSkisMagnet, TypeAniRun::downSkisMagnet, false, 1.0f, 0, -1);
    default: return;
  }
}

void HeroController::SetColliderHalf(bool half) {
  if (!myCollider) return;
  const float factor = half ? 0.5f : 1.0f;
  const engine::Vector3 scale = myCollider->LocalScale();
  myCollider->SetLocalScale({scale.x, originScaleY * factor, scale.z});
  const engine::Vector3 p = myCollider->LocalPosition();
  myCollider->SetLocalPosition({p.x, originPointY * factor, p.z});
}

bool HeroController::ResetDown(bool addFore, bool checkDown) {
  if (!isDown) return false;
  handleJumpSkisWall = 0;
  RemoveSpeedSlow();
  isDown = false;
  SetColliderHalf(false);
  return SetFallingAfterAction(addFore, checkDown);
}

// ---- falls and landings ----

bool HeroController::SetFallingAfterAction(bool addFore, bool checkDown) {
  if (Modules::statusGame == StatusGame::flyScene || Modules::statusGame == StatusGame::bonusEffect) return false;
  if (FlightInUse() || !doneJumpHero) return false;
  SetRigibodyNormal();
  if (addFore) AddForceHero(7);
  if (checkDown && !CheckNearGround(5.5f) && !isDown) {
    checkFalling = true;
    SetAniFalling();
    return true;
  }
  return false;
}

bool HeroController::CheckNearGround(float heightCheck) const {
  const engine::Object& o = GetObject();
  const engine::Vector3 from = (pointCheckRay ? pointCheckRay : &o)->Position();
  engine::RaycastHit hit;
  if (!CastDown(o, from, hit)) return true;  // nothing below at all: the world's edge is not a fall here
  // A tile of the bonus road is ground at any distance until it drops away.
  if (const auto* tile = hit.object ? hit.object->GetComponent<BonusRoadDown>() : nullptr) return !tile->GetStatusTrap();
  return std::fabs(hit.point.y - from.y) <= heightCheck;
}

void HeroController::HandleOnTerrain() {
  oldPointBefore = {moveLeftRight * static_cast<float>(numberLaneOld), GetObject().Position().y, 0};
  mesStartJump = false;
  doneJumpHero = true;
  checkFalling = false;
  ResetCameraFollow();
  statusHero = StatusHero::run;
}

void HeroController::HandleLanding() {
  if (!checkFalling || Modules::statusGame == StatusGame::flyScene) return;
  HandleOnTerrain();
  if (!isDown) SetReturnRunBasic(false);
  AutoControlLast();
}

void HeroController::HandleLeaveSurface(int objectId) {
  if (Modules::statusGame != StatusGame::play || objectId != checkEnterExitCol) return;
  if (!doneMoveLeftRight || !doneJumpHero || !doneBackHero) return;
  SetRigibodyNormal();
  AddForceHero(7);
  if (!isDown && !CheckNearGround(5.5f)) {
    checkFalling = true;
    SetAniFalling();
    ResetCameraFollow();
  }
}

float HeroController::GetGroundNear() const {
  const engine::Object& o = GetObject();
  engine::Vector3 from{0, (pointCheckRay ? pointCheckRay : &o)->Position().y, 0};
  const int terrain = engine::Layers::NameToLayer("ZOD-Terrain");
  for (int cast = 0; cast < 6; ++cast) {
    engine::RaycastHit hit;
    if (!CastDown(o, from, hit) || !hit.object) return 0;
    const auto* info = hit.object->GetComponent<BarrierInformation>();
    if ((hit.object->Layer() == terrain && !info) || (info && info->neverDestroy)) return hit.point.y;
    from = {0, hit.point.y - 0.1f, 0};
  }
  return 0;
}
