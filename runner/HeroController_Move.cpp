// Lane changes, the one-swipe buffer and the bounce back to the lane the runner came from.

#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "runner/HeroController.h"

namespace runner {
// Both swipe directions share MoveSide. checkMoreMove says whether a swipe that comes too early is
// kept for later or lost.
void HeroController::MoveLeft(bool checkMoreMove) { MoveSide(true, checkMoreMove); }

void HeroController::MoveRight(bool checkMoreMove) { MoveSide(false, checkMoreMove); }

// A swipe made while a lane change or a bounce is still running is not carried out. With
// checkMoreMove it is stored in addMoreMove (1 left, 2 right), replacing what was stored before,
// and AutoControlLast plays it once the lane is reached.
void HeroController::MoveSide(bool left, bool checkMoreMove) {
  if (core::Modules::statusGame != core::StatusGame::play) return;
  if (!doneBackHero || !doneMoveLeftRight) {
    if (checkMoreMove) addMoreMove = left ? 1 : 2;
    return;
  }
  // From an outer lane the swipe goes on towards the side wall, whose contact throws the runner back;
  // the guide and the rides that must not leave the road refuse it.
  const bool outerLane = left ? numberLaneOld < 0 : numberLaneOld >= 1;
  if (outerLane && (core::Modules::gameGuide == "YES" || core::Modules::useBonus || FlightInUse())) return;
  if (left) PlayGuide(0, meta::AllLanguages::playSwipeRight, 180, false);
  else PlayGuide(1, meta::AllLanguages::playSwipeUp, 270, false);
  core::Modules::PlayAudioClipFree(core::Modules::audioSwipeMove, false);
  MoveHero(left);
  // During an ordinary jump the jump clip stays on.
  if ((doneJumpHero || FlightInUse()) && !checkFalling) SideClip(left);
}

// The clip is chosen by what the runner is doing now, so a magnet or a ride keeps its own look
// during the side step. A typeAniRun that is not one of the run types, a side step already showing
// included, reaches the default and leaves the current clip alone.
void HeroController::SideClip(bool left) {
  constexpr float kFactor = 0.75f;
  const auto play = [&](const std::string& clip, TypeAniRun type) { CallAniNew(clip, type, false, kFactor, 0, -1); };
  // The cable rides have a list of clips for each side where the others have a single one, hence
  // the second helper.
  const auto playList = [&](const std::vector<std::string>& clips, TypeAniRun type) {
    CallAniNewRandom(clips, type, false, kFactor, 0, -1);
  };
  switch (typeAniRun) {
    case TypeAniRun::runNormal:
      return left ? play(aniLeftNormal, TypeAniRun::moveNormalLeft) : play(aniRightNormal, TypeAniRun::moveNormalRight);
    case TypeAniRun::runMagnet:
      return left ? play(aniLeftMagnet, TypeAniRun::moveMagnetLeft) : play(aniRightMagnet, TypeAniRun::moveMagnetRight);
    case TypeAniRun::runSkis:
      return left ? play(aniLeftSkis, TypeAniRun::moveSkisLeft) : play(aniRightSkis, TypeAniRun::moveSkisRight);
    case TypeAniRun::runSkisMagnet:
      return left ? play(aniLeftSkisMagnet, TypeAniRun::moveSkisMagnetLeft)
                  : play(aniRightSkisMagnet, TypeAniRun::moveSkisMagnetRight);
    case TypeAniRun::runRocket:
      return left ? play(aniLeftRocket, TypeAniRun::moveRocketLeft) : play(aniRightRocket, TypeAniRun::moveRocketRight);
    case TypeAniRun::runRocketMagnet:
      return left ? play(aniLeftRocketMagnet, TypeAniRun::moveRocketMagnetLeft)
                  : play(aniRightRocketMagnet, TypeAniRun::moveRocketMagnetRight);
    case TypeAniRun::runCable:
      return left ? playList(aniLeftCable, TypeAniRun::moveCableLeft) : playList(aniRightCable, TypeAniRun::moveCableRight);
    case TypeAniRun::runCableMagnet:
      return left ? playList(aniLeftCableMagnet, TypeAniRun::moveCableMagnetLeft)
                  : playList(aniRightCableMagnet, TypeAniRun::moveCableMagnetRight);
    default:
      return;
  }
}

// Only sets up the lane change; RunMoveHero then moves the runner step by step. While a wall is
// ridden (handleJumpSkisWall 1 for the left one, 2 for the right) a swipe towards that wall is
// dropped, with the target lane set back to the current one.
void HeroController::MoveHero(bool moveLeft) {
  if (handleJumpSkisWall != 0) {
    numberLaneNew = numberLaneOld;
    if ((moveLeft && handleJumpSkisWall == 1) || (!moveLeft && handleJumpSkisWall == 2)) return;  // into the wall ridden
  }
  ResetDown(false, false);
  speedMove = numSpeedAct * speedMoveLeftRight;
  ResetCameraFollow();
  // The point a bounce returns to. It is the centre of the lane being left, not the runner's
  // present x, so BackHero brings the runner back onto a lane even if the move began off centre.
  oldPointBefore = {moveLeftRight * static_cast<float>(numberLaneOld), GetObject().Position().y, 0};
  doneMoveLeftRight = false;
  numberLaneNew = numberLaneOld + (moveLeft ? -1 : 1);
  // The direction of travel, -1 for left and 1 for right. RunMoveHero multiplies by it so that one
  // test detects arrival from either side.
  sightCheckMove = numberLaneNew < numberLaneOld ? -1 : 1;
  stopMoveLeftRight = false;
  mesStartMove = true;
  mesStartBack = false;  // a lane change and a bounce back exclude each other
  // The stored swipe is used up here. Left in place, it would be played again by AutoControlLast
  // at the end of this very move.
  addMoreMove = 0;
}

void HeroController::RunMoveHero() {
  if (core::Modules::statusGame == core::StatusGame::flyScene || core::Modules::statusGame == core::StatusGame::bonusEffect) mesStartMove = false;
  if (stopMoveLeftRight || !mesStartMove) return;
  platform::engine::Object& o = GetObject();
  const platform::engine::Vector3 p = o.Position();
  // The height is taken from the present position, so a jump or fall goes on undisturbed during
  // the side step.
  const platform::engine::Vector3 target{moveLeftRight * static_cast<float>(numberLaneNew), p.y, 0};
  const platform::engine::Vector3 next = platform::engine::Vector3::MoveTowards(p, target, speedMove * platform::engine::Time::DeltaTime());
  o.SetPosition(next);
  // The distance left, signed by direction, is positive until arrival. With moveLeftRight 5 and a
  // move to lane -1, x = -4 gives (-5 + 4) * -1 = 1 and the move goes on; x = -5 gives 0 and ends
  // it.
  if ((target.x - next.x) * static_cast<float>(sightCheckMove) <= 0) SetDoneMoveLeftRight();
}

// Makes the new lane the current one and puts the runner exactly on its centre. AutoControlLast
// has to come last: MoveSide refuses swipes until doneMoveLeftRight is true, and the outer lane
// test reads numberLaneOld.
void HeroController::SetDoneMoveLeftRight() {
  handleJumpSkisWall = 0;
  RemoveSpeedSlow();
  mesStartMove = false;
  doneMoveLeftRight = true;
  platform::engine::Object& o = GetObject();
  const platform::engine::Vector3 snapped{moveLeftRight * static_cast<float>(numberLaneNew), o.Position().y, 0};
  o.SetPosition(snapped);
  numberLaneOld = numberLaneNew;
  oldPointBefore = snapped;
  SetFallingAfterAction(true, true);
  AutoControlLast();
}

// Plays the swipe stored during the last move: 1 left, 2 right, 3 up, 4 down. Outside play it is
// left stored.
void HeroController::AutoControlLast() {
  if (core::Modules::statusGame != core::StatusGame::play) return;
  const int buffered = addMoreMove;
  switch (buffered) {
    // A buffered sideways swipe never takes the runner past an outer lane: on one it is dropped.
    case 1:
      if (numberLaneOld <= -1) addMoreMove = 0;
      else MoveLeft(true);
      break;
    case 2:
      if (numberLaneOld >= 1) addMoreMove = 0;
      else MoveRight(true);
      break;
    case 3:
      MoveUp(true);
      break;
    case 4:
      MoveDown(true);
      break;
    default:
      break;
  }
}

// ---- bounce back ----

void HeroController::BackHero(float timeMore) {
  RemoveForceHero(true);
  // The interrupted lane change is given up, so the lane numbers again agree with the place the
  // runner returns to.
  numberLaneNew = numberLaneOld;
  speedBack = numSpeedAct * speedMoveBack * timeMore;
  // Same sign rule as sightCheckMove: a runner to the right of the return point has to travel
  // left, so -1.
  sightCheckBack = GetObject().Position().x > oldPointBefore.x ? -1 : 1;
  doneBackHero = false;
  if (platform::physics::Rigidbody* body = Body()) {
    body->SetIsKinematic(false);
    body->SetUseGravity(false);
    body->SetInterpolate(true);
  }
  mesStartBack = true;
  mesStartMove = false;
}

// A bounce under way is not started again, so several contacts during one return do not restart
// it. The lane change is marked as done and stopped, yet MoveSide still refuses swipes because
// doneBackHero stays false until the return ends.
void HeroController::HandleBackHero(float timeMore) {
  if (!doneBackHero) return;
  BackHero(timeMore);
  doneMoveLeftRight = true;
  stopMoveLeftRight = true;
}

void HeroController::RunBackHero() {
  if (core::Modules::statusGame == core::StatusGame::flyScene) {
    mesStartBack = false;
    return;
  }
  if (!mesStartBack) return;
  platform::engine::Object& o = GetObject();
  // Thrown back into an obstacle that was beside the runner: the board saves it, or it crashes. The
  // middle of the runner's volume is what must be inside: its feet rest on the top of what it stands on.
  const platform::engine::Vector3 middle = (myCollider ? myCollider : &o)->Position();
  for (platform::physics::Collider* c : listCollCheck) {
    if (!c || !c->InWorld() || !c->Bounds().Contains(middle)) continue;  // a cleared obstacle is gone
    if (core::Modules::useSkis) {
      RebornSkis();
    } else {
      ColliderWithBarrier(TypeFalling::backScene);  // thrown into the scenery
      mesStartBack = false;
    }
    // One obstacle is enough. This leaves only the loop: the step towards the return point below
    // is still taken in this call.
    break;
  }
  const platform::engine::Vector3 p = o.Position();
  const platform::engine::Vector3 target{oldPointBefore.x, p.y, 0};
  const platform::engine::Vector3 next = platform::engine::Vector3::MoveTowards(p, target, speedBack * platform::engine::Time::DeltaTime());
  o.SetPosition(next);
  if ((target.x - next.x) * static_cast<float>(sightCheckBack) <= 0) SetDoneBackHero();
}

// The flags are released before the early return, since a flight or cut scene must also leave
// doneBackHero true, or MoveSide and HandleBackHero would go on refusing. Position, body, clip and
// force are restored only when the runner is back on an ordinary run.
void HeroController::SetDoneBackHero() {
  RemoveSpeedSlow();
  mesStartBack = false;
  handleJumpSkisWall = 0;
  doneBackHero = true;
  if (core::Modules::statusGame == core::StatusGame::flyScene || core::Modules::statusGame == core::StatusGame::bonusEffect || FlightInUse()) return;
  platform::engine::Object& o = GetObject();
  o.SetPosition({oldPointBefore.x, o.Position().y, 0});
  SetRigibodyNormal();
  if (core::Modules::statusGame == core::StatusGame::play && typeAniRun == TypeAniRun::runNormal) {
    // The draw gives 0 or 1, so each glance to the side is equally likely. Only the plain run
    // shows it; a magnet or ride keeps its own clip.
    if (platform::engine::Random::RangeInt(0, 2) == 1) CallAniNew(aniSideRight, TypeAniRun::seeSideRight, false, 1.0f, 0, -1);
    else CallAniNew(aniSideLeft, TypeAniRun::seeSideLeft, false, 1.0f, 0, -1);
  }
  AddForceHero(7);
}
}  // namespace runner
