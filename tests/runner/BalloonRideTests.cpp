// The balloon ride: the take-off, the rise to the balloon's height where one new scene is ordered,
// the hover, the free fall, and the landing that leaves the balloon on the road for 3 s; flights end
// when it starts, a board ridden is hidden for the ride with its timer paused, and missing clips do
// not leave the ride hanging.

#include "tests/runner/RideFixture.h"

#include <cmath>

namespace runner::test {
namespace {

// Turns seconds into expected frame counts: the 3 s the landed balloon stays become 3 * 50 = 150
// frames.
constexpr int kFramesPerSecond = 50;

// Adds the whole ride to RideScene as one call, for tests that care about what comes before or
// after it rather than about its stages.
class BalloonRide : public RideScene {
 public:
  // Frames of the ride from the pickup to the run clip again, with the scene orders counted.
  void Ride() {
    // The stages are told apart by two flags: mesFlyBalloon comes on with the rise, isFlying at
    // the top, and mesFlyBalloon goes off when the hover ends. A failed ASSERT leaves Ride() alone
    // and not the calling test, so the caller's later checks still run and may fail as well.
    ASSERT_GT(TickWatching([&] { return hero->mesFlyBalloon; }, 200), 0) << "the take-off clip ends and the rise starts";
    ASSERT_GT(TickWatching([&] { return hero->isFlying; }), 0) << "the top is reached";
    ASSERT_GT(TickWatching([&] { return !hero->mesFlyBalloon; }), 0) << "the hover ends";
    // Without its clip the landing is over in the frame it happens.
    ASSERT_GT(TickWatching([&] {
                // Waiting for balloonDown alone would miss a landing that has no clip, because the
                // state can then pass within one frame; a game state already back at play counts
                // as landed too.
                return hero->mesAniRunNow == TypeAniRun::balloonDown || core::Modules::statusGame == core::StatusGame::play;
              }),
              0)
        << "the landing";
    ASSERT_GT(TickWatching([&] { return core::Modules::statusGame == core::StatusGame::play; }, 200), 0) << "the run goes on";
  }
};

// Follows one ride stage by stage. Each wait stops in the frame where a flag changes, and the
// checks after it read the state of that frame, so the order of the blocks is the order of the
// ride.
TEST_F(BalloonRide, RisesToItsHeightHoversFallsAndLandsWithOneNewScene) {
  // Copied before the pickup because the ride changes deltaPoint; the check further down needs the
  // old value to see the 3 units added to y.
  const platform::engine::Vector3 offset = camera->deltaPoint;
  Watch();
  // The balloon lies at x 4, off the lane's centre, so the x of 5 expected below shows that the
  // runner is brought to the middle of lane 1 and not to the balloon itself.
  Take(core::TypeItems::balloon, 4.0f);
  EXPECT_EQ(core::Modules::statusGame, core::StatusGame::flyScene) << "the track stops";
  EXPECT_EQ(hero->numberLaneOld, 1) << "the balloon's lane";
  EXPECT_FLOAT_EQ(Position().x, 5.0f);
  EXPECT_EQ(core::Modules::distanceEnemy, 2);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::balloonUp);
  ASSERT_NE(hero->myHotAirBalloon, nullptr);
  EXPECT_EQ(hero->myHotAirBalloon->Parent(), root) << "the runner carries its copy of the balloon";
  // The id is kept instead of the pointer because the object is destroyed before the test ends,
  // and looking up an id stays valid after that.
  const int balloonId = hero->myHotAirBalloon->InstanceId();
  EXPECT_FLOAT_EQ(camera->deltaPoint.y, offset.y + 3) << "the camera backs off for the ride";

  ASSERT_GT(TickWatching([&] { return hero->mesFlyBalloon; }, 200), 0);
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_FLOAT_EQ(hero->speedFlying, hero->numSpeedAct * hero->speedBalloonFly);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::balloonDriver);
  EXPECT_EQ(sceneOrders, 0) << "no new scene before the top";

