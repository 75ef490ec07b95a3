// The runner up and down: jumps and their hang times in each mode, the landing on the moving road,
// the dive, the roll with its halved volume, falls off an edge and the ground rays.

#include "runner/BarrierInformation.h"
#include "tests/runner/HeroControllerTests.h"

#include <algorithm>
#include <cmath>

namespace runner::test {
namespace {

using platform::engine::Vector3;

// Follows a jump from its start to its landing.
struct JumpTrace {
  float top = -1e9f;        // highest y
  float hang = 0;           // seconds held at the top
  float above = 0;          // longest stretch, in seconds, with the feet above `level`
  float total = 0;          // seconds from the take-off to the landing
  bool landed = false;
};

// Steps the scene frame by frame and measures the root's height until the jump is over or `limit`
// frames have passed. In the second case `landed` stays false, so callers assert it before they
// use the times. The caller must have started the jump already.
JumpTrace Follow(HeroScene& s, HeroController& hero, platform::engine::Object& root, float level, int limit = 400) {
  JumpTrace t;
  float run = 0;
  for (int i = 0; i < limit; ++i) {
    s.e.Frame(kStep);
    const float y = root.Position().y;
    t.total += kStep;
    t.top = std::max(t.top, y);
    // A frame counts as hang while the jump is still under way and the height is within 1e-4 of
    // its target, so the lower part of the rise adds nothing.
    if (hero.mesStartJump && std::fabs(y - hero.maxHeightJump) < 1e-4f) t.hang += kStep;
    // The stretch starts again from zero once the feet are at or below `level`, so `above` is the
    // longest unbroken time and not a sum of several.
    run = y > level ? run + kStep : 0;
    t.above = std::max(t.above, run);
    EXPECT_NEAR(root.Position().z, 0, 1e-3) << "the road never carries the runner, frame " << i;
    // The landing needs all three flags together. doneJumpHero alone would not do: a dive sets it
    // while the runner is still in the air.
    if (hero.doneJumpHero && !hero.checkFalling && !hero.mesStartJump) {
      t.landed = true;
      return t;
    }
  }
  return t;
}

// Checks the state straight after the swipe, before a frame has run, then lets Follow play the
// whole jump and compares its measurements with the hero's own settings.
TEST_F(HeroScene, AJumpClearsALowBarrierHangsAtItsTopAndLandsOnTheMovingRoad) {
  const float y0 = Position().y;
  hero->MoveUp(true);
  EXPECT_EQ(hero->statusHero, StatusHero::jump);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::jumpNormal);
  EXPECT_FLOAT_EQ(hero->maxHeightJump, y0 + hero->jumpNormalHeight);
  EXPECT_FALSE(body->UseGravity()) << "the rise is scripted";
  EXPECT_FLOAT_EQ(camera->timeFollow, 1.0f) << "the camera lags behind a jump";
  hero->MoveUp(true);
  EXPECT_EQ(hero->addMoreMove, 3) << "a jump in the air waits for the landing";
  // Without this the buffered swipe would start a second jump at the landing, and Follow would be
  // measuring two jumps instead of one.
  hero->addMoreMove = 0;
  const JumpTrace t = Follow(*this, *hero, *root, kLowBarrierTop);
  ASSERT_TRUE(t.landed);
  EXPECT_NEAR(t.top, y0 + hero->jumpNormalHeight, 1e-3);
  // The hang is added up in whole frames of kStep, so it cannot match the setting exactly; the
  // window allows 0.02 s less and 0.06 s more.
  EXPECT_GE(t.hang, hero->timeFallNormal - 0.02f);
  EXPECT_LE(t.hang, hero->timeFallNormal + 0.06f);
  // Above the barrier for longer than the barrier and the runner's own depth take to pass.
  EXPECT_GT(t.above, (kLowBarrierDepth + 1.0f) / kRoadSpeed);
  EXPECT_LT(t.total, 1.0f) << "a jump is over in under a second";
  EXPECT_NEAR(Position().y, 0, 0.1f);
  EXPECT_EQ(hero->statusHero, StatusHero::run);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runNormal);
  EXPECT_TRUE(body->UseGravity());
  EXPECT_FLOAT_EQ(camera->timeFollow, camera->originTimeFollow) << "and follows closely again after the landing";
  Tick(25);
  EXPECT_NEAR(Position().y, 0, 0.05f) << "and stays on the road";
}

