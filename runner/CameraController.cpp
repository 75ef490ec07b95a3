#include "runner/CameraController.h"

#include "core/Modules.h"

void CameraController::Register(engine::ClassBuilder<CameraController>& b) {
  b.Method("CallStart", &CameraController::CallStart);
  b.Method("ResetPointAngle", &CameraController::ResetPointAngle);
  b.Method("StartAllowFollow", &CameraController::StartAllowFollow);
  b.Field("timeFollow", &CameraController::timeFollow);
  b.Field("originTimeFollow", &CameraController::originTimeFollow);
  b.Field("originPoint", &CameraController::originPoint);
  b.Field("originAngle", &CameraController::originAngle);
  b.Field("deltaPoint", &CameraController::deltaPoint);
  b.Field("deltaAngle", &CameraController::deltaAngle);
  b.Field("mesStartFollow", &CameraController::mesStartFollow);
  b.Field("heightBasic", &CameraController::heightBasic);
  b.Field("heightUnder", &CameraController::heightUnder);
  b.Field("numConver", &CameraController::numConver);
  b.Field("heightMaxAllow", &CameraController::heightMaxAllow);
  b.Field("allowFollow", &CameraController::allowFollow);
  b.Ref("objectFollow", &CameraController::objectFollow);
}

void CameraController::Start() { originTimeFollow = timeFollow; }

void CameraController::CallStart() {
  mesStartFollow = false;
  allowFollow = true;
  timeFollow = originTimeFollow;
  velocityPoint = velocityRotate = {};
  deltaPoint = originPoint;
  deltaAngle = originAngle;
  objectFollow = Modules::mainCharacter;
  ResetPointAngle();
}

void CameraController::ResetPointAngle() {
  GetObject().SetLocalPosition(originPoint);
  GetObject().SetLocalEulerAngles(originAngle);
}
