// The bonus road on the runner: the entry ends every power-up, the jump and the curtain, the
// build-up behind it (runner and chaser hidden, the bonus scene ordered, a fixed camera shot), the
// drop onto the road once the track has turned, and the three endings (a fall, a crash, the reward
// box) that close the curtain again and drop the runner onto a new normal scene with the run going on.

#include "track/BonusRoadDown.h"
#include "tests/runner/RideFixture.h"

#include <set>

namespace runner::test {
namespace {

// Adds the way onto the road to RideScene. These tests set startBonusRoad by hand where the game
// would have the track report that it has turned.
class BonusRoad : public RideScene {
 public:
  // Takes the entry and goes through the build-up until the runner stands on the road.
  void EnterRoad() {
    // The entry is placed at the runner's own x, so it is picked up from whichever lane the runner
    // is in.
    Take(core::TypeItems::roadBonus, Position().x);
    ASSERT_GT(TickUntil([&] { return hero->hideMeshBonus; }, 200), 0) << "the curtain covers the screen";
    Tick(5);
    // Set only after the runner has been hidden, as in the real order of events. Without this flag
    // the runner is held at the top of the jump and the wait below would run out.
    core::Modules::startBonusRoad = true;  // the track has turned: the road is ready
    ASSERT_GT(TickUntil([&] { return core::Modules::statusGame == core::StatusGame::play && Idle(); }, 300), 0);
    Tick(3);
    ASSERT_TRUE(core::Modules::useBonus);
  }
  // The runner is made of two separate objects, and both must be active; a half-hidden runner
  // counts as not shown.
  bool RunnerShown() const { return volume->ActiveSelf() && root->FindChild("Body")->ActiveSelf(); }
};

struct PowerUpCase {
  const char* name;
  core::TypeItems kind;
  bool* flag;
};

class BonusEndsPowerUps : public BonusRoad, public ::testing::WithParamInterface<PowerUpCase> {};

TEST_P(BonusEndsPowerUps, EveryPowerUpAndItsTimerEndsWhenTheRoadStarts) {
  const PowerUpCase& c = GetParam();
  // The hoverboard is started through its own call, the other power-ups through the common one.
  if (c.kind == core::TypeItems::hoverboard) hero->UseSkis();
  else hero->RunFunctionItem(c.kind, 0.0f, false);
  Tick(3);
  ASSERT_TRUE(*c.flag);
  // Read while the power-up runs. For the multiplier case that value already contains the bonus,
  // so 1 is expected there; in the other cases the value must stay as it is.
  const int multiplier = c.kind == core::TypeItems::xpoint ? 1 : core::Modules::xPointPlayer;
  Take(core::TypeItems::roadBonus, 0.0f);
  EXPECT_FALSE(core::Modules::usePower || core::Modules::useMagnet || core::Modules::useXPoint || core::Modules::useSkis ||
               core::Modules::useRocket || core::Modules::useCable || core::Modules::useJumper);
  EXPECT_EQ(core::Modules::xPointPlayer, multiplier) << "a running multiplier takes back what it added";
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
  EXPECT_EQ(core::Modules::statusGame, core::StatusGame::bonusEffect);
  EXPECT_TRUE(core::Modules::useBonus);
  EXPECT_FALSE(core::Modules::allowUseHoverbike) << "no head start on the bonus road";
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runBonus);
  // The timer closes some frames after the power-up has been ended. The flag and the run clip are
  // checked again afterwards, because a closing timer that ended its power-up once more would
  // disturb both.
  Tick(25);
  EXPECT_EQ(Panel(c.kind), nullptr) << "its timer has closed";
  EXPECT_FALSE(*c.flag) << "and nothing turned it back on";
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runBonus) << "the closing timer does not end the power-up a second time";
  // Each case looks for all five models, so a model put on by mistake is found as well.
  for (const char* model : {"Skis", "ShoeLeft", "Magnet", "Rocket", "Cable"}) {
    EXPECT_EQ(core::Modules::GetChildObject(root, model), nullptr) << model;
  }
}