// The same busy runner treats the two swipes differently: down acts at once, up is stored in
// addMoreMove as 3 and played when the runner lands. The two halves are separated by Settle so
// that the dive does not disturb the second jump.
TEST_F(HeroScene, ABufferedSwipePlaysAtTheLanding) {
  hero->MoveUp(true);
  Tick(3);
  hero->MoveDown(true);
  EXPECT_TRUE(hero->isDown) << "a swipe down in the air is the dive, not a buffered swipe";
  Settle();
  hero->MoveUp(true);
  Tick(3);
  hero->MoveUp(true);
  ASSERT_EQ(hero->addMoreMove, 3);
  // The buffer going back to 0 marks the moment the stored swipe is taken out, so the new jump can
  // be checked in that same frame.
  ASSERT_GT(TickUntil([&] { return hero->addMoreMove == 0; }), 0);
  EXPECT_TRUE(hero->mesStartJump || hero->checkFalling) << "the second jump began at the landing";
}

// One way of jumping. `flag` points at the global switch that selects the mode and is null for an
// ordinary jump.
struct ModeCase {
  const char* name;
  bool* flag;
  float roofAbove;  // bottom of a roof above the runner's ray point, 0 for open sky
  float rise;       // expected top above the take-off (absolute for the trampoline)
  bool absolute;
  float hang;       // expected seconds at the top
};

class JumpModes : public HeroScene, public ::testing::WithParamInterface<ModeCase> {};

// Runs one jump per mode and checks the target height that JumpHero sets, then the height and hang
// time really reached.
TEST_P(JumpModes, EachModeRisesToItsHeightAndHangsForItsTime) {
  const ModeCase& c = GetParam();
  if (c.roofAbove > 0) {
    // The box is 1 high and its centre lies 0.5 above the wanted bottom. With roofAbove 7 the
    // centre is 7.5 above the ray point and the underside exactly 7.
    MakeBox(e, "Roof", {0, ray->Position().y + c.roofAbove + 0.5f, 0}, {16, 1, 40}, "Default", false);
  }
  // The mode must be on before JumpHero, because maxHeightJump is already fixed when that call
  // returns.
  if (c.flag) *c.flag = true;
  const float y0 = Position().y;
  hero->JumpHero();
  // The trampoline goes to y = 20 wherever it is taken, while the other modes add their rise to
  // the take-off height.
  const float expectedTop = c.absolute ? c.rise : y0 + c.rise;
  EXPECT_NEAR(hero->maxHeightJump, expectedTop, 1e-4) << c.name;
  // The level of 0.5 only feeds `above`, which this test does not read.
  const JumpTrace t = Follow(*this, *hero, *root, 0.5f);
  ASSERT_TRUE(t.landed) << c.name;
  EXPECT_NEAR(t.top, expectedTop, 1e-3) << c.name;
  EXPECT_GE(t.hang, c.hang - 0.02f) << c.name;
  EXPECT_LE(t.hang, c.hang + 0.06f) << c.name;
  EXPECT_FALSE(core::Modules::useJumper) << "the trampoline ends with its fall";
  if (c.flag) *c.flag = false;
}

// A low roof takes away height but not time: with the roof at 7 the sneakers rise 3 instead of 5
// and still hang for 0.5 s. At 9 the roof changes nothing, and an ordinary jump of 3 is the same
// under a roof at 7.
INSTANTIATE_TEST_SUITE_P(
    Modes, JumpModes,
    ::testing::Values(ModeCase{"normal", nullptr, 0, 3, false, 0.2f},
                      ModeCase{"sneakers", &core::Modules::usePower, 0, 5, false, 0.5f},
                      ModeCase{"sneakers_high_roof", &core::Modules::usePower, 9, 5, false, 0.5f},
                      ModeCase{"sneakers_low_roof", &core::Modules::usePower, 7, 3, false, 0.5f},
                      ModeCase{"normal_under_low_roof", nullptr, 7, 3, false, 0.2f},
                      ModeCase{"trampoline", &core::Modules::useJumper, 0, 20, true, 2.2f}),
    [](const auto& info) { return std::string(info.param.name); });

