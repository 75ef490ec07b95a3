// An obstacle's pass: whether it shows (by game state, guide, flight and chance) and what shows
// instead, its own motion towards the runner, the horn and lights in the runner's lane, and hiding
// once it is behind the runner.

#include "core/Modules.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "runner/BarrierController.h"
#include "runner/ItemInformation.h"
#include "tests/core/GameFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace runner::test {
namespace {

using platform::engine::Vector3;

// Sets up the least an obstacle needs: a runner at the origin, one speaker and a horn clip. With
// the runner at z 0, an obstacle's z is also its distance ahead.
class Obstacles : public core::test::GameFixture {
 public:
  void SetUp() override {
    // Modules holds global state that outlives a test, so it is reset first and the guide and game
    // state are set afterwards; the other order would lose them.
    core::Modules::ResetGame();
    core::Modules::gameGuide = "NO";
    core::Modules::statusGame = core::StatusGame::play;
    runner = e.CreateObject("Runner");
    core::Modules::mainCharacter = runner;
    speaker = e.CreateObject("Speaker")->AddComponent<platform::audio::AudioSource>();
    core::Modules::audioSource = {speaker};
    // 4 * 44100 samples are 4 s at 44.1 kHz. The horn must outlast the 20 frames (0.4 s) in which
    // it can start, or the IsPlaying check could find it already finished.
    e.GetSystem<platform::audio::AudioSystem>().AddClip(std::make_shared<platform::audio::AudioClip>("TrainHorn", std::vector<float>(4 * 44100, 0.5f)));
  }
  // The globals point at objects owned by this fixture's engine, which is destroyed with the
  // fixture. Clearing them here keeps dangling pointers out of the next test.
  void TearDown() override {
    core::Modules::mainCharacter = nullptr;
    core::Modules::audioSource.clear();
  }

  // The position is the obstacle's middle, so its near end lies half the length closer: at z 60
  // with length 10 it is at 55. The pass does not begin here; tests call CallStart() once the
  // other fields are set.
  BarrierController* Make(Vector3 at, float length) {
    platform::engine::Object* o = e.CreateObject("Obstacle");
    o->SetPosition(at);
    auto* b = o->AddComponent<BarrierController>();
    b->lengthBarrier = length;
    return b;
  }
  platform::engine::Object* Lights(BarrierController* b) {
    b->listLights = e.CreateObject("Lights", &b->GetObject());
    return b->listLights;
  }
  // One frame of 0.02 s gives one physics step, which lets the tests count movement in steps.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) e.Frame(0.02);
  }

  platform::engine::Engine e;
  platform::engine::Object* runner = nullptr;
  platform::audio::AudioSource* speaker = nullptr;
};

struct ShowCase {
  const char* name;
  core::StatusGame status;
  // Both the jump to the bonus road and the run on it can have the state bonusEffect; this flag
  // tells the two apart.
  bool bonusRoad;
  float z;        // the obstacle's middle; it is 2 long
  bool shown;
};

class Showing : public Obstacles, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(Showing, ByGameStateAndDistance) {
  const ShowCase& c = GetParam();
  core::Modules::statusGame = c.status;
  core::Modules::useBonus = c.bonusRoad;
  BarrierController* b = Make({0, 1, c.z}, 2);
  b->CallStart();
  EXPECT_EQ(b->GetObject().ActiveSelf(), c.shown) << c.name;
  EXPECT_EQ(b->startNow, c.shown) << c.name;
  // The pass is counted whether or not the obstacle shows, so hidden cases expect 1 as well.
  EXPECT_EQ(b->passes, 1);
}

