// The runner across the lanes: lane changes and their timing, the one-swipe buffer, the outer lanes
// and the walls beyond them, the bounce back, the world's bounds, the restart, the menu preview and
// what scripts and the dump see.

#include "tests/runner/HeroControllerTests.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace runner::test {
namespace {

using platform::engine::Vector3;

// One change between neighbouring lanes. Lanes are numbered -1, 0 and 1 from left to right and lie
// at x = 5 times their number.
struct LaneCase {
  int from;
  bool left;
  int to;
  TypeAniRun sideClip;
};

class LaneChange : public HeroScene, public ::testing::WithParamInterface<LaneCase> {};

// Follows one change from the swipe to the arrival. oldPointBefore holds the lane left while the
// move is under way and takes the new lane when it ends, which gives a bounce back its place to
// return to.
TEST_P(LaneChange, TakesUnderAFifthOfASecondAndEndsExactlyOnTheLane) {
  const LaneCase c = GetParam();
  GoToLane(c.from);
  c.left ? hero->MoveLeft(true) : hero->MoveRight(true);
  EXPECT_TRUE(hero->mesStartMove);
  EXPECT_EQ(hero->mesAniRunNow, c.sideClip);
  EXPECT_EQ(hero->oldPointBefore.x, 5.0f * static_cast<float>(c.from)) << "the lane left is remembered";
  const int frames = TickUntil([&] { return hero->doneMoveLeftRight; });
  ASSERT_GT(frames, 0);
  const float seconds = static_cast<float>(frames) * kStep;
  // The upper and lower limits both matter, since a change that is too quick would be as wrong as
  // one that is too slow.
  EXPECT_GE(seconds, 0.15f);
  EXPECT_LE(seconds, 0.2f);
  EXPECT_EQ(hero->numberLaneOld, c.to);
  // An exact comparison, because the end of the move sets the lane's x instead of stopping
  // wherever the last step came to.
  EXPECT_EQ(Position().x, 5.0f * static_cast<float>(c.to)) << "snapped onto the lane";
  EXPECT_NEAR(Position().z, 0, 1e-4);
  EXPECT_EQ(hero->oldPointBefore.x, Position().x);
  EXPECT_EQ(hero->statusHero, StatusHero::run);
  // Gives the side clip time to finish; it may still be playing at the moment of arrival.
  Tick(10);
  EXPECT_NEAR(Position().y, 0, 0.05f) << "still on the moving road";
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runNormal) << "the side clip has given way to the run clip";
}

INSTANTIATE_TEST_SUITE_P(Lanes, LaneChange,
                         ::testing::Values(LaneCase{0, false, 1, TypeAniRun::moveNormalRight},
                                           LaneCase{0, true, -1, TypeAniRun::moveNormalLeft},
                                           LaneCase{1, true, 0, TypeAniRun::moveNormalLeft},
                                           LaneCase{-1, false, 0, TypeAniRun::moveNormalRight}));

// Swipes made while the change from lane 0 to lane 1 is under way, and where they leave the
// runner.
struct BufferCase {
  const char* name;
  std::vector<std::pair<char, bool>> busySwipes;  // 'l', 'r', 'u', 'd' with checkMoreMove, during the change 0 -> 1
  int lane;                                       // where the runner ends
  bool jumps;
};

class Buffer : public HeroScene, public ::testing::WithParamInterface<BufferCase> {};