INSTANTIATE_TEST_SUITE_P(PowerUps, BonusEndsPowerUps,
                         ::testing::Values(PowerUpCase{"sneakers", core::TypeItems::sneaker, &core::Modules::usePower},
                                           PowerUpCase{"magnet", core::TypeItems::magnet, &core::Modules::useMagnet},
                                           PowerUpCase{"multiplier", core::TypeItems::xpoint, &core::Modules::useXPoint},
                                           PowerUpCase{"hoverboard", core::TypeItems::hoverboard, &core::Modules::useSkis},
                                           PowerUpCase{"jetpack", core::TypeItems::jetpack, &core::Modules::useRocket},
                                           PowerUpCase{"hoverbike", core::TypeItems::hoverbike, &core::Modules::useCable}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BonusRoad, TheBuildUpHidesTheRunnerBehindTheCurtainAndDropsItOntoTheRoad) {
  // Starts from lane 1 so that the return to lane 0 and x 0 during the build-up is a real change.
  GoToLane(1);
  Take(core::TypeItems::roadBonus, 5.0f);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runBonus);
  EXPECT_TRUE(curtain->ActiveSelf()) << "the curtain starts to close";
  EXPECT_FALSE(hero->hideMeshBonus);

  bool coveredFirst = false;
  ASSERT_GT(TickUntil([&] {
              // Needs at least one frame in which the screen is covered and the runner is still
              // there. If the runner were hidden before the curtain had closed, the player would
              // see it vanish, and this would stay false.
              coveredFirst = coveredFirst || (CurtainCovers() && !hero->hideMeshBonus);
              return hero->hideMeshBonus;
            }, 200),
            0);
  EXPECT_TRUE(coveredFirst) << "the runner hides once the screen is covered";
  EXPECT_TRUE(curtain->GetComponent<platform::animation::Animator>()->IsInState("BGEffectBonusClose")) << "and the curtain opens";
  EXPECT_FALSE(RunnerShown()) << "hidden while the bonus scene is built";
  EXPECT_FALSE(chaserBody->ActiveSelf()) << "no chaser on the bonus road";
  EXPECT_EQ(hero->numberLaneOld, 0);
  EXPECT_FLOAT_EQ(Position().x, 0.0f);
  EXPECT_EQ(track->runFront, -1) << "the bonus scene is run backward first";
  EXPECT_EQ(track->indexScenesNow, 3);
  EXPECT_FALSE(camera->allowFollow) << "a fixed shot of the bonus scene";

  // 60 frames are 1.2 s with startBonusRoad still off. The runner must not come down on a timer of
  // its own, since the road might not be there yet.
  Tick(60);
  EXPECT_FLOAT_EQ(Position().y, hero->jumpBonusHeight) << "held at the top until the road is ready";
  EXPECT_EQ(core::Modules::statusGame, core::StatusGame::bonusEffect);
  EXPECT_FALSE(curtain->ActiveSelf()) << "the curtain has opened on the bonus scene";

  core::Modules::startBonusRoad = true;
  Tick();
  EXPECT_EQ(core::Modules::statusGame, core::StatusGame::play);
  // The signal is used up in the frame that acts on it; left on, it would release the next bonus
  // jump before its road was ready.
  EXPECT_FALSE(core::Modules::startBonusRoad);
  EXPECT_FALSE(hero->hideMeshBonus);
  EXPECT_TRUE(RunnerShown());
  ASSERT_GT(TickUntil([&] { return Idle(); }, 300), 0) << "the runner drops onto the road";
  EXPECT_NEAR(Position().y, 0, 0.3f);
  EXPECT_TRUE(core::Modules::useBonus);
  EXPECT_FALSE(chaserBody->ActiveSelf());
}

// ---- the endings ----

enum class Ending { fall, crash, box };

struct EndingCase {
  const char* name;
  Ending ending;
  // The clip expected right after the ending starts; it differs in each case and so shows which
  // ending was taken.
  TypeAniRun clip;
};

class BonusEnding : public BonusRoad, public ::testing::WithParamInterface<EndingCase> {};

