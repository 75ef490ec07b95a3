#pragma once
// The chaser behind the runner. This holds its places (near and far), its clips, its restart for a
// run and its game-over flag; replaying the runner's path builds on these.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector3.h"
#include "runner/StatusHero.h"

#include <string>
#include <vector>

namespace engine {
class Animation;
}
class HeroController;

class EnemyController : public engine::Behaviour<EnemyController> {
 public:
  static constexpr const char* kClassName = "EnemyController";
  static void Register(engine::ClassBuilder<EnemyController>& b);

  void Awake() override;

  void SetNearFarPoint(bool newPointX);   // places the chaser at the distance of distanceEnemy
  void StartRun(HeroController* hero);    // a run begins: empty records, near, run clip from its start
  float PlayClip(const std::string& clip, float speed, bool loop);

  engine::Animation* aniEnemy = nullptr;
  std::string aniRun = "Run", aniJump = "Jump", aniFall = "Fall", aniStan = "Stan", aniAttack = "Attack",
              aniIdleStart = "IdleStart";
  float numEditSpeed = 0.75f;
  StatusHero mesRunAniNow = StatusHero::run, mesRunAniOld = StatusHero::run;
  engine::Vector3 detalPoint;
  int timeDelayFollow = 10;
  bool playAudio = true;
  std::vector<engine::Vector3> stepHero;
  std::vector<StatusHero> aniHero;
  int speedMoveNearFar = 15;
  float pointZNear = -6, pointZFar = -30;
  float pointX = 0;
  int oldDistanceEnemy = 1;
  bool mesMoveNearFar = false;
  bool overGame = false;
  HeroController* myHero = nullptr;
};