// The buffer holds one swipe. A sideways swipe waits there until the change under way has arrived;
// a jump starts at once and runs alongside it.
TEST_P(Buffer, OneSwipeDuringALaneChangeIsPlayedWhenItEnds) {
  const BufferCase& c = GetParam();
  hero->MoveRight(true);
  // Two frames are far less than the 0.15 s a change takes at least, so the swipes below meet a
  // busy runner.
  Tick(2);
  for (const auto& [swipe, remember] : c.busySwipes) {
    if (swipe == 'l') hero->MoveLeft(remember);
    if (swipe == 'r') hero->MoveRight(remember);
    if (swipe == 'u') hero->MoveUp(remember);
    if (swipe == 'd') hero->MoveDown(remember);
  }
  EXPECT_EQ(hero->numberLaneNew, 1) << "a busy swipe does not change the lane under way";
  ASSERT_GT(TickUntil([&] { return hero->numberLaneOld == 1; }), 0) << "the first change arrives";
  // Read in the frame of the arrival: a jump that did not wait is already running, and a stored
  // lane change is no jump.
  EXPECT_EQ(hero->statusHero == StatusHero::jump, c.jumps) << c.name;
  Settle();
  EXPECT_EQ(hero->numberLaneOld, c.lane) << c.name;
  EXPECT_EQ(hero->addMoreMove, 0) << "the buffer is empty afterwards";
}

// A stored left takes the runner from lane 1 back to 0, and a second swipe overwrites the first. A
// swipe with checkMoreMove false is lost while the runner is busy, and so is one to the right when
// the target is already the outer lane.
INSTANTIATE_TEST_SUITE_P(
    Swipes, Buffer,
    ::testing::Values(BufferCase{"left after right", {{'l', true}}, 0, false},
                      BufferCase{"a second swipe replaces the first", {{'r', true}, {'l', true}}, 0, false},
                      BufferCase{"right on the outer lane is dropped", {{'r', true}}, 1, false},
                      BufferCase{"a jump does not wait for the lane", {{'u', true}}, 1, true},
                      BufferCase{"a later swipe of the same press is not remembered", {{'l', false}}, 1, false}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a case name, so "left after
      // right" becomes "left_after_right". The cast is needed because isalnum is undefined for a
      // negative char.
      std::string n = info.param.name;
      for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return n;
    });

// On a plain run a swipe towards the wall is not refused: the runner heads for lane -2 at x = -10.
// With no wall there it ends past the road's edge, falls, and the run is over once it is below
// -50.
TEST_F(HeroScene, ALeftSwipeOnTheLeftLaneHeadsForTheWallAndPastItTheRunnerFallsOutOfTheWorld) {
  GoToLane(-1);
  hero->MoveLeft(false);
  EXPECT_EQ(hero->numberLaneNew, -2);
  ASSERT_GT(TickUntil([&] { return hero->doneMoveLeftRight; }), 0);
  EXPECT_EQ(Position().x, -10.0f) << "lane -2 is where the side wall stands";
  EXPECT_EQ(core::Modules::statusGame, core::StatusGame::play) << "x = -10 is still inside the world";
  // This road has no wall to throw the runner back: off its edge the runner drops out of the world.
  ASSERT_GT(TickUntil([] { return core::Modules::statusGame == core::StatusGame::over; }), 0);
  EXPECT_LT(Position().y, -50);
}

// A situation in which the outer lanes are the limit, set either by a global flag or by the
// guide's text.
struct RefusedCase {
  const char* name;
  bool* flag;        // set for the case (gameGuide is a text, handled by `guide`)
  bool guide;
};

class OuterLaneRefused : public HeroScene, public ::testing::WithParamInterface<RefusedCase> {};

// The same swipe that leads to lane -2 on a plain run is refused here before a move starts, on
// both sides.
TEST_P(OuterLaneRefused, ASwipeTowardsTheWallDoesNothing) {
  const RefusedCase& c = GetParam();
  for (const int lane : {-1, 1}) {
    GoToLane(lane);
    // Set after GoToLane and cleared at the end of the pass, so the trip to the next lane is made
    // in a plain run.
    if (c.flag) *c.flag = true;
    if (c.guide) core::Modules::gameGuide = "YES";
    // A refused swipe must not move the guide on either, so the step is compared with its value
    // from before.
    const int step = core::Modules::stepGuide;
    lane < 0 ? hero->MoveLeft(true) : hero->MoveRight(true);
    EXPECT_FALSE(hero->mesStartMove) << c.name;
    EXPECT_EQ(hero->numberLaneNew, lane);
    EXPECT_EQ(hero->addMoreMove, 0) << "nothing is remembered either";
    EXPECT_EQ(core::Modules::stepGuide, step);
    Tick(10);
    EXPECT_EQ(Position().x, 5.0f * static_cast<float>(lane)) << c.name;
    if (c.flag) *c.flag = false;
    core::Modules::gameGuide = "NO";
  }
}

