#include "track/EnemyController.h"

#include "core/Modules.h"
#include "platform/animation/Animation.h"
#include "runner/HeroController.h"

#include <algorithm>

void EnemyController::Register(engine::ClassBuilder<EnemyController>& b) {
  b.Method("SetNearFarPoint", &EnemyController::SetNearFarPoint);
  b.Field("aniRun", &EnemyController::aniRun);
  b.Field("aniJump", &EnemyController::aniJump);
  b.Field("aniFall", &EnemyController::aniFall);
  b.Field("aniStan", &EnemyController::aniStan);
  b.Field("aniAttack", &EnemyController::aniAttack);
  b.Field("aniIdleStart", &EnemyController::aniIdleStart);
  b.Field("numEditSpeed", &EnemyController::numEditSpeed);
  b.Field("mesRunAniNow", &EnemyController::mesRunAniNow);
  b.Field("timeDelayFollow", &EnemyController::timeDelayFollow);
  b.Field("playAudio", &EnemyController::playAudio);
  b.Field("speedMoveNearFar", &EnemyController::speedMoveNearFar);
  b.Field("pointZNear", &EnemyController::pointZNear);
  b.Field("pointZFar", &EnemyController::pointZFar);
  b.Field("pointX", &EnemyController::pointX);
  b.Field("oldDistanceEnemy", &EnemyController::oldDistanceEnemy);
  b.Field("overGame", &EnemyController::overGame);
  b.Ref("aniEnemy", &EnemyController::aniEnemy);
}

void EnemyController::Awake() {
  if (!aniEnemy) aniEnemy = GetComponentInChildren<engine::Animation>(true);
}

void EnemyController::SetNearFarPoint(bool newPointX) {
  engine::Object& o = GetObject();
  engine::Vector3 p = o.Position();
  if (newPointX) p.x = pointX;
  p.z = Modules::distanceEnemy >= 2 ? pointZFar : pointZNear;
  o.SetPosition(p);
  oldDistanceEnemy = Modules::distanceEnemy;
  mesMoveNearFar = false;
}

void EnemyController::StartRun(HeroController* hero) {
  overGame = false;
  stepHero.clear();
  aniHero.clear();
  SetNearFarPoint(true);
  myHero = hero;
  if (hero) detalPoint = hero->GetObject().Position() - GetObject().Position();
  float speed = numEditSpeed + Modules::moreSpeedAni;
  speed = std::min(speed, Modules::maxSpeedAni);
  PlayClip(aniRun, speed, true);
}

float EnemyController::PlayClip(const std::string& clip, float speed, bool loop) {
  if (!aniEnemy || !aniEnemy->State(clip)) return 0;
  auto* state = aniEnemy->State(clip);
  state->speed = speed;
  state->wrapMode = loop ? engine::WrapMode::Loop : engine::WrapMode::Once;
  state->Rewind();
  aniEnemy->Play(clip);
  return aniEnemy->ClipLength(clip);
}
