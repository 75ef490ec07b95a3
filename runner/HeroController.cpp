#include "runner/HeroController.h"

#include "core/Modules.h"
#include "platform/animation/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"

void HeroController::Register(engine::ClassBuilder<HeroController>& b) {
  b.Method("ReStart", &HeroController::ReStart);
  b.Method("SetupShowMenu", &HeroController::SetupShowMenu);
  b.Field("idHero", &HeroController::idHero);
  b.Field("codeBody", &HeroController::codeBody);
  b.Field("costHero", &HeroController::costHero);
  b.Field("noteHero", &HeroController::noteHero);
  b.Field("aniActionMenu", &HeroController::aniActionMenu);
  b.Field("aniOhNoMenu", &HeroController::aniOhNoMenu);
  b.Field("statusHero", &HeroController::statusHero);
  b.Field("numberLaneOld", &HeroController::numberLaneOld);
  b.Field("numberLaneNew", &HeroController::numberLaneNew);
  b.Field("mesStartMove", &HeroController::mesStartMove);
  b.Field("doneMoveLeftRight", &HeroController::doneMoveLeftRight);
  b.Field("stopMoveLeftRight", &HeroController::stopMoveLeftRight);
  b.Field("mesStartJump", &HeroController::mesStartJump);
  b.Field("doneJumpHero", &HeroController::doneJumpHero);
  b.Field("checkFalling", &HeroController::checkFalling);
  b.Field("isDown", &HeroController::isDown);
  b.Field("mesStartBack", &HeroController::mesStartBack);
  b.Field("doneBackHero", &HeroController::doneBackHero);
  b.Field("addMoreMove", &HeroController::addMoreMove);
  b.Field("onlyShowMenu", &HeroController::onlyShowMenu);
  b.RefList("listObjectHide", &HeroController::listObjectHide);
  b.Ref("pointShowHero", &HeroController::pointShowHero);
  b.Ref("pointCheckRay", &HeroController::pointCheckRay);
  b.Ref("myCollider", &HeroController::myCollider);
  b.Ref("aniHero", &HeroController::aniHero);
  b.Ref("mySkis", &HeroController::mySkis);
}

void HeroController::Awake() {
  if (!aniHero) aniHero = GetComponentInChildren<engine::Animation>(true);
}

void HeroController::SetupShowMenu(int indexValue) {
  onlyShowMenu = indexValue;
  // A preview on a menu page takes no part in physics.
  if (indexValue > 0) {
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetEnabled(false);
    if (myCollider) {
      if (auto* box = myCollider->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    }
  } else {
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetEnabled(true);
    if (myCollider) {
      if (auto* box = myCollider->GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
    }
  }
}

void HeroController::ReStart() {
  statusHero = StatusHero::run;
  mesStartMove = mesStartJump = mesStartBack = false;
  doneMoveLeftRight = doneJumpHero = doneBackHero = true;
  stopMoveLeftRight = checkFalling = isDown = false;
  addMoreMove = 0;
  const float x = GetObject().Position().x;
  numberLaneOld = numberLaneNew = x < -2.5f ? -1 : (x > 2.5f ? 1 : 0);
}

float HeroController::GetGroundNear() const {
  const engine::Vector3 from = (pointCheckRay ? pointCheckRay : &GetObject())->Position() + engine::Vector3{0, 1, 0};
  engine::RaycastHit hit;
  auto& physics = GetObject().GetEngine().GetSystem<engine::PhysicsWorld>();
  if (physics.Raycast(from, {0, -1, 0}, 200.0f, engine::Layers::Mask("ZOD-Terrain"), &hit)) return hit.point.y;
  return Modules::pointHeroTerrain;
}

float HeroController::PlayClip(const std::string& clip, float speed, bool loop) {
  if (!aniHero || !aniHero->State(clip)) return 0;
  auto* state = aniHero->State(clip);
  state->speed = speed;
  state->wrapMode = loop ? engine::WrapMode::Loop : engine::WrapMode::Once;
  state->Rewind();
  aniHero->Play(clip);
  return aniHero->ClipLength(clip);
}