// The two menu cases pin the limit. An obstacle 2 long at z 31 has its near end at exactly 30 and
// is hidden; at 31.01 the near end is just past 30 and it shows. The same z of 5 shows in play and
// on the bonus road but not during the bonus jump.
INSTANTIATE_TEST_SUITE_P(
    States, Showing,
    ::testing::Values(ShowCase{"play_near", core::StatusGame::play, false, 5, true},
                      ShowCase{"bonus_road_near", core::StatusGame::bonusEffect, true, 5, true},
                      ShowCase{"bonus_jump_near", core::StatusGame::bonusEffect, false, 5, false},
                      ShowCase{"bonus_jump_far", core::StatusGame::bonusEffect, false, 40, true},
                      ShowCase{"menu_at_the_take_off_range", core::StatusGame::menu, false, 31, false},
                      ShowCase{"menu_beyond_it", core::StatusGame::menu, false, 31.01f, true},
                      ShowCase{"start_near", core::StatusGame::start, false, 10, false},
                      ShowCase{"balloon_far", core::StatusGame::flyScene, false, 50, true},
                      ShowCase{"over", core::StatusGame::over, false, 50, false},
                      ShowCase{"stop", core::StatusGame::stop, false, 50, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Obstacles, TheGuideShowsNoObstacles) {
  core::Modules::gameGuide = "YES";
  BarrierController* b = Make({0, 1, 50}, 2);
  b->CallStart();
  EXPECT_FALSE(b->GetObject().ActiveSelf());
}

TEST_F(Obstacles, AFlightClearsShortObstaclesOnly) {
  // Loops over the addresses of the flags so that each flight is tested alone; every round
  // switches its flag off again before the next.
  for (bool* flight : {&core::Modules::useRocket, &core::Modules::useCable}) {
    *flight = true;
    // The lengths 3 and 10 lie on either side of the limit between short and long; the test does
    // not fix where that limit is.
    BarrierController* small = Make({0, 1, 50}, 3);
    BarrierController* train = Make({0, 1, 50}, 10);
    small->CallStart();
    train->CallStart();
    EXPECT_FALSE(small->GetObject().ActiveSelf());
    EXPECT_TRUE(train->GetObject().ActiveSelf());
    *flight = false;
  }
}

TEST_F(Obstacles, ALiveObstacleStartsWithItsLightsOffAndItsWarningAhead) {
  BarrierController* b = Make({0, 1, 50}, 2);
  platform::engine::Object* lights = Lights(b);
  // Stands for a horn already used in an earlier pass. CallStart() has to clear it, or a reused
  // obstacle would never warn again.
  b->statusPlay = true;
  b->CallStart();
  EXPECT_FALSE(lights->ActiveSelf());
  EXPECT_FALSE(b->statusPlay);
}

TEST_F(Obstacles, WhenItDoesNotShowItsReplacementIsSetUpInstead) {
  // Another obstacle, an item, and a group of items.
  BarrierController* b = Make({0, 1, 50}, 2);
  // A chance of 0 rules the obstacle out whatever the distance and game state, so the outcome does
  // not depend on the random draw.
  b->percentShow = 0;
  BarrierController* other = Make({0, 1, 50}, 2);
  // Switched off first, so that finding it active afterwards proves the call turned it on.
  other->GetObject().SetActive(false);
  b->objectOther = &other->GetObject();
  b->CallStart();
  EXPECT_FALSE(b->GetObject().ActiveSelf());
  EXPECT_TRUE(other->GetObject().ActiveSelf());
  // Being visible is not enough: the count and startNow show that the replacement's own start was
  // run, without which it would stand there and take no part in the pass.
  EXPECT_EQ(other->passes, 1);
  EXPECT_TRUE(other->startNow);

  platform::engine::Object* coin = e.CreateObject("Coin");
  auto* item = coin->AddComponent<ItemInformation>();
  coin->SetActive(false);
  // The previous call hid this obstacle, so it is switched on again before being used for another
  // pass.
  b->GetObject().SetActive(true);
  b->objectOther = coin;
  b->CallStart();
  EXPECT_TRUE(coin->ActiveSelf());
  EXPECT_EQ(item->passes, 1);

  platform::engine::Object* group = e.CreateObject("Coins");
  std::vector<ItemInformation*> coins;
  for (int i = 0; i < 3; ++i) {
    platform::engine::Object* c = e.CreateObject("Coin" + std::to_string(i), group);
    coins.push_back(c->AddComponent<ItemInformation>());
    c->SetActive(false);
  }
  // The group and its three coins are all off. Activating the group alone would leave the coins
  // hidden, so the call has to reach every child.
  group->SetActive(false);
  b->GetObject().SetActive(true);
  b->objectOther = group;
  b->CallStart();
  EXPECT_TRUE(group->ActiveSelf());
  for (ItemInformation* c : coins) {
    EXPECT_TRUE(c->GetObject().ActiveSelf());
    EXPECT_EQ(c->passes, 1);
  }
}

TEST_F(Obstacles, ATrainDrivesTowardsTheRunnerOnceWithinRange) {
  // With length 10 the near ends are at 55 and 101, one inside the range of 100 and one just
  // outside.
  BarrierController* near = Make({0, 2, 60}, 10);
  BarrierController* far = Make({0, 2, 106}, 10);  // its near end beyond 100
  near->speedMove = far->speedMove = 0.1f;
  near->CallStart();
  far->CallStart();
  Steps(10);
  // Ten steps of 0.1 * 0.78 make 0.78, so the train should stand at 59.22.
  EXPECT_NEAR(near->GetObject().Position().z, 60 - 10 * 0.1f * 0.78f, 1e-3) << "per physics step, scaled by the run speed";
  EXPECT_FLOAT_EQ(far->GetObject().Position().z, 106);
  core::Modules::statusGame = core::StatusGame::over;
  Steps(10);
  EXPECT_NEAR(near->GetObject().Position().z, 60 - 10 * 0.1f * 0.78f, 1e-3) << "only in play";
}

TEST_F(Obstacles, ItHidesOnceFarEnoughBehindTheRunner) {
  // The near end is the middle minus 5. At -19.9 it is -24.9 and the obstacle stays; at -20 it is
  // exactly -25 and it hides, so the limit itself counts as far enough.
  BarrierController* b = Make({0, 2, -19.9f}, 10);
  b->farMoreHide = 5;  // hidden at a near end of -10 - 10 - 5
  b->CallStart();
  Steps(1);
  EXPECT_TRUE(b->GetObject().ActiveSelf());
  b->GetObject().SetPosition({0, 2, -20});
  Steps(1);
  EXPECT_FALSE(b->GetObject().ActiveSelf());
  EXPECT_FALSE(b->startNow);
}

struct HornCase {
  const char* name;
  Vector3 runner;
  int percentPlay;
  bool warns;
};

class Horn : public Obstacles, public ::testing::WithParamInterface<HornCase> {};

// The obstacle moves 0.1 * 0.78 = 0.078 a step. After 5 steps it is at 70.61 and the horn is not
// due; after 25 it is at 69.05 and is. The distance is taken to the middle, since the near end is
// below 70 from the start.
TEST_P(Horn, SoundsOnceInTheRunnersLaneAndLevel) {
  const HornCase& c = GetParam();
  runner->SetPosition(c.runner);
  BarrierController* b = Make({0, 2, 71}, 10);
  platform::engine::Object* lights = Lights(b);
  b->speedMove = 0.1f;
  b->audioHorn = "TrainHorn";
  b->percentPlay = c.percentPlay;
  b->CallStart();
  Steps(5);
  EXPECT_FALSE(b->statusPlay) << "not due above distancePlay";
  EXPECT_EQ(speaker->Clip(), nullptr);
  Steps(20);  // 1.56 m nearer: z is below 70
  // Expected in the silent cases too: lane, level and chance are decided once, when the horn comes
  // due. A runner who changes into the lane later does not set it off.
  EXPECT_TRUE(b->statusPlay) << c.name;
  EXPECT_EQ(lights->ActiveSelf(), c.warns) << c.name;
  const platform::audio::AudioClip* horn = e.GetSystem<platform::audio::AudioSystem>().FindClip("TrainHorn").get();
  EXPECT_EQ(speaker->Clip() == horn, c.warns) << c.name;
  EXPECT_EQ(speaker->IsPlaying(), c.warns);
  // The sound and the lights are put out by hand, so a second warning in the next 20 steps would
  // be noticed.
  speaker->Stop();
  lights->SetActive(false);
  Steps(20);
  EXPECT_FALSE(lights->ActiveSelf()) << "once per pass";
  EXPECT_FALSE(speaker->IsPlaying());
}

// Lanes are 5 apart. A sideways distance of 4.9 still warns and 5 does not, so a runner in the
// middle of a lane change is warned. A runner at height 9 is too far above the obstacle's 2.
INSTANTIATE_TEST_SUITE_P(Lanes, Horn,
                         ::testing::Values(HornCase{"same_lane", {0, 0, 0}, 100, true},
                                           HornCase{"next_lane", {5, 0, 0}, 100, false},
                                           HornCase{"almost_next_lane", {4.9f, 0, 0}, 100, true},
                                           HornCase{"above_on_a_roof", {0, 9, 0}, 100, false},
                                           HornCase{"never_by_chance", {0, 0, 0}, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Obstacles, AResetObstacleStaysWhereItIs) {
  BarrierController* b = Make({0, 2, 50}, 10);
  b->speedMove = 0.1f;
  b->CallStart();
  // Without the reset the train would drive to 49.22 in these ten steps, as it is in range and the
  // game is in play.
  b->ResetBarrier();
  Steps(10);
  EXPECT_FLOAT_EQ(b->GetObject().Position().z, 50);
}

}  // namespace
}  // namespace runner::test