INSTANTIATE_TEST_SUITE_P(Rides, OuterLaneRefused,
                         ::testing::Values(RefusedCase{"guide", nullptr, true}, RefusedCase{"bonus", &core::Modules::useBonus, false},
                                           RefusedCase{"trampoline", &core::Modules::useJumper, false},
                                           RefusedCase{"jetpack", &core::Modules::useRocket, false},
                                           RefusedCase{"hoverbike", &core::Modules::useCable, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A bounce back takes over from the lane change in the middle of it and returns to the lane in
// oldPointBefore. Until it ends, new swipes go to the buffer and further contacts are ignored.
TEST_F(HeroScene, ASideContactThrowsTheRunnerBackToTheLaneItLeft) {
  hero->MoveRight(false);
  // Three frames bring the runner clear of lane 0 but not yet to lane 1, so there is a distance to
  // be thrown back over.
  Tick(3);
  const float x = Position().x;
  ASSERT_GT(x, 0.5f);
  hero->HandleBackHero(1.0f);
  EXPECT_TRUE(hero->mesStartBack);
  EXPECT_FALSE(hero->mesStartMove) << "a bounce back replaces the lane change";
  EXPECT_TRUE(hero->stopMoveLeftRight);
  // The way back from a move to the right points towards smaller x, hence -1.
  EXPECT_EQ(hero->sightCheckBack, -1);
  EXPECT_EQ(hero->numberLaneNew, 0);
  // The argument scales the speed of the throw. Had this call been accepted, speedBack would be a
  // tenth of the value expected below.
  hero->HandleBackHero(0.1f);
  EXPECT_FLOAT_EQ(hero->speedBack, hero->numSpeedAct * hero->speedMoveBack) << "a second throw does not restart it";
  hero->MoveLeft(true);
  EXPECT_EQ(hero->addMoreMove, 1) << "swipes wait for the bounce";
  ASSERT_GT(TickUntil([&] { return hero->doneBackHero; }), 0);
  EXPECT_EQ(Position().x, 0.0f);
  EXPECT_NEAR(Position().z, 0, 1e-4);
  EXPECT_EQ(hero->numberLaneOld, 0);
  Tick(20);
  EXPECT_NEAR(Position().y, 0, 0.05f) << "gravity is back on after the bounce";
  hero->MoveLeft(false);
  EXPECT_TRUE(hero->mesStartMove) << "lane changes go on after a bounce";
}

// The two scripted moves work on different axes and do not cancel each other. The lane change
// takes 0.2 s at most, so it ends while the jump is still going on.
TEST_F(HeroScene, ALaneChangeInTheAirKeepsTheJumpClipAndLandsOnTheNewLane) {
  hero->MoveUp(false);
  Tick(3);
  hero->MoveRight(true);
  EXPECT_TRUE(hero->mesStartMove) << "a jump and a lane change run together";
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::jumpNormal) << "no side clip during an ordinary jump";
  ASSERT_GT(TickUntil([&] { return hero->doneMoveLeftRight; }), 0);
  EXPECT_TRUE(hero->mesStartJump) << "still rising when the lane is reached";
  Settle();
  EXPECT_NEAR(Position().x, 5.0f, 1e-3);
  EXPECT_NEAR(Position().y, 0, 0.05f);
  EXPECT_EQ(hero->statusHero, StatusHero::run);
}

// Leaving the play state in the middle of a change drops the move where it is; the runner is not
// snapped to either lane.
TEST_F(HeroScene, ScriptedMovesStopWhenTheSceneFliesAway) {
  hero->MoveRight(false);
  Tick(2);
  const float x = Position().x;
  core::Modules::statusGame = core::StatusGame::flyScene;
  Tick(10);
  EXPECT_FALSE(hero->mesStartMove);
  EXPECT_NEAR(Position().x, x, 1e-4);
}

struct BoundsCase {
  Vector3 position;
  bool over;
};

class WorldBounds : public HeroScene, public ::testing::WithParamInterface<BoundsCase> {};

// Places the runner directly at a position and runs a single frame, which is enough for the bounds
// check to end the run.
TEST_P(WorldBounds, LeavingTheWorldEndsTheRunAndItsEdgesAreStillInside) {
  const BoundsCase c = GetParam();
  core::Modules::startViewOnline = true;
  root->SetPosition(c.position);
  hero->RemoveForceHero(false);
  Tick();
  EXPECT_EQ(core::Modules::statusGame == core::StatusGame::over, c.over) << c.position.x << ", " << c.position.y;
  EXPECT_EQ(core::Modules::startViewOnline, !c.over) << "leaving the world also leaves an online race";
  // The flag is a global and not part of the scene, so it is put back for the tests that follow.
  core::Modules::startViewOnline = false;
}

// The limits are x = -10 and 10, both still inside, and y = -50. The height cases keep 0.1 away
// from their limit, while the sideways ones test it exactly.
INSTANTIATE_TEST_SUITE_P(Edges, WorldBounds,
                         ::testing::Values(BoundsCase{{10, 0, 0}, false}, BoundsCase{{10.001f, 0, 0}, true},
                                           BoundsCase{{-10, 0, 0}, false}, BoundsCase{{-10.001f, 0, 0}, true},
                                           BoundsCase{{0, -49.9f, 0}, false}, BoundsCase{{0, -50.1f, 0}, true}));

// The restart is called with a lane change and a jump both under way, and the motion state is
// checked before another frame runs. ReStart itself must therefore clear everything.
TEST_F(HeroScene, ARestartPutsTheRunnerBackOnTheMiddleLaneRunningAndTheChaserFallsBackLater) {
  GoToLane(1);
  hero->MoveUp(false);
  hero->MoveLeft(false);
  Tick(4);
  // 1 is the close distance and 2 the far one, so the chaser begins this run right behind the
  // runner.
  core::Modules::distanceEnemy = 1;
  hero->ReStart();
  EXPECT_EQ(Position().x, 0.0f);
  EXPECT_EQ(hero->numberLaneOld, 0);
  EXPECT_EQ(hero->numberLaneNew, 0);
  EXPECT_TRUE(hero->doneMoveLeftRight && hero->doneJumpHero && hero->doneBackHero);
  EXPECT_FALSE(hero->mesStartMove || hero->mesStartJump || hero->mesStartBack || hero->checkFalling);
  EXPECT_EQ(hero->statusHero, StatusHero::run);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runNormal);
  EXPECT_EQ(hero->oldPointBefore.x, 0.0f);
  // 50 frames make a second. The two ticks below stop 5 frames before and 5 frames after the time
  // is up, so the change is pinned to that window.
  const int frames = core::Modules::timeFarEnemy * 50;
  Tick(frames - 5);
  EXPECT_EQ(core::Modules::distanceEnemy, 1) << "the chaser stays close for timeFarEnemy seconds";
  Tick(10);
  EXPECT_EQ(core::Modules::distanceEnemy, 2);
  Tick(300);
  EXPECT_EQ(core::Modules::distanceEnemy, 2) << "never beyond far";
}

// A preview still accepts the call to MoveRight but no frame carries it out. SetupShowMenu(0) must
// switch on again both the body and the box it had switched off.
TEST_F(HeroScene, AMenuPreviewTakesNoPartInPhysicsOrMotion) {
  hero->SetupShowMenu(1);
  EXPECT_FALSE(body->Enabled());
  EXPECT_FALSE(volume->GetComponent<platform::physics::BoxCollider>()->Enabled());
  const Vector3 before = Position();
  hero->MoveRight(false);
  Tick(20);
  EXPECT_EQ(Position().x, before.x) << "a preview does nothing per frame";
  hero->SetupShowMenu(0);
  EXPECT_TRUE(body->Enabled());
  EXPECT_TRUE(volume->GetComponent<platform::physics::BoxCollider>()->Enabled());
}

// Covers the three ways in by name: methods through CallMethod, state through the dump, and fields
// through the class information. Both callers and setters report a wrong kind of value by
// returning false.
TEST_F(HeroScene, ScriptsDriveTheRunnerByNameAndTheDumpShowsItsMotion) {
  ASSERT_TRUE(hero->CallMethod("MoveRight", platform::engine::Value(true)));
  EXPECT_FALSE(hero->CallMethod("MoveRight", platform::engine::Value("sideways"))) << "an argument that is no flag is refused";
  Tick(2);
  platform::data::Json dump;
  platform::engine::StateReport::AddTo(dump);
  ASSERT_TRUE(dump.contains("hero"));
  const platform::data::Json& h = dump["hero"];
  EXPECT_EQ(h["mesStartMove"], true);
  EXPECT_EQ(h["numberLaneNew"], 1);
  EXPECT_EQ(h["typeCollider"], 1) << "the road under the runner was last read, from below";
  EXPECT_EQ(h["statusHero"], 1);
  EXPECT_GT(h["position"][0].get<double>(), 0);
  // Only the presence of these keys is checked; a field renamed or dropped from the dump is caught
  // here.
  for (const char* key : {"numberLaneOld", "doneMoveLeftRight", "stopMoveLeftRight", "speedMove", "sightCheckMove",
                          "mesStartJump", "doneJumpHero", "checkFalling", "speedJump", "timeBeginJump", "maxHeightJump",
                          "timeLerpJump", "countTimeFallNormal", "countTimeFallPower", "countTimeFallJumper", "isDown",
                          "mesStartBack", "doneBackHero", "speedBack", "sightCheckBack", "oldPointBefore",
                          "handleJumpSkisWall", "addMoreMove", "mesAniRunNow", "typeAniRun", "onlyShowMenu",
                          "overBonusRoad", "hideMeshBonus", "listCollCheck", "checkEnterExitCol"}) {
    EXPECT_TRUE(h.contains(key)) << key;
  }
  // Every motion field can be set by name, and a value of the wrong kind is refused.
  const platform::engine::ClassInfo& info = HeroController::StaticClass();
  ASSERT_NE(info.FindField("addMoreMove"), nullptr);
  EXPECT_TRUE(info.FindField("addMoreMove")->set(hero, 3));
  EXPECT_EQ(hero->addMoreMove, 3);
  // A refused value leaves the field as it was, so the 3 set before is still there.
  EXPECT_FALSE(info.FindField("addMoreMove")->set(hero, "up"));
  EXPECT_EQ(hero->addMoreMove, 3);
  // Enum fields are set by their number, and 3 stands for runMagnet.
  EXPECT_TRUE(info.FindField("typeAniRun")->set(hero, 3));
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runMagnet);
}