  const int rise = TickWatching([&] { return hero->isFlying; });
  // Distance over speed gives seconds, and 50 frames make a second: a height of 20 at a speed of
  // 10 would be 2 s, or 100 frames. The rise is taken to start from the road at 0, and the 5
  // frames of tolerance are 0.1 s.
  const float expected = (hero->balloonHeight - 0.0f) / hero->speedFlying * kFramesPerSecond;
  EXPECT_NEAR(rise, expected, 5) << "straight up at speedFlying";
  // The height has to match to float precision, so the last step of the rise must stop at
  // balloonHeight and not overshoot it.
  EXPECT_FLOAT_EQ(Position().y, hero->balloonHeight);
  EXPECT_EQ(sceneOrders, 1) << "the new scene is ordered once the top is reached";

  const int hover = TickWatching([&] { return !hero->mesFlyBalloon; });
  EXPECT_NEAR(hover, hero->timeFlying * kFramesPerSecond, 2) << "timeFlying seconds at the top";
  EXPECT_FALSE(hero->isFlying);
  // With isFlying off and checkFalling on, the runner is handled as falling. The body must also
  // stop being kinematic, since gravity does not move a kinematic body and the runner would hang
  // at the top.
  EXPECT_TRUE(hero->checkFalling);
  EXPECT_FALSE(body->IsKinematic()) << "the fall is left to gravity";
  EXPECT_FLOAT_EQ(camera->deltaPoint.y, camera->originDeltaPoint.y);
  EXPECT_EQ(sceneOrders, 1) << "one scene for the whole hover";

  ASSERT_GT(TickWatching([&] { return hero->mesAniRunNow == TypeAniRun::balloonDown; }), 0);
  EXPECT_EQ(core::Modules::statusGame, core::StatusGame::flyScene) << "the landing clip still belongs to the ride";
  EXPECT_NEAR(Position().y, 0, 0.3f) << "on the road";
  ASSERT_NE(hero->myHotAirBalloon, nullptr);
  // The balloon has changed parents at the landing. Left under root, it would be carried along by
  // the runner instead of staying behind on the road.
  platform::engine::Object* landedOn = hero->myHotAirBalloon->Parent();
  ASSERT_NE(landedOn, nullptr);
  EXPECT_NE(landedOn, root) << "the balloon stays on what the runner landed on";
  EXPECT_EQ(landedOn->Layer(), platform::engine::Layers::NameToLayer("ZOD-Terrain"));

  // Counted from the landing frame, where the wait above stopped, so about 150 frames are
  // expected; the limit of 400 leaves room for a late removal to show up as a wrong number.
  const int landing = TickWatching([&] { return e.FindObjectById(balloonId) == nullptr; }, 400);
  EXPECT_NEAR(landing, 3 * kFramesPerSecond, 2) << "the balloon goes 3 s after the landing";
  // The hero's pointer must be cleared together with the object, or later code would use a
  // destroyed balloon.
  EXPECT_EQ(hero->myHotAirBalloon, nullptr);
  EXPECT_EQ(core::Modules::statusGame, core::StatusGame::play);
  EXPECT_TRUE(hero->CheckAniRunBasic()) << "the run clip again";
  EXPECT_EQ(sceneOrders, 1);
}

TEST_F(BalloonRide, ABoardRiddenIsHiddenForTheRideItsTimerPausedAndShownAfterTheLanding) {
  hero->UseSkis();
  Tick(5);
  ASSERT_TRUE(core::Modules::useSkis);
  platform::engine::Object* board = hero->skisNow;
  ASSERT_NE(board, nullptr);
  core::PanelShowUseItem* timer = Panel(core::TypeItems::hoverboard);
  ASSERT_NE(timer, nullptr);

  Take(core::TypeItems::balloon, 0.0f);
  EXPECT_FALSE(board->ActiveSelf()) << "no board under the balloon";
  EXPECT_EQ(hero->skisHide, board);
  // Read after the pickup, so the time the board used up before the ride is already in it and any
  // further change must come from the ride.
  const int counted = timer->runTimeCool;
  // Waits through the rise, the hover and the fall, the long stretch in which a timer that was not
  // paused would have moved on.
  ASSERT_GT(TickWatching([&] { return hero->mesAniRunNow == TypeAniRun::balloonDown; }), 0);
  EXPECT_EQ(timer->runTimeCool, counted) << "the board's time stands still during the ride";
  EXPECT_FALSE(board->ActiveSelf()) << "still hidden while the landing clip plays";

  ASSERT_GT(TickWatching([&] { return core::Modules::statusGame == core::StatusGame::play; }, 200), 0);
  // One more frame after the game is back in play, before the board is expected to be visible.
  Tick();
  EXPECT_TRUE(core::Modules::useSkis) << "the board outlives the ride";
  EXPECT_TRUE(board->ActiveSelf()) << "shown again with the run clip";
  EXPECT_EQ(hero->skisHide, nullptr);
  Tick(10);
  // runTimeCool goes up as time is used, so a greater value means that the timer is counting
  // again.
  EXPECT_GT(timer->runTimeCool, counted) << "and its time runs again";
}