// All three endings start in their own way and then share one closing: the curtain shuts, the
// runner is put high above a new scene, and it falls back into the normal run.
TEST_P(BonusEnding, TheCurtainClosesAndTheRunnerDropsOntoANewSceneWithTheRunGoingOn) {
  const EndingCase& c = GetParam();
  EnterRoad();
  // The four stocks are added up because the box picks one at random. Taken before the ending, the
  // sum gives the amount paid whatever the kind.
  const int stock = core::Modules::totalKey + core::Modules::totalSkis + core::Modules::totalHeadStart + core::Modules::totalScoreBooster;
  switch (c.ending) {
    case Ending::fall: root->SetPosition({0, -6, 0}); break;
    case Ending::crash: hero->ColliderWithBarrier(TypeFalling::front); break;
    case Ending::box: Take(core::TypeItems::boxBonus, 0.0f); break;
  }
  // Moving the runner below the road does nothing by itself; the fall is noticed in the next
  // frame. The crash and the box have taken effect by the end of the switch.
  if (c.ending == Ending::fall) Tick();
  EXPECT_EQ(core::Modules::statusGame, core::StatusGame::bonusEffect);
  EXPECT_TRUE(hero->overBonusRoad);
  EXPECT_EQ(hero->mesAniRunNow, c.clip);
  EXPECT_TRUE(curtain->ActiveSelf());
  if (c.ending == Ending::box) {
    const int paid = core::Modules::totalKey + core::Modules::totalSkis + core::Modules::totalHeadStart + core::Modules::totalScoreBooster - stock;
    EXPECT_TRUE(paid == 15 || paid == 10 || paid == 7) << "one stock reward: " << paid;
  }

  // Started after the ending, so the scene ordered for the bonus road on the way in is left out of
  // the count.
  Watch();
  bool offered = false;
  ASSERT_GT(TickWatching([&] {
              // Collected in every frame of the wait, because an offer that appeared and went away
              // again would be missed by a check at the end.
              offered = offered || core::Modules::statusGame == core::StatusGame::over || hero->IsInvoking("ShowBoxSaveMe");
              return !hero->overBonusRoad;
            }, 200),
            0);
  EXPECT_FALSE(offered) << "no continuation offer: the run goes on";
  EXPECT_EQ(core::Modules::statusGame, core::StatusGame::play);
  EXPECT_FALSE(core::Modules::useBonus);
  EXPECT_TRUE(core::Modules::allowUseHoverbike);
  EXPECT_EQ(sceneOrders, 1) << "a new normal scene";
  // The build-up set it to -1 to run the bonus scene backward. It has to be 1 again, or the normal
  // track would move the wrong way.
  EXPECT_EQ(track->runFront, 1);
  EXPECT_GT(Position().y, 15.0f) << "dropped from high up";
  EXPECT_EQ(hero->numberLaneOld, 0);
  EXPECT_TRUE(hero->checkFalling);

  ASSERT_GT(TickUntil([&] { return Idle(); }, 300), 0) << "lands on the new scene";
  EXPECT_NEAR(Position().y, 0, 0.3f);
  EXPECT_TRUE(hero->CheckAniRunBasic());
  EXPECT_EQ(core::Modules::statusGame, core::StatusGame::play);
}

INSTANTIATE_TEST_SUITE_P(Endings, BonusEnding,
                         ::testing::Values(EndingCase{"fall", Ending::fall, TypeAniRun::fallNormal},
                                           EndingCase{"crash", Ending::crash, TypeAniRun::dieBack},
                                           EndingCase{"box", Ending::box, TypeAniRun::idleMenu}),
                         [](const auto& info) { return std::string(info.param.name); });

// Repeats the random reward until each of the four kinds has come up, with at most 40 rounds. If
// the kinds were equally likely, one would be missing after 40 rounds in about 4 of 100,000 runs.
TEST_F(BonusRoad, EachStockRewardOfTheBoxComesUp) {
  // Kinds 1-4: keys, hoverboards, head starts, score boosters.
  constexpr int kAmounts[] = {15, 15, 10, 7};
  // Holds the indexes of the kinds and not the amounts: keys and hoverboards both pay 15, so a set
  // of amounts could not grow past three.
  std::set<int> paidAmounts;
  for (int round = 0; round < 40 && paidAmounts.size() < 4; ++round) {
    // Put back in each round, because the box pays nothing off the bonus road and the round before
    // has changed the game state.
    core::Modules::useBonus = true;
    core::Modules::statusGame = core::StatusGame::play;
    const int keys = core::Modules::totalKey, boards = core::Modules::totalSkis;
    // Zeroed, so these two totals are the amounts paid; for keys and boards the difference is
    // taken instead.
    core::Modules::totalHeadStart = core::Modules::totalScoreBooster = 0;
    hero->RunBoxBonus();
    const int paid[] = {core::Modules::totalKey - keys, core::Modules::totalSkis - boards, core::Modules::totalHeadStart,
                        core::Modules::totalScoreBooster};
    int kinds = 0;
    for (int k = 0; k < 4; ++k) {
      if (paid[k] == 0) continue;
      ++kinds;
      EXPECT_EQ(paid[k], kAmounts[k]) << "kind " << k + 1;
      paidAmounts.insert(k);
    }
    EXPECT_EQ(kinds, 1);
    // Drops the closing this round has started. While overBonusRoad is on, a further ending is
    // ignored, so without these two lines the next round would pay nothing.
    hero->CancelInvoke("CheckEffectBonusDone");
    hero->overBonusRoad = false;
  }
  EXPECT_EQ(paidAmounts.size(), 4u);
}

