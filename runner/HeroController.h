#pragma once
// The player's runner. This holds its identity, its menu preview mode, its restart and the ground
// height under it; the lane, jump and roll model builds on these.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector3.h"
#include "runner/StatusHero.h"

#include <string>
#include <vector>

namespace engine {
class Animation;
}

class HeroController : public engine::Behaviour<HeroController> {
 public:
  static constexpr const char* kClassName = "HeroController";
  static void Register(engine::ClassBuilder<HeroController>& b);

  void Awake() override;

  void SetupShowMenu(int indexValue);  // > 0: a menu preview without physics; > 1: without its ground shadow
  void ReStart();                      // back into the running state
  float GetGroundNear() const;         // height of the ground under the runner
  engine::Vector3 GetOldPoint() const { return oldPointBefore; }  // the lane position last left
  float PlayClip(const std::string& clip, float speed, bool loop);  // the clip's length, 0 when it has none

  // Identity (the shop's catalogue)
  std::string idHero = "001";
  std::string codeBody = "N01";
  int costHero = 10000;
  int noteHero = 0;
  std::vector<engine::Object*> listObjectHide;  // hidden at the start of a run
  engine::Object* pointShowHero = nullptr;      // where the runner stands in a run
  engine::Object* pointCheckRay = nullptr;      // the rays to the ground start here
  engine::Object* myCollider = nullptr;
  engine::Animation* aniHero = nullptr;
  engine::Object* mySkis = nullptr;             // the board template in use
  std::string aniActionMenu = "ActionMenu";     // the menu clip
  std::string aniOhNoMenu = "OhNoMenu";         // the start-of-run clip

  // Motion state
  StatusHero statusHero = StatusHero::run;
  int numberLaneOld = 0, numberLaneNew = 0;
  bool mesStartMove = false, doneMoveLeftRight = true, stopMoveLeftRight = false;
  bool mesStartJump = false, doneJumpHero = true, checkFalling = false;
  bool isDown = false, mesStartBack = false, doneBackHero = true;
  int addMoreMove = 0;
  engine::Vector3 oldPointBefore;  // the lane position the runner left (a bounce back returns there)
  int onlyShowMenu = 0;
};
