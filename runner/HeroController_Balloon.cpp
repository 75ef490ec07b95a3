// The balloon ride: the take-off, the kinematic rise to balloonHeight where a different scene is
// ordered below, the hover, the free fall still hanging on the balloon, and the landing that leaves
// the balloon on the road to be carried away and destroyed. The track stands still all the while
// (statusGame flyScene), and so do the power-up timers that count only in play.

#include "core/Modules.h"
#include "platform/animation/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"
#include "runner/CameraController.h"
#include "runner/HeroController.h"
#include "runner/HighItemsController.h"
#include "track/ChangeHeightFog.h"
#include "track/TerrainController.h"

#include <algorithm>

namespace runner {
namespace {

constexpr float kPitchDownPerSecond = 70.0f;  // the camera levels out as the runner rises
constexpr float kBalloonStaysSeconds = 3.0f;  // the landed balloon rides the road this long

// The fog that thickens with height sits on the camera; it runs only during the ride.
track::ChangeHeightFog* HeightFog(CameraController* camera) {
  return camera ? camera->GetComponent<track::ChangeHeightFog>() : nullptr;
}

}  // namespace

void HeroController::RunBalloonItem(float pointXItems) {
  SetLaneFollowItem(pointXItems);
  RemoveEffectItemFly();
  ResetStatus();
  core::Modules::distanceEnemy = 2;
  core::Modules::statusGame = core::StatusGame::flyScene;
  SetAniAddBalloon();
  if (CameraController* c = Camera()) c->UpdateDeltaPoint({0, 3, 0});
  if (core::Modules::poolOthers) {
    if (auto* trail = core::Modules::poolOthers->GetComponent<HighItemsController>()) trail->ResetAllItems();
  }
}

void HeroController::SetAniAddBalloon() {
  RemoveProgress(core::TypeItems::jetpack);
  RemoveProgress(core::TypeItems::hoverbike);
  HideSkisModel();
  if (core::Modules::useCable) {
    core::Modules::useCable = false;
    core::Modules::RemoveModelUseItem(&GetObject(), "Cable");
  }
  if (core::Modules::useRocket) {
    core::Modules::useRocket = false;
    core::Modules::RemoveModelUseItem(&GetObject(), "Rocket");
  }
  core::Modules::useJumper = false;
  SetAniAfterFall();
  PlayClipOrSkip(aniMoveUp, TypeAniRun::balloonUp, false, -1);
}

void HeroController::FlyBalloon() {
  checkFalling = false;
  ResetCameraFollow();
  speedFlying = numSpeedAct * speedBalloonFly;
  if (platform::physics::Rigidbody* body = Body()) {
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    body->SetInterpolate(false);
  }
  mesFlyBalloon = true;
  if (track::ChangeHeightFog* fog = HeightFog(Camera())) fog->SetEnabled(true);
  runTimeFlying = 0;
}

void HeroController::RunFlyBalloon() {
  if (!mesFlyBalloon) return;
  platform::engine::Object& o = GetObject();
  const platform::engine::Vector3 p = o.Position();
  const float dt = platform::engine::Time::DeltaTime();
  const platform::engine::Vector3 next = platform::engine::Vector3::MoveTowards(p, {p.x, balloonHeight, 0}, speedFlying * dt);
  o.SetPosition(next);
  if (next.y < balloonHeight) {
    if (CameraController* c = Camera()) {
      platform::engine::Object& view = c->GetObject();
      platform::engine::Vector3 angles = view.LocalEulerAngles();
      if (angles.x > 180) angles.x -= 360;  // read as a signed pitch
      angles.x = std::max(0.0f, angles.x - kPitchDownPerSecond * dt);
      view.SetLocalEulerAngles(angles);
    }
    return;
  }
  if (!isFlying) {
    isFlying = true;
    if (auto* track = o.GetEngine().FindComponentOfType<track::TerrainController>()) track->SetNewScene(-1);
  }
  runTimeFlying += dt;
  if (runTimeFlying >= timeFlying) SetFallBalloon();
}

void HeroController::SetFallBalloon() {
  RemoveSpeedSlow();
  checkFalling = true;
  isFlying = false;
  mesFlyBalloon = false;
  SetRigibodyNormal();
  if (CameraController* c = Camera()) c->ResetDeltaPoint();
}

void HeroController::LandBalloon(platform::engine::Object* landedOn) {
  if (!checkFalling || mesAniRunNow != TypeAniRun::balloonDriver) return;
  HandleOnTerrain();
  PlayClipOrSkip(aniMoveDown, TypeAniRun::balloonDown, false, -1);
  if (myHotAirBalloon && GetObject().GetEngine().FindObjectById(myHotAirBalloonId) == myHotAirBalloon) {
    myHotAirBalloon->SetParent(landedOn, true);  // carried away with the road
    Invoke(&HeroController::DestroyBalloon, kBalloonStaysSeconds);
  }
  if (track::ChangeHeightFog* fog = HeightFog(Camera())) {
    fog->ResetValue();
    fog->SetEnabled(false);
  }
}

void HeroController::DestroyBalloon() {
  platform::engine::Engine& e = GetObject().GetEngine();
  // What it landed on may have gone (a scene change), and the balloon with it.
  if (myHotAirBalloon && e.FindObjectById(myHotAirBalloonId) == myHotAirBalloon) e.Destroy(myHotAirBalloon);
  myHotAirBalloon = nullptr;
  myHotAirBalloonId = 0;
}

void HeroController::PlayClipOrSkip(const std::string& clip, TypeAniRun type, bool loop, float maxSpeed) {
  if (aniHero && !clip.empty() && aniHero->State(clip)) {
    CallAniNew(clip, type, loop, 1.0f, 0, maxSpeed);
    return;
  }
  // Without the clip the step it stands for is over at once, so that what waits for its end goes on.
  if (aniHero) aniHero->Stop();
  nameAniNow.clear();
  mesAniRunNow = type;
}
}  // namespace runner