// A dive ends the scripted jump and hands the runner back to gravity with a downward kick. The
// flags and the velocity are read before the next frame, so they show what MoveDown itself did.
TEST_F(HeroScene, ASwipeDownInTheAirDivesAndRolls) {
  hero->MoveUp(false);
  // Waits until the runner is well up in its jump of 3 units, so that the swipe counts as a dive
  // and not as a roll on the road.
  ASSERT_GT(TickUntil([&] { return Position().y > 2.0f; }), 0);
  hero->MoveDown(false);
  EXPECT_FALSE(hero->mesStartJump);
  EXPECT_TRUE(hero->doneJumpHero);
  EXPECT_TRUE(hero->isDown);
  EXPECT_TRUE(body->UseGravity());
  // The kick grows with the game speed and the hero's own speed factor, so a faster run also dives
  // faster.
  EXPECT_NEAR(body->Velocity().y, -20 * core::Modules::speedGame * hero->numSpeedAct, 0.5f) << "the 20-unit kick";
  const int frames = TickUntil([&] { return Position().y < 0.05f; });
  ASSERT_GT(frames, 0);
  EXPECT_LE(static_cast<float>(frames) * kStep, 0.12f) << "down at once";
  EXPECT_TRUE(hero->isDown) << "and rolling on";
  Settle();
  EXPECT_EQ(hero->statusHero, StatusHero::run);
}

// One way for a roll to end, with `end` choosing the branch in the test below.
struct RollCase {
  const char* name;
  char end;  // 'c' its clip ends, 'l' a lane change, 'j' a jump
};

class Roll : public HeroScene, public ::testing::WithParamInterface<RollCase> {};

TEST_P(Roll, HalvesTheVolumeUntilItEnds) {
  const RollCase& c = GetParam();
  const auto* box = volume->GetComponent<platform::physics::BoxCollider>();
  // Taken before the roll, as the reference for the feet while the volume is halved.
  const float feet = box->Bounds().Min().y;
  hero->MoveDown(false);
  EXPECT_TRUE(hero->isDown);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::downNormal);
  EXPECT_FLOAT_EQ(volume->LocalScale().y, 0.9f);
  EXPECT_FLOAT_EQ(volume->LocalPosition().y, 0.45f);
  EXPECT_NEAR(box->Bounds().Min().y, feet, 0.05f) << "the feet stay on the road";
  EXPECT_LT(box->Bounds().Max().y, 1.6f) << "low enough to pass under the high barrier";
  hero->MoveDown(true);
  EXPECT_EQ(hero->addMoreMove, 4) << "a second roll waits";
  // A stored roll would begin as soon as this one ended, and the check that isDown is false could
  // then fail.
  hero->addMoreMove = 0;
  Tick(5);
  EXPECT_TRUE(hero->isDown);
  // Starts at 5 because the Tick above has already played five frames of the clip.
  int frames = 5;
  if (c.end == 'c') frames += TickUntil([&] { return !hero->isDown; });
  // A lane change or a jump ends the roll inside the call: the checks below run without another
  // frame and already expect the full volume.
  if (c.end == 'l') hero->MoveRight(false);
  if (c.end == 'j') hero->MoveUp(false);
  EXPECT_FALSE(hero->isDown) << c.name;
  EXPECT_FLOAT_EQ(volume->LocalScale().y, 1.8f);
  EXPECT_FLOAT_EQ(volume->LocalPosition().y, 0.9f);
  // The run clip comes back by itself only when the roll plays out; the other two endings go on to
  // a move of their own.
  if (c.end == 'c') {
    EXPECT_NEAR(static_cast<float>(frames) * kStep, 0.7f, 0.05f) << "the roll lasts its clip";
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runNormal);
    EXPECT_EQ(hero->statusHero, StatusHero::run);
  }
  Settle();
}

