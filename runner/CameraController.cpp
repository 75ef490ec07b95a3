#include "runner/CameraController.h"

#include "core/Modules.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StateReport.h"
#include "platform/engine/Time.h"
#include "runner/HeroController.h"

#include <algorithm>
#include <cmath>

namespace runner {
namespace {

const CameraController* reportOwner = nullptr;  // the camera whose state the "camera" dump section shows

// Critically damped smoothing towards `target` that never overshoots it; `velocity` carries over
// between frames. `deltaTime` must be positive.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    velocity = 0;
  }
  return output;
}

platform::engine::Vector3 SmoothDampPoint(platform::engine::Vector3 current, platform::engine::Vector3 target, platform::engine::Vector3& velocity,
                                float smoothTime, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const platform::engine::Vector3 change = current - target;
  const platform::engine::Vector3 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * decay;
  platform::engine::Vector3 output = target + (change + temp) * decay;
  if (platform::engine::Vector3::Dot(target - current, output - target) > 0) {
    output = target;
    velocity = {};
  }
  return output;
}

// The shortest signed turn from `from` to `to`, in (-180, 180].
float DeltaAngle(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

// Angles are smoothed the short way round: 359 degrees and 1 degree are two degrees apart.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, deltaTime);
}

// A runner hides its model while the bonus scene is built; any other followed object never does.
bool HiddenForBonus(const platform::engine::Object& followed) {
  const HeroController* hero = followed.GetComponent<HeroController>();
  return hero && hero->hideMeshBonus;
}

}  // namespace

void CameraController::Register(platform::engine::ClassBuilder<CameraController>& b) {
  b.Method("CallStart", &CameraController::CallStart);
  b.Method("StartAllowFollow", &CameraController::StartAllowFollow);
  b.Method("CheckDoneAnimation", &CameraController::CheckDoneAnimation);
  b.Method("ResetPointAngle", &CameraController::ResetPointAngle);
  b.Method("ResetTimeFollow", &CameraController::ResetTimeFollow);
  b.Method("ResetDeltaPoint", &CameraController::ResetDeltaPoint);
  b.Method("SetObjectFollow", &CameraController::SetObjectFollow);
  b.ReportedField("timeFollow", &CameraController::timeFollow);
  b.Field("originTimeFollow", &CameraController::originTimeFollow);
  b.Field("originDeltaPoint", &CameraController::originDeltaPoint);
  b.Field("originPoint", &CameraController::originPoint);
  b.Field("originAngle", &CameraController::originAngle);
  b.Field("deltaPoint", &CameraController::deltaPoint);
  b.Field("deltaAngle", &CameraController::deltaAngle);
  b.Field("mesStartFollow", &CameraController::mesStartFollow);
  b.Field("velocityPoint", &CameraController::velocityPoint);
  b.Field("velocityRotate", &CameraController::velocityRotate);
  b.Ref("objectFollow", &CameraController::objectFollow);
  b.Field("heightBasic", &CameraController::heightBasic);
  b.Field("heightUnder", &CameraController::heightUnder);
  b.Field("numConver", &CameraController::numConver);
  b.Field("heightMaxAllow", &CameraController::heightMaxAllow);
  b.Field("allowFollow", &CameraController::allowFollow);
}

void CameraController::Start() {
  originTimeFollow = timeFollow;
  allowFollow = true;
  reportOwner = this;
  platform::engine::StateReport::SetSection("camera", [this] {
    platform::data::Json out = platform::engine::StateReport::Fields(*this);
    const platform::engine::Vector3 p = GetObject().Position();
    const platform::engine::Object* followed = Followed();
    out["position"] = platform::data::Json::array({p.x, p.y, p.z});
    out["objectFollow"] = followed ? followed->Name() : std::string();
    return out;
  });
}

void CameraController::OnDestroy() {
  if (reportOwner != this) return;
  platform::engine::StateReport::RemoveSection("camera");
  reportOwner = nullptr;
}

void CameraController::OnEnable() {
  CancelInvoke();
  Invoke(&CameraController::CheckDoneAnimation, 0.1f);
}

void CameraController::OnDisable() { CancelInvoke(); }

// ---- the start of a run ----