bool HasHeroSection() {
  const auto names = platform::engine::StateReport::SectionNames();
  return std::find(names.begin(), names.end(), "hero") != names.end();
}

// Copies of the runner come and go while the first one lives. The section must survive both a copy
// that never started and one that did, and disappear with the last runner.
TEST_F(HeroScene, TheDumpSectionLastsAsLongAsARunnerDoes) {
  ASSERT_TRUE(HasHeroSection());
  platform::engine::Object* unstarted = e.Instantiate(*root);  // a copy gone before its first frame
  e.Destroy(unstarted);
  e.FinishFrame();
  EXPECT_TRUE(HasHeroSection()) << "a copy that never started leaves the section alone";
  platform::engine::Object* started = e.Instantiate(*root, {5, 0, 0}, platform::engine::Quaternion::Identity());
  // One frame lets the copy start, which is what sets it apart from the first copy.
  Tick();
  e.Destroy(started);
  e.FinishFrame();
  EXPECT_TRUE(HasHeroSection()) << "the run's runner is still there";
  e.Destroy(root);
  // The global would otherwise still point at the destroyed runner when the frame is finished.
  core::Modules::mainCharacter = nullptr;
  e.FinishFrame();
  EXPECT_FALSE(HasHeroSection()) << "no runner, no section";
}

}  // namespace
}  // namespace runner::test
