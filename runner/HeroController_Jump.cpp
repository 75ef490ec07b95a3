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

namespace runner {
namespace {

// The ground rays look for surfaces: pickups and other trigger volumes on the road are not ground.
bool CastDown(const platform::engine::Object& from, platform::engine::Vector3 origin, platform::physics::RaycastHit& hit) {
  auto& physics = from.GetEngine().GetSystem<platform::physics::PhysicsWorld>();
  return physics.Raycast(origin, {0, -1, 0}, platform::physics::PhysicsWorld::kInfinity, platform::engine::Layers::kDefaultRaycastMask, &hit,
                         platform::physics::QueryTriggers::Ignore);
}

// How a jump goes in each mode. The first mode that applies wins; when none does, the jump is the
// normal one: jumpNormalHeight above the take-off at speedJumpNormal, camera follow time 1.
struct JumpMode {
  bool (*applies)(const HeroController& hero);
  float HeroController::*speed;         // times numSpeedAct
  float HeroController::*height;        // absolute, or above the take-off
  bool aboveTakeOff;                    // and only where the roof leaves room (else the normal jump)
  bool kinematic;                       // the body is moved by the jump alone
  float timeLerp;                       // the camera's follow time (times the height in a flight)
  bool flight;                          // the runner stays up until the power-up's flight ends
  float HeroController::*hangCounter;   // the hang time counted at the top (nullptr: the normal one only)
  float HeroController::*hangTime;
  const platform::audio::AudioClip* const* sound;  // played at the take-off (nullptr: none)
  void (*alsoAtTakeOff)();              // anything else the take-off does (nullptr: nothing)
};

// The jump onto the bonus road: the curtain closes over the track while the road is built below.
void CloseBonusCurtain() {
  core::Modules::startBonusRoad = false;
  if (platform::engine::Object* panel = core::Modules::panelBGEffectBonus) {
    panel->SetActive(true);
    if (auto* animator = panel->GetComponent<platform::animation::Animator>()) animator->SetTrigger("TriOpen");
  }
}

using H = HeroController;
const JumpMode kJumpModes[] = {
    {[](const H& h) { return core::Modules::statusGame == core::StatusGame::bonusEffect && !h.overBonusRoad; }, &H::speedJumpBonus,
     &H::jumpBonusHeight, false, true, 0.02f, false, nullptr, nullptr, nullptr, &CloseBonusCurtain},
    {[](const H&) { return core::Modules::useJumper; }, &H::speedJumpJumper, &H::jumpJumperHeight, false, true, 0.03f, true,
     &H::countTimeFallJumper, &H::timeFallJumper, &core::Modules::audioTrapoline, nullptr},
    {[](const H&) { return core::Modules::useRocket; }, &H::speedJumpRocket, &H::jumpRocketHeight, false, true, 0.02f, true,
     nullptr, nullptr, &core::Modules::audioRocket, nullptr},
    {[](const H&) { return core::Modules::useCable; }, &H::speedJumpCable, &H::jumpCableHeight, false, true, 0.02f, true,
     nullptr, nullptr, &core::Modules::audioCable, nullptr},
    {[](const H&) { return core::Modules::usePower; }, &H::speedJumpPower, &H::jumpPowerHeight, true, false, 1.0f, false,
     &H::countTimeFallPower, &H::timeFallPower, nullptr, nullptr},
};

// The first of the modes `among` picks that applies now; nullptr when none does.
template <class Pick>
const JumpMode* FindJumpMode(const HeroController& hero, Pick among) {
  for (const JumpMode& mode : kJumpModes) {
    if (among(mode) && mode.applies(hero)) return &mode;
  }
  return nullptr;
}

bool AnyMode(const JumpMode&) { return true; }
bool FlightMode(const JumpMode& mode) { return mode.flight; }
bool OwnHangTime(const JumpMode& mode) { return mode.hangCounter != nullptr; }

// True when a ray straight up from `origin` hits nothing, or hits above `height`.
bool RoomAbove(const platform::engine::Object& runner, platform::engine::Vector3 origin, float height) {
  platform::physics::RaycastHit hit;
  auto& physics = runner.GetEngine().GetSystem<platform::physics::PhysicsWorld>();
  const bool roof = physics.Raycast(origin, {0, 1, 0}, platform::physics::PhysicsWorld::kInfinity, platform::engine::Layers::kDefaultRaycastMask,
                                    &hit, platform::physics::QueryTriggers::Ignore);
  return !roof || hit.point.y > height;
}

}  // namespace

void HeroController::MoveUp(bool checkMoreMove) {
  if (core::Modules::statusGame != core::StatusGame::play) return;
  if (!doneBackHero || !doneJumpHero || !CheckAniAllowJump()) {
    if (checkMoreMove) addMoreMove = 3;
    return;
  }
  PlayGuide(2, meta::AllLanguages::playSwipeDown, 90, false);
  core::Modules::PlayAudioClipFree(core::Modules::audioSwipeUp, false);
  JumpHero();
  JumpClip();
  statusHero = StatusHero::jump;
}

void HeroController::JumpClip() {
  const bool power = core::Modules::usePower;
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
  platform::engine::Object& o = GetObject();
  const float y = o.Position().y;
  if (doneMoveLeftRight && doneJumpHero && doneBackHero) {
    oldPointBefore = {moveLeftRight * static_cast<float>(numberLaneOld), y, 0};
  }
  platform::physics::Rigidbody* body = Body();
  speedJump = numSpeedAct * speedJumpNormal;
  countTimeFallNormal = 0;
  timeLerpJump = 1.0f;
  maxHeightJump = y + jumpNormalHeight;
  const JumpMode* mode = FindJumpMode(*this, AnyMode);
  const bool kinematic = mode && mode->kinematic;
  if (mode) {
    // Under a low roof the sneakers give only the normal jump (the hang time stays theirs).
    if (!mode->aboveTakeOff ||
        RoomAbove(o, (pointCheckRay ? pointCheckRay : &o)->Position(), y + (this->*mode->height) + 3.6f)) {
      speedJump = numSpeedAct * (this->*mode->speed);
      maxHeightJump = mode->aboveTakeOff ? y + (this->*mode->height) : this->*mode->height;
    }
    timeLerpJump = mode->timeLerp;
    if (mode->hangCounter) this->*mode->hangCounter = 0;
    if (mode->alsoAtTakeOff) mode->alsoAtTakeOff();
    if (mode->sound) core::Modules::PlayAudioClipFree(*mode->sound, false);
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
  if (core::Modules::statusGame == core::StatusGame::flyScene) {
    mesStartJump = false;
    return;
  }
  if (!mesStartJump) return;
  // The rise slows by the frame, not by the second, as the game has always done.
  timeBeginJump = std::min(timeBeginJump + 0.01f, 1.5f);
  platform::engine::Object& o = GetObject();
  const platform::engine::Vector3 p = o.Position();
  const platform::engine::Vector3 target{p.x, maxHeightJump, 0};
  const float dt = platform::engine::Time::DeltaTime();
  const platform::engine::Vector3 next = platform::engine::Vector3::MoveTowards(p, target, speedJump / timeBeginJump * dt);
  o.SetPosition(next);
  if (target.y > next.y) {
    const JumpMode* flight = FindJumpMode(*this, FlightMode);
    if (flight && next.y < this->*flight->height) {  // climbing to the flight's height
      if (CameraController* c = Camera()) {
        c->timeFollow = timeLerpJump * next.y;
        platform::engine::Object& view = c->GetObject();
        platform::engine::Vector3 angles = view.LocalEulerAngles();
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
  platform::engine::Object& o = GetObject();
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
  if (core::Modules::statusGame == core::StatusGame::bonusEffect && !overBonusRoad && !BuildBonusRoad()) return;
  const float dt = platform::engine::Time::DeltaTime();
  if (const JumpMode* mode = FindJumpMode(*this, OwnHangTime); mode && this->*mode->hangCounter < this->*mode->hangTime) {
    this->*mode->hangCounter += dt;
    return;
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
  if (core::Modules::useJumper) {
    RemoveJumperItem(true);
    removed = true;
  } else if (core::Modules::useRocket) {
    RemoveRocketItem(true);
    removed = true;
  } else if (core::Modules::useCable) {
    RemoveCableItem(true);
    removed = true;
  }
  if (removed) ResetCameraFollow();
}

// ---- roll ----

void HeroController::MoveDown(bool checkMoreMove) {
  if (core::Modules::statusGame != core::StatusGame::play) return;
  if (!doneBackHero || isDown || !CheckAniAllowDown()) {
    if (checkMoreMove) addMoreMove = 4;
    return;
  }
  PlayGuide(3, meta::AllLanguages::playUseHoverboard, 0, true);
  core::Modules::PlayAudioClipFree(core::Modules::audioSwipeDown, false);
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
  const platform::engine::Vector3 scale = myCollider->LocalScale();
  myCollider->SetLocalScale({scale.x, originScaleY * factor, scale.z});
  const platform::engine::Vector3 p = myCollider->LocalPosition();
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
  if (core::Modules::statusGame == core::StatusGame::flyScene || core::Modules::statusGame == core::StatusGame::bonusEffect) return false;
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
  const platform::engine::Object& o = GetObject();
  const platform::engine::Vector3 from = (pointCheckRay ? pointCheckRay : &o)->Position();
  platform::physics::RaycastHit hit;
  if (!CastDown(o, from, hit)) return true;  // nothing below at all: the world's edge is not a fall here
  // A tile of the bonus road is ground at any distance until it drops away.
  if (const auto* tile = hit.object ? hit.object->GetComponent<track::BonusRoadDown>() : nullptr) return !tile->GetStatusTrap();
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
  if (!checkFalling || core::Modules::statusGame == core::StatusGame::flyScene) return;
  HandleOnTerrain();
  if (!isDown) SetReturnRunBasic(false);
  AutoControlLast();
}

void HeroController::HandleLeaveSurface(int objectId) {
  if (core::Modules::statusGame != core::StatusGame::play || objectId != checkEnterExitCol) return;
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
  const platform::engine::Object& o = GetObject();
  platform::engine::Vector3 from{0, (pointCheckRay ? pointCheckRay : &o)->Position().y, 0};
  const int terrain = platform::engine::Layers::NameToLayer("ZOD-Terrain");
  for (int cast = 0; cast < 6; ++cast) {
    platform::physics::RaycastHit hit;
    if (!CastDown(o, from, hit) || !hit.object) return 0;
    const auto* info = hit.object->GetComponent<BarrierInformation>();
    if ((hit.object->Layer() == terrain && !info) || (info && info->neverDestroy)) return hit.point.y;
    from = {0, hit.point.y - 0.1f, 0};
  }
  return 0;
}
}  // namespace runner