INSTANTIATE_TEST_SUITE_P(Ends, Roll,
                         ::testing::Values(RollCase{"clip", 'c'}, RollCase{"lane", 'l'}, RollCase{"jump", 'j'}),
                         [](const auto& info) { return std::string(info.param.name); });

// A block height and whether stepping off it is deep enough to count as a fall.
struct EdgeCase {
  float height;  // of the raised block the runner stands on
  bool falls;    // whether the runner goes into its fall
};

class OffAnEdge : public HeroScene, public ::testing::WithParamInterface<EdgeCase> {};

// Puts the runner on a raised block, lets the road carry the block away and watches how the runner
// comes down to the road at y = 0.
TEST_P(OffAnEdge, RunningOffARaisedBlockFallsOnlyWhenTheGroundIsFarBelow) {
  const EdgeCase c = GetParam();
  // The box is 2 high, so a centre at height - 1 puts its top at `height`: for 8 it reaches from 6
  // to 8.
  platform::engine::Object* block = MakeBox(e, "Block", {0, c.height - 1, 0}, {16, 2, 6}, "ZOD-Terrain", true);
  // The runner's z stays at 0, so the block has to travel with the road's tiles for the runner to
  // come off its edge.
  road->tiles.push_back(block);
  root->SetPosition({0, c.height + 0.05f, 0});
  hero->RemoveForceHero(false);
  // checkEnterExitCol holds the id of the ground the runner is on. The short limit of 10 frames
  // makes sure the contact is made before the block has passed.
  ASSERT_GT(TickUntil([&] { return hero->checkEnterExitCol == block->InstanceId(); }, 10), 0) << "stands on the block";
  bool fell = false;
  const int frames = TickUntil([&] {
    // Remembered across frames, because checkFalling is false again by the time the loop ends.
    fell = fell || hero->checkFalling;
    if (hero->checkFalling) {
      EXPECT_EQ(hero->statusHero, StatusHero::fall);
      EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::fallNormal);
    }
    return Position().y < 0.05f && !hero->checkFalling;
  });
  ASSERT_GT(frames, 0);
  EXPECT_EQ(fell, c.falls);
  EXPECT_EQ(hero->statusHero, StatusHero::run);
  Tick(5);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runNormal);
  EXPECT_NEAR(Position().y, 0, 0.05f);
  EXPECT_NE(hero->checkEnterExitCol, block->InstanceId()) << "the road is the ground now";
}

// From 8 the runner goes through the fall state; from 3 it reaches the road without checkFalling
// ever being seen.
INSTANTIATE_TEST_SUITE_P(Heights, OffAnEdge, ::testing::Values(EdgeCase{8, true}, EdgeCase{3, false}));

// What lies over the terrain block, if anything, and the height GetGroundNear should report. A
// null layer means that nothing is stacked.
struct GroundCase {
  const char* name;
  const char* layer;     // of the object stacked over the terrain block
  bool barrier;          // it carries a BarrierInformation
  bool neverDestroy;
  float expected;
};

class GroundNear : public HeroScene, public ::testing::WithParamInterface<GroundCase> {};

// The terrain's top is at 2 and the stacked box's top at 5, so the result tells which of the two
// was taken as ground.
TEST_P(GroundNear, FindsTheTerrainUnderTheMiddleLanePastObstacles) {
  const GroundCase& c = GetParam();
  MakeBox(e, "Terrain", {0, 1, 0}, {4, 2, 4}, "ZOD-Terrain", false);  // top at 2
  if (c.layer) {
    platform::engine::Object* over = MakeBox(e, "Over", {0, 4, 0}, {4, 2, 4}, c.layer, false);  // top at 5
    if (c.barrier) over->AddComponent<BarrierInformation>()->neverDestroy = c.neverDestroy;
  }
  // As a menu preview the runner has its body and box switched off, so it neither falls nor gets
  // in the way of the query.
  hero->SetupShowMenu(1);
  // The boxes reach from x = -2 to 2 and the runner is at 5. Finding them shows that the search
  // goes down the middle lane and not under the runner.
  root->SetPosition({5, 10, 0});
  EXPECT_NEAR(hero->GetGroundNear(), c.expected, 1e-4) << c.name;
}

