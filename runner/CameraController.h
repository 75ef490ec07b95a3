#pragma once
// The follow camera. Once the camera's animator has brought it from the menu view to the run view
// ("CameraMenuRun"), it keeps the camera at an offset from a followed object (normally the runner)
// and smooths position and angles towards it every frame, critically damped over timeFollow. Under a
// roof it lowers its height offset as the runner climbs. Other parts steer it through timeFollow,
// objectFollow and deltaPoint, or park it at a fixed shot for a while (SetPointAngle).

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector3.h"

namespace runner {
class CameraController : public platform::engine::Behaviour<CameraController> {
 public:
  static constexpr const char* kClassName = "CameraController";
  static void Register(platform::engine::ClassBuilder<CameraController>& b);

  void Start() override;
  void OnEnable() override;     // waits for the run view again
  void OnDisable() override;
  void LateUpdate() override;   // follows, after the runner's own per-frame moves
  void OnDestroy() override;

  void CallStart();                                  // a new run: the run view, following waits for the animator
  void UpdateDeltaPoint(platform::engine::Vector3 addMore);    // adds to the position offset (the balloon raises it)
  void SetPointAngle(platform::engine::Vector3 newPoint, platform::engine::Vector3 newAngle, float timeStay,
                     float newTimeFollow);           // a fixed shot for timeStay s, then following with newTimeFollow
  void StartAllowFollow() { allowFollow = true; }
  void CheckDoneAnimation();                         // begins following once the run view is reached
  void ResetPointAngle();                            // the run-view placement (local, like fixed shots)
  void ResetTimeFollow() { timeFollow = originTimeFollow; }
  void ResetDeltaPoint() { deltaPoint = originDeltaPoint; }
  void SetObjectFollow(platform::engine::Object* newObject) { objectFollow = newObject; }

  float timeFollow = 0.25f;                // smoothing time in seconds (smaller = tighter)
  float originTimeFollow = 0.25f;          // the normal smoothing time, taken from timeFollow at start
  platform::engine::Vector3 originDeltaPoint;        // the normal position offset (originPoint once following)
  platform::engine::Vector3 originPoint{0, 7, -10};  // the run-view position; also the offset from the followed object
  platform::engine::Vector3 originAngle{15, 0, 0};   // the run-view Euler angles in degrees; also the angle offset
  platform::engine::Vector3 deltaPoint;              // current position offset from the followed object
  platform::engine::Vector3 deltaAngle;              // current angle offset, added to the followed object's angles
  bool mesStartFollow = false;             // following has begun
  platform::engine::Vector3 velocityPoint;           // smoothing velocity of the position, kept between frames
  platform::engine::Vector3 velocityRotate;          // smoothing velocities of the angles
  platform::engine::Object* objectFollow = nullptr;  // the followed object
  float heightBasic = -1.0f;               // ground level of the normal track for the roof rule
  float heightUnder = -20.7f;              // ground level when the followed object is below heightBasic
  float numConver = 2.5f;                  // divisor of the roof rule
  float heightMaxAllow = 15.0f;            // height above the ground up to which the roof rule applies
  bool allowFollow = true;                 // false while a fixed shot holds

 private:
  platform::engine::Object* Followed();              // objectFollow while it still exists, else nullptr
  float HeightOffset(const platform::engine::Object& followed) const;  // deltaPoint.y, lowered under a roof

  platform::engine::Object* followSeen = nullptr;    // the objectFollow whose id is remembered below
  int followId = 0;                        // 0: none
};
}  // namespace runner
