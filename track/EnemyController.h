#pragma once
// The chaser behind the runner. It does not steer by itself: once per physics step it records the
// runner's position and motion state and replays them timeDelayFollow steps late, shifted by the
// offset taken at the restart, so it dodges and jumps where the runner did. Its distance has two
// levels driven by Modules::distanceEnemy: near (shown, at pointZNear) and far (hidden once it
// arrives at pointZFar), with a sound for each change. When the run is lost it plays a catch or a
// stun clip. On the menu page the same component plays the chaser's idle and run clips.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector3.h"
#include "runner/StatusHero.h"

#include <string>
#include <vector>

namespace platform::animation {
class Animation;
}  // namespace platform::animation
namespace runner {
class HeroController;
}  // namespace runner

namespace track {
class EnemyController : public platform::engine::Behaviour<EnemyController> {
 public:
  static constexpr const char* kClassName = "EnemyController";
  static void Register(platform::engine::ClassBuilder<EnemyController>& b);

  void Awake() override;
  void Start() override;        // the idle clip; the "enemy" dump section
  void FixedUpdate() override;  // records the runner and replays it timeDelayFollow steps late
  void Update() override;       // end-of-run clip, distance changes, smoothing, clip changes
  void OnDestroy() override;

  void ReStart(bool firstStart);           // a run (or its continuation) begins; firstStart: no run clip yet
  void SetNearFarPoint(bool newPointX);    // places the chaser at the distance of distanceEnemy (newPointX: at pointX)
  void ShowMesh();                         // shows the visible parts, except on the bonus road
  void HideMesh();                         // hides the visible parts (the direct children)
  float CallAniMenu(const std::string& aniClip, float speedAni);  // a menu clip; its play time, 0 without it
  void CallAniNew(const std::string& aniClip, runner::StatusHero typeAni, bool loopAni, float speedMore, float speedAdd,
                  float maxSpeed);         // maxSpeed -1: no cap
  void PlayAnimation();                    // the clip of mesRunAniNow (run, jump or fall)
  void ReturnRunBasic();                   // a finished clip gives way to the clip of the current state
  void MoveNearFarFollow();                // starts the change towards oldDistanceEnemy
  void RunMoveNearFarFollow();             // one frame of that change

  platform::animation::Animation* aniEnemy = nullptr;   // plays the clips below by name
  std::string aniRun = "Run", aniJump = "Jump", aniFall = "Fall", aniStan = "Stan", aniAttack = "Attack",
              aniIdleStart = "IdleStart";
  float numEditSpeed = 0.75f;              // base playback speed of the clips
  runner::StatusHero mesRunAniNow = runner::StatusHero::run;  // the motion state to show now
  runner::StatusHero mesRunAniOld = runner::StatusHero::run;  // the state last shown
  platform::engine::Vector3 detalPoint;              // runner minus chaser, taken at the restart
  int timeDelayFollow = 10;                // lag behind the runner, in physics steps
  bool playAudio = true;                   // the near and far sounds
  std::vector<platform::engine::Vector3> stepHero;   // recorded runner positions, oldest first
  std::vector<runner::StatusHero> aniHero;         // recorded runner states, same order
  int speedMoveNearFar = 15;               // speed of a distance change, as a multiple of speedGame
  float pointZNear = -6, pointZFar = -30;  // z at near and at far distance
  float pointX = 0;                        // x after a full restart
  int oldDistanceEnemy = 1;                // the distance level last acted on
  bool mesMoveNearFar = false;             // a change of distance is under way
  bool overGame = false;                   // the end-of-run clip has been started
  runner::HeroController* myHero = nullptr;        // the runner of Modules::mainCharacter
  platform::engine::Vector3 pointNewEnemy;           // target of the sideways and vertical smoothing
  float speedMove = 1.0f;                  // speed of the current distance change, m/s
  float pointFinalMove = 1.0f;             // z the current distance change ends at
  int sightCheckMove = 1;                  // +1 towards near (growing z), -1 towards far

 private:
  runner::HeroController* Hero();                  // myHero while its object still exists, else nullptr
  static bool Paused();                    // time stands still, or no run is under way

  runner::HeroController* heroSeen = nullptr;      // the myHero whose object is remembered below
  platform::engine::Object* heroObject = nullptr;    // its object, compared with the engine's lookup by id
  int heroObjectId = 0;                    // 0: none
};
}  // namespace track