// A barrier is passed over even on the terrain layer, and so is a box on another layer. A barrier
// marked neverDestroy counts as ground, which gives 5 instead of 2.
INSTANTIATE_TEST_SUITE_P(
    Stacks, GroundNear,
    ::testing::Values(GroundCase{"terrain", nullptr, false, false, 2}, GroundCase{"barrier", "ZOD-Barrier", true, false, 2},
                      GroundCase{"lasting_barrier", "ZOD-Barrier", true, true, 5},
                      GroundCase{"terrain_barrier", "ZOD-Terrain", true, false, 2},
                      GroundCase{"plain_box", "Default", false, false, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Seven thin barriers, one more than the search will pass, stand between the runner at 12 and the
// road. Giving up and finding nothing both report 0.
TEST_F(HeroScene, GroundNearGivesUpAfterSixObstaclesAndFindsNothingOverAGap) {
  for (int i = 0; i < 7; ++i) {
    MakeBox(e, "Barrier" + std::to_string(i), {0, 3.5f + static_cast<float>(i), 0}, {4, 0.5f, 4}, "ZOD-Barrier", false)
        ->AddComponent<BarrierInformation>();
  }
  hero->SetupShowMenu(1);
  root->SetPosition({5, 12, 0});
  EXPECT_EQ(hero->GetGroundNear(), 0.0f);
  for (platform::engine::Object* tile : road->tiles) tile->SetActive(false);
  // Lets the switched-off tiles take effect before the second search.
  e.FinishFrame();
  EXPECT_EQ(hero->GetGroundNear(), 0.0f);
}

// One list names a clip that does not exist and the other is empty. Neither may stop the jump,
// whose motion does not depend on a clip being found.
TEST_F(HeroScene, MissingClipsAreSkippedAndTheMotionGoesOn) {
  hero->aniJumpNormal = {"NoSuchClip"};
  hero->aniFallNormal.clear();
  hero->MoveUp(false);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runNormal) << "the run clip keeps playing";
  EXPECT_TRUE(hero->mesStartJump);
  Settle();
  EXPECT_EQ(hero->statusHero, StatusHero::run);
}

}  // namespace
}  // namespace runner::test