struct FlightCase {
  const char* name;
  core::TypeItems kind;
  // Points at the global flag itself, so one test body can read a different flag in each case, at
  // the moment of the check and not when the table is built.
  bool* flag;
  const char* model;  // nullptr: the trampoline has none
};

class BalloonEndsFlights : public BalloonRide, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(BalloonEndsFlights, AFlightUnderWayEndsWithItsModelAndTimer) {
  const FlightCase& c = GetParam();
  hero->RunFunctionItem(c.kind, 0.0f, false);
  Tick(3);
  ASSERT_TRUE(*c.flag);
  Take(core::TypeItems::balloon, 0.0f);
  EXPECT_FALSE(core::Modules::useRocket || core::Modules::useCable || core::Modules::useJumper);
  EXPECT_EQ(core::Modules::speedAddMoreUse, 1.0f) << "the flight's faster road ends";
  // The models and timer panels get 20 frames to go away; the flags above had to be off as soon as
  // the pickup was done.
  Tick(20);
  if (c.model) {
    EXPECT_EQ(core::Modules::GetChildObject(root, c.model), nullptr) << c.model << " is taken off";
  }
  EXPECT_EQ(Panel(core::TypeItems::jetpack), nullptr);
  EXPECT_EQ(Panel(core::TypeItems::hoverbike), nullptr);
  Ride();
  EXPECT_NEAR(Position().y, 0, 0.3f);
}

// The last argument names each case in the test's output. GoogleTest accepts letters, digits and
// underscores there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(Flights, BalloonEndsFlights,
                         ::testing::Values(FlightCase{"jetpack", core::TypeItems::jetpack, &core::Modules::useRocket, "Rocket"},
                                           FlightCase{"hoverbike", core::TypeItems::hoverbike, &core::Modules::useCable, "Cable"},
                                           FlightCase{"trampoline", core::TypeItems::trampoline, &core::Modules::useJumper, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BalloonRide, WithoutItsClipsTheRideStillRisesAndLands) {
  // Covers two ways to lack a clip: a name that no clip has for the way up, and an emptied name
  // for the way down. A ride that waited for either clip to end would fail one of the waits in
  // Ride().
  hero->aniMoveUp = "NoSuchClip";
  hero->aniMoveDown.clear();
  Watch();
  Take(core::TypeItems::balloon, 0.0f);
  Ride();
  EXPECT_EQ(sceneOrders, 1);
  EXPECT_NEAR(Position().y, 0, 0.3f);
}

TEST_F(BalloonRide, ASecondBalloonReplacesTheFirstCopy) {
  Take(core::TypeItems::balloon, 0.0f);
  const int first = hero->myHotAirBalloon->InstanceId();
  Ride();
  Take(core::TypeItems::balloon, 0.0f);  // taken again before the first has gone
  // Finishes the frame so that a destruction put off to its end has happened before the id is
  // looked up.
  e.FinishFrame();
  EXPECT_EQ(e.FindObjectById(first), nullptr);
  ASSERT_NE(hero->myHotAirBalloon, nullptr);
  EXPECT_EQ(hero->myHotAirBalloon->Parent(), root);
  // A DestroyBalloon call left pending by the first landing would come due during the second ride
  // and take away the balloon the runner is hanging from.
  EXPECT_FALSE(hero->IsInvoking("DestroyBalloon")) << "the first balloon's removal is not the second's";
}

}  // namespace
}  // namespace runner::test