TEST_F(BonusRoad, TheBoxOffTheBonusRoadPaysNothing) {
  const int keys = core::Modules::totalKey, boards = core::Modules::totalSkis;
  hero->RunBoxBonus();
  EXPECT_EQ(core::Modules::totalKey, keys);
  EXPECT_EQ(core::Modules::totalSkis, boards);
  EXPECT_EQ(core::Modules::statusGame, core::StatusGame::play);
  EXPECT_FALSE(hero->overBonusRoad);
}

TEST_F(BonusRoad, ASecondEndingWhileTheCurtainClosesDoesNothing) {
  EnterRoad();
  // The value 1 starts the crash ending with the clip dieBack. The calls with 2 and 0 come while
  // its curtain is still closing and must leave the clip and the pending closing alone.
  hero->SetDownBonusRoad(1);
  ASSERT_EQ(hero->mesAniRunNow, TypeAniRun::dieBack);
  hero->SetDownBonusRoad(2);
  hero->SetDownBonusRoad(0);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::dieBack) << "the first ending's clip stays";
  Watch();
  ASSERT_GT(TickWatching([&] { return !hero->overBonusRoad; }, 200), 0);
  // Half a second more, so that a second closing running a little behind the first would still be
  // counted.
  Tick(30);
  EXPECT_EQ(sceneOrders, 1) << "one closing, one new scene";
  EXPECT_FALSE(hero->IsInvoking("CheckEffectBonusDone"));
}

TEST_F(BonusRoad, WithoutACurtainTheRoadNeitherWaitsForEver) {
  // The ride waits for the curtain at two points, before hiding the runner and before ending the
  // road. With no curtain object, both waits must end by themselves.
  core::Modules::panelBGEffectBonus = nullptr;
  Take(core::TypeItems::roadBonus, 0.0f);
  ASSERT_GT(TickUntil([&] { return hero->hideMeshBonus; }, 200), 0) << "nothing to wait for at the top";
  core::Modules::startBonusRoad = true;
  ASSERT_GT(TickUntil([&] { return core::Modules::statusGame == core::StatusGame::play && Idle(); }, 300), 0);
  hero->SetDownBonusRoad(1);
  ASSERT_GT(TickUntil([&] { return !hero->overBonusRoad; }, 50), 0);
  EXPECT_FALSE(core::Modules::useBonus);
}

// ---- a tile that drops away ----

TEST_F(BonusRoad, ARunnerOnADroppingTileFallsWithItAndTheRoadEnds) {
  // One bonus tile under the runner in place of the moving road.
  for (platform::engine::Object* t : road->tiles) t->SetActive(false);
  // The centre at -0.5 and a height of 1 put the tile's top at 0, the usual road level. The road's
  // own tiles are off, so this one is all there is to stand on.
  platform::engine::Object* tileObject = MakeBox(e, "BonusRoadDown", {0, -0.5f, 0}, {4.6f, 1, 5}, "ZOD-Terrain", false);
  auto* tile = tileObject->AddComponent<track::BonusRoadDown>();
  // The tile is its own parentTran, as it has no group above it in this test.
  tile->parentTran = tileObject;
  core::Modules::useBonus = true;
  // Starts 0.3 above the tile and marked as falling, so the runner comes down on it and sets it
  // off by a real landing.
  root->SetPosition({0, 0.3f, 0});
  hero->checkFalling = true;
  ASSERT_GT(TickUntil([&] { return tile->statusRun; }, 100), 0) << "the runner steps on the tile";

  bool groundWhileUp = true;
  ASSERT_GT(TickUntil([&] {
              // Tested in each frame until the tile drops, and only within 0.01, so the runner has
              // to stay on the surface as it sinks. One frame without ground makes the result
              // false for good.
              if (!tile->GetStatusTrap()) groundWhileUp = groundWhileUp && hero->CheckNearGround(0.01f);
              return tile->GetStatusTrap();
            }, 200),
            0);
  EXPECT_TRUE(groundWhileUp) << "the tile is ground at any depth of its sink until it drops";
  Tick(10);
  // The long reach of 100 makes this strict: a dropping tile still below the runner would be found
  // if it counted as ground, and no other tile is there to be hit.
  EXPECT_FALSE(hero->CheckNearGround(100.0f)) << "a dropping tile is no ground";
  // Nothing calls the ending here; the fall itself has to be noticed, as in the fall case above.
  ASSERT_GT(TickUntil([&] { return hero->overBonusRoad; }, 200), 0) << "the runner falls off the road";
  EXPECT_EQ(core::Modules::statusGame, core::StatusGame::bonusEffect);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::fallNormal);
}

}  // namespace
}  // namespace runner::test