namespace runner::test {
namespace {

// The expected answers of three state tests for one current clip.
struct ClipStateCase {
  TypeAniRun clip;
  bool runBasic, allowReturn, allowJump;
};

class ClipStates : public HeroScene, public ::testing::WithParamInterface<ClipStateCase> {};

// Sets the current clip directly, without playing it, and asks each state test in turn.
TEST_P(ClipStates, TheStateTestsCoverTheirRangesToTheEdges) {
  const ClipStateCase& c = GetParam();
  hero->mesAniRunNow = c.clip;
  EXPECT_EQ(hero->CheckAniRunBasic(), c.runBasic);
  EXPECT_EQ(hero->CheckAniAllowReturnRun(), c.allowReturn);
  EXPECT_EQ(hero->CheckAniAllowJump(), c.allowJump);
  // The down and skis tests do not look at the clip, so they hold for every row until a flight or
  // board flag is set.
  EXPECT_TRUE(hero->CheckAniAllowDown());
  EXPECT_TRUE(hero->CheckAniAllowSkis());
  // Each flight is tried alone and switched off again, so that a refusal can come from that flag
  // only.
  for (bool* flight : {&core::Modules::useJumper, &core::Modules::useRocket, &core::Modules::useCable}) {
    *flight = true;
    EXPECT_FALSE(hero->CheckAniAllowJump());
    EXPECT_FALSE(hero->CheckAniAllowDown());
    EXPECT_FALSE(hero->CheckAniAllowSkis());
    *flight = false;
  }
  core::Modules::useSkis = true;
  EXPECT_FALSE(hero->CheckAniAllowSkis()) << "one board at a time";
  EXPECT_TRUE(hero->CheckAniAllowDown());
  core::Modules::useSkis = false;
}

// The run clips from runNormal to runJumper are basic and runBonus is just outside. Jump clips
// forbid both the return to the run and a new jump, while fall clips forbid the return only.
INSTANTIATE_TEST_SUITE_P(Edges, ClipStates,
                         ::testing::Values(ClipStateCase{TypeAniRun::none, false, true, true},
                                           ClipStateCase{TypeAniRun::idleMenu, false, true, true},
                                           ClipStateCase{TypeAniRun::runNormal, true, true, true},
                                           ClipStateCase{TypeAniRun::runJumper, true, true, true},
                                           ClipStateCase{TypeAniRun::runBonus, false, true, true},
                                           ClipStateCase{TypeAniRun::jumpNormal, false, false, false},
                                           ClipStateCase{TypeAniRun::jumpSkisMagnetPower, false, false, false},
                                           ClipStateCase{TypeAniRun::fallNormal, false, false, true},
                                           ClipStateCase{TypeAniRun::fallJumper, false, false, true},
                                           ClipStateCase{TypeAniRun::moveNormalLeft, false, true, true},
                                           ClipStateCase{TypeAniRun::dieCatch, false, true, true}));

struct AfterFallCase {
  bool skis, magnet;
  TypeAniRun type;
};

class AfterFall : public HeroScene, public ::testing::WithParamInterface<AfterFallCase> {};

// The board and the magnet are independent flags, so their four combinations give four run types.
TEST_P(AfterFall, TheRunTypeFollowsTheBoardAndTheMagnet) {
  const AfterFallCase& c = GetParam();
  core::Modules::useSkis = c.skis;
  core::Modules::useMagnet = c.magnet;
  // Starts from a type that no row expects, so a call that left typeAniRun alone would fail every
  // case.
  hero->typeAniRun = TypeAniRun::runRocket;
  hero->SetAniAfterFall();
  EXPECT_EQ(hero->typeAniRun, c.type);
  core::Modules::useSkis = core::Modules::useMagnet = false;
}

INSTANTIATE_TEST_SUITE_P(Flags, AfterFall,
                         ::testing::Values(AfterFallCase{false, false, TypeAniRun::runNormal},
                                           AfterFallCase{false, true, TypeAniRun::runMagnet},
                                           AfterFallCase{true, false, TypeAniRun::runSkis},
                                           AfterFallCase{true, true, TypeAniRun::runSkisMagnet}));

// CallAniNew works out the speed as numSpeedAni x factor + extra. With numSpeedAni 3 this is 3 x 1
// + 0.5 = 3.5; a cap of -1 leaves it alone and a cap of 1.75 cuts it.
TEST_F(HeroScene, ClipSpeedsAreCappedOnlyWhenACapIsGiven) {
  hero->CallAniNew("Run", TypeAniRun::runNormal, true, 1.0f, 0.5f, -1);
  EXPECT_FLOAT_EQ(hero->aniHero->State("Run")->speed, 3.5f) << "numSpeedAni x factor + extra, no cap";
  hero->CallAniNew("Run", TypeAniRun::runNormal, true, 1.0f, 0.5f, 1.75f);
  EXPECT_FLOAT_EQ(hero->aniHero->State("Run")->speed, 1.75f);
  EXPECT_EQ(hero->aniHero->State("Run")->wrapMode, platform::animation::WrapMode::Loop);
  hero->CallAniNew("DownNormal", TypeAniRun::downNormal, false, 1.0f, 0, -1);
  EXPECT_EQ(hero->aniHero->State("DownNormal")->wrapMode, platform::animation::WrapMode::Once);
  EXPECT_TRUE(hero->aniHero->IsPlaying("DownNormal"));
  EXPECT_FALSE(hero->aniHero->IsPlaying("Run")) << "a new clip replaces the one playing";
  // The play time is the clip's length divided by the speed: 1.5 s at speed 2 gives 0.75. A
  // missing clip and a speed of 0 both return 0, so no division by zero takes place.
  EXPECT_NEAR(hero->CallAniMenu("SideLeft", 2.0f, false), 0.75f, 1e-5) << "the menu clip's play time";
  EXPECT_EQ(hero->CallAniMenu("NoSuchClip", 2.0f, false), 0.0f);
  EXPECT_EQ(hero->CallAniMenu("SideLeft", 0.0f, false), 0.0f) << "a stopped clip has no play time";
}

}  // namespace
}  // namespace runner::test
