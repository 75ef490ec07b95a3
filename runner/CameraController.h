#pragma once
// The follow camera. This holds its run-view placement and its restart for a new run; following
// the runner builds on these.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector3.h"

class CameraController : public engine::Behaviour<CameraController> {
 public:
  static constexpr const char* kClassName = "CameraController";
  static void Register(engine::ClassBuilder<CameraController>& b);

  void Start() override;

  void CallStart();        // a new run: back to the start, following not begun
  void ResetPointAngle();  // the run-view placement
  void StartAllowFollow() { allowFollow = true; }

  float timeFollow = 0.25f;
  float originTimeFollow = 0.25f;
  engine::Vector3 originDeltaPoint;
  engine::Vector3 originPoint{0, 7, -10};
  engine::Vector3 originAngle{15, 0, 0};
  engine::Vector3 deltaPoint;
  engine::Vector3 deltaAngle;
  bool mesStartFollow = false;
  engine::Vector3 velocityPoint, velocityRotate;
  engine::Object* objectFollow = nullptr;
  float heightBasic = -1.0f;
  float heightUnder = -20.7f;
  float numConver = 2.5f;
  float heightMaxAllow = 15.0f;
  bool allowFollow = true;
};