void CameraController::CallStart() {
  CancelInvoke();
  // The last run's runner goes with the game reset: nothing is followed until the run view is reached.
  mesStartFollow = false;
  objectFollow = nullptr;
  velocityPoint = velocityRotate = {};
  deltaPoint = deltaAngle = {};
  allowFollow = true;
  ResetPointAngle();
  timeFollow = originTimeFollow;
  Invoke(&CameraController::CheckDoneAnimation, 0.1f);
}

void CameraController::CheckDoneAnimation() {
  // The run view is the end of the move into "CameraMenuRun": the state is entered and its clip has
  // played out (a state without a clip counts as played at once). The clip's own cues (the start of
  // the run) must fire before the animator is switched off.
  auto* animator = GetComponent<platform::animation::Animator>();
  if (!animator || !animator->IsInState("CameraMenuRun") || animator->IsInTransition() ||
      animator->NormalizedTime() < 1.0f) {
    Invoke(&CameraController::CheckDoneAnimation, 0.1f);
    return;
  }
  objectFollow = core::Modules::mainCharacter;
  animator->SetEnabled(false);
  deltaPoint = originDeltaPoint = originPoint;
  deltaAngle = originAngle;
  mesStartFollow = true;
}

void CameraController::ResetPointAngle() {
  GetObject().SetLocalPosition(originPoint);
  GetObject().SetLocalEulerAngles(originAngle);
}

// ---- steering by other parts ----

void CameraController::UpdateDeltaPoint(platform::engine::Vector3 addMore) { deltaPoint += addMore; }

void CameraController::SetPointAngle(platform::engine::Vector3 newPoint, platform::engine::Vector3 newAngle, float timeStay,
                                     float newTimeFollow) {
  timeFollow = newTimeFollow;
  allowFollow = false;
  GetObject().SetLocalPosition(newPoint);
  GetObject().SetLocalEulerAngles(newAngle);
  CancelInvoke(&CameraController::StartAllowFollow);  // an earlier shot's end must not cut this one short
  Invoke(&CameraController::StartAllowFollow, timeStay);
}

// ---- following ----

platform::engine::Object* CameraController::Followed() {
  if (!objectFollow) return nullptr;
  if (objectFollow != followSeen) {  // newly pointed at an object: it is alive right now
    followSeen = objectFollow;
    followId = objectFollow->InstanceId();
  }
  if (GetObject().GetEngine().FindObjectById(followId) != objectFollow) {
    objectFollow = followSeen = nullptr;
    followId = 0;
  }
  return objectFollow;
}

float CameraController::HeightOffset(const platform::engine::Object& followed) const {
  const float dy = deltaPoint.y;
  // Flights, the balloon scene and the bonus road keep the plain offset; so does the open road, where
  // the hoverbike is allowed. Under a roof the camera sinks as the runner climbs, to stay below it.
  if (core::Modules::useJumper || core::Modules::useRocket || core::Modules::useCable) return dy;
  if (core::Modules::statusGame == core::StatusGame::flyScene || core::Modules::allowUseHoverbike) return dy;
  if (HiddenForBonus(followed) || numConver == 0) return dy;
  const float y = followed.Position().y;
  const float base = y < heightBasic ? heightUnder : heightBasic;
  if (y >= base + heightMaxAllow) return dy;
  return dy - (y - base) / numConver;
}

void CameraController::LateUpdate() {
  if (!mesStartFollow || !allowFollow) return;
  platform::engine::Object* followed = Followed();
  if (!followed) return;
  const float dt = platform::engine::Time::DeltaTime();
  if (dt <= 0) return;  // time stands still: so does the camera

  platform::engine::Object& camera = GetObject();
  const platform::engine::Vector3 offset{deltaPoint.x, HeightOffset(*followed), deltaPoint.z};
  const platform::engine::Vector3 target = followed->Position() + offset;
  camera.SetPosition(SmoothDampPoint(camera.Position(), target, velocityPoint, timeFollow, dt));

  const platform::engine::Vector3 goal = followed->EulerAngles() + deltaAngle;
  const platform::engine::Vector3 now = camera.EulerAngles();
  camera.SetEulerAngles({SmoothDampAngle(now.x, goal.x, velocityRotate.x, timeFollow, dt),
                         SmoothDampAngle(now.y, goal.y, velocityRotate.y, timeFollow, dt),
                         SmoothDampAngle(now.z, goal.z, velocityRotate.z, timeFollow, dt)});
}
}  // namespace runner
