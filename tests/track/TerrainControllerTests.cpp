/*
 * Runs a track controller and its segment pool on small made-up catalogues and checks the shown
 * segments, score, speed and scene changes. Build turns a catalogue into inactive templates, has
 * the pool copy them for the scenes and gives the controller its scene indexes; tests built that
 * way call ResetTerrain before they read the shown list. Engine frames drive the motion, the score
 * and the speed ramp, while direct calls to AddNewTerrain and SetBonusScene step the road by hand.
 * Tests and controller share the static fields of core::Modules, so SetUp puts the starting values
 * in place first.
 */
#include "core/Modules.h"
#include "platform/engine/Engine.h"
#include "runner/ItemInformation.h"
#include "track/CreatePoolTerrains.h"
#include "track/TerrainController.h"
#include "track/TerrainInformation.h"
#include "tests/core/GameFixture.h"

#include <gtest/gtest.h>

namespace track::test {
using platform::engine::Engine;
using platform::engine::Object;

namespace {

// Filled by braces in this order. The last field may be left out, and the segment then supports
// the menu.
struct SegmentSpec {
  const char* code;
  float length;
  std::vector<std::string> variants;
  // Chance in percent that a variant is drawn in place of the segment. With 0 the shown codes
  // follow the scene list, unless recorded codes ask for a variant.
  int percent;
  bool supportMenu = true;
};

// A small catalogue, its pools built at once, and a track controller on a camera object.
class TrackFixture : public core::test::GameFixture {
 protected:
  // The numbers in normal and bonus are positions in scenes. Templates and scenes must be in the
  // pool before CallStart, which counts the copies to make; BuildAllNow then makes them without
  // waiting for physics steps.
  void Build(const std::vector<SegmentSpec>& catalogue, const std::vector<std::vector<std::string>>& scenes,
             std::vector<int> normal, std::vector<int> bonus = {}) {
    Object* templates = e.CreateObject("Templates");
    templates->SetActive(false);
    for (const auto& segment : catalogue) {
      Object* t = e.CreateObject(segment.code, templates);
      auto* info = t->AddComponent<TerrainInformation>();
      info->codeTerrain = segment.code;
      info->lengthTerrain = segment.length;
      info->listTerrainRan = segment.variants;
      info->percentRan = segment.percent;
      info->supportMenu = segment.supportMenu;
      Object* coins = e.CreateObject("Coins", t);
      info->containDisplays = coins;
      // One coin per segment gives each one a single display, whose passes counter shows whether
      // its reset has run.
      e.CreateObject("Coin", coins)->AddComponent<runner::ItemInformation>();
      pool->listTypeTerrain.push_back(t);
    }
    for (const auto& codes : scenes) pool->listSceneTerrain.emplace_back(codes);
    pool->CallStart();
    pool->BuildAllNow();
    track->listIndexScenesNormal = std::move(normal);
    track->listIndexScenesBonus = std::move(bonus);
    e.Frame(1.0 / 60);  // starts the components
  }

  // Gives the code of the segment really shown, so a variant appears under its own code and not
  // under that of the position it fills.
  std::vector<std::string> ShownCodes() const {
    std::vector<std::string> codes;
    for (auto* t : track->listShowTerrain) codes.push_back(t->codeTerrain);
    return codes;
  }
  // The position is that of the segment's centre, so neighbours lie half of each length apart.
  float Z(size_t i) const { return track->listShowTerrain[i]->GetObject().LocalPosition().z; }

  void SetUp() override {
    core::Modules::ResetGame();
    core::Modules::gameGuide = "NO";
    // ResetTerrain starts from this scene and position. Tests that need another start change these
    // fields before they call it.
    core::Modules::indexTypeTerrain = core::Modules::indexRunTerrain = 0;
    core::Modules::pointRunTerrain = 0;
    core::Modules::listCodeTerrain.clear();
    core::Modules::useBonus = false;
    Object* poolObject = e.CreateObject("PoolTerrains");
    pool = poolObject->AddComponent<CreatePoolTerrains>();
    core::Modules::poolTerrains = poolObject;
    track = e.CreateObject("Main Camera")->AddComponent<TerrainController>();
  }
  // The pool object belongs to the engine of this fixture, so the static pointer must not outlive
  // the test.
  void TearDown() override { core::Modules::poolTerrains = nullptr; }

  Engine e;
  CreatePoolTerrains* pool = nullptr;
  TerrainController* track = nullptr;
};

TEST_F(TrackFixture, PoolsHoldOneHiddenCopyPerCodeBuiltOnePerPhysicsStep) {
  Object* templates = e.CreateObject("Templates");
  templates->SetActive(false);
  Object* t = e.CreateObject("A", templates);
  t->AddComponent<TerrainInformation>()->codeTerrain = "A";
  pool->listTypeTerrain.push_back(t);
  // Each entry counts, including the repeated A and the code without a template: 3 here and 1 in
  // the next scene make 4.
  pool->listSceneTerrain.emplace_back(std::vector<std::string>{"A", "A", "missing"});
  pool->listSceneTerrain.emplace_back(std::vector<std::string>{"A"});
  pool->CallStart();
  EXPECT_EQ(pool->totalObject, 4);
  e.Frame(0.02);
  EXPECT_EQ(pool->runTime, 1) << "one copy per physics step";
  EXPECT_FLOAT_EQ(pool->GetPercent(), 0.25f);
  // Three more steps of 0.02 s handle the remaining three entries.
  e.Frame(0.06);
  ASSERT_TRUE(pool->IsComplete());
  ASSERT_EQ(pool->listUseTerrain.size(), 2u);
  ASSERT_EQ(pool->listUseTerrain[0].listTerrain.size(), 3u);
  EXPECT_EQ(pool->listUseTerrain[0].listTerrain[2], nullptr) << "a code without a template leaves an empty slot";
  EXPECT_FALSE(pool->listUseTerrain[1].listTerrain[0]->GetObject().ActiveSelf());
}

TEST_F(TrackFixture, SegmentsOfDifferentLengthsMeetEdgeToEdge) {
  Build({{"L20", 20, {}, 0}, {"S5", 5, {}, 0}, {"M10", 10, {}, 0}}, {{"L20", "S5", "M10", "S5", "L20", "M10"}}, {0});
  track->ResetTerrain();
  ASSERT_EQ(ShownCodes(), (std::vector<std::string>{"L20", "S5", "M10", "S5"}));
  EXPECT_FLOAT_EQ(Z(0), 0);
  EXPECT_FLOAT_EQ(Z(1), 12.5f) << "a 5 m segment after a 20 m one is centred 12.5 m on";
  // Half of 5 plus half of 10 is 7.5, and 12.5 + 7.5 = 20. The last one follows at 20 + 5 + 2.5 =
  // 27.5.
  EXPECT_FLOAT_EQ(Z(2), 20);
  EXPECT_FLOAT_EQ(Z(3), 27.5f);
}

TEST_F(TrackFixture, TheTrackMovesRecyclesAtMostOneSegmentAFrameAndScores) {
  Build({{"A", 10, {}, 0}, {"B", 10, {}, 0}}, {{"A", "B", "A", "B", "A", "B"}}, {0});
  track->ResetTerrain();
  core::Modules::statusGame = core::StatusGame::play;
  core::Modules::speedGame = 1;
  e.Frame(1.0);  // a long frame: moves 0.75 m (cut to a third of a second: 0.25 m)
  EXPECT_NEAR(Z(0), -0.25f, 1e-4);
  EXPECT_NEAR(core::Modules::scorePlayer, 0.25f, 1e-4);
  // Move the whole track 60 m back: only one segment may be recycled per frame.
  for (auto* t : track->listShowTerrain) t->GetObject().SetLocalPosition(t->GetObject().LocalPosition() - platform::engine::Vector3{0, 0, 60});
  e.Frame(1.0 / 60);
  EXPECT_EQ(track->listShowTerrain.size(), 4u);
  EXPECT_EQ(track->runCodeTerrain, 5);
  // The new segment is placed against its neighbour's current position, so the road has no gap
  // even after the jump.
  EXPECT_NEAR(Z(3), Z(2) + 10, 1e-4);
}

TEST_F(TrackFixture, TheScoreIsShownWithSevenDigitsAndTheMultiplier) {
  Build({{"A", 10, {}, 0}}, {{"A", "A", "A", "A", "A"}}, {0});
  track->ResetTerrain();
  core::Modules::statusGame = core::StatusGame::play;
  core::Modules::speedGame = 1;
  core::Modules::xPointPlayer = 2;
  core::Modules::scorePlayer = 1233.5f;
  e.Frame(0);  // no motion, no score
  core::Modules::scorePlayer = 1234.0f;
  e.Frame(1.0 / 60);
  // Speed 1 is 0.75 m a second, so one frame adds 0.0125 m, doubled by the multiplier to 0.025.
  // The text still shows 1234, padded with zeros.
  EXPECT_NEAR(core::Modules::scorePlayer, 1234.0f + 0.75f / 60 * 2, 1e-3);
  EXPECT_STREQ(track->ScoreText(), "0001234");
}

TEST_F(TrackFixture, TheGuideCyclesThroughTheFirstFourSegmentsWithoutScore) {
  Build({{"A", 10, {}, 0}, {"B", 10, {}, 0}, {"C", 10, {}, 0}}, {{"A", "B", "C", "A", "B", "C", "A"}}, {0});
  core::Modules::gameGuide = "YES";
  track->ResetTerrain();
  EXPECT_EQ(ShownCodes(), (std::vector<std::string>{"A", "B", "C", "A"}));
  // Outside the guide, position 4 would give B, so the A proves the wrap.
  track->AddNewTerrain(false);
  EXPECT_EQ(ShownCodes().back(), "A") << "position 4 wraps to 0 during the guide";
  core::Modules::statusGame = core::StatusGame::play;
  e.Frame(1.0 / 60);
  EXPECT_EQ(core::Modules::scorePlayer, 0);
}

TEST_F(TrackFixture, TheRoadWrapsAtTheEndOfItsListExceptOnTheBonusRoad) {
  Build({{"A", 10, {}, 0}, {"B", 10, {}, 0}}, {{"A", "B", "A", "B", "B"}}, {0});
  track->ResetTerrain();
  // The reset used positions 0 to 3, so this call places position 4 and leaves the counter at 5,
  // the length of the list. The next call has to wrap.
  track->AddNewTerrain(false);
  EXPECT_EQ(track->runCodeTerrain, 5);
  track->AddNewTerrain(false);
  EXPECT_EQ(ShownCodes().back(), "A") << "wrapped to position 0";
  core::Modules::useBonus = true;
  // The same end position as before the wrap, now with the bonus flag set: nothing is added.
  track->runCodeTerrain = 5;
  const size_t before = track->listShowTerrain.size();
  track->AddNewTerrain(false);
  EXPECT_EQ(track->listShowTerrain.size(), before) << "the bonus road runs out";
}

// A chance of 100 % takes the luck out of the draw, so only the place of V in the scene decides. A
// copy that the road itself needs within the next four positions may not be used up early.
TEST_F(TrackFixture, VariantsAreDrawnByChanceButNeverFromTheNextSegmentsOfTheRoad) {
  // Position 0 is A with variant V at 100 %. V exists at position 6 (free) in scene 0.
  Build({{"A", 10, {"V"}, 100}, {"B", 10, {}, 0}, {"V", 10, {}, 0}, {"N", 10, {"V"}, 0}},
        {{"A", "B", "B", "B", "B", "B", "V"}, {"A", "B", "V", "B", "B"}}, {0, 1});
  track->ResetTerrain();
  EXPECT_EQ(ShownCodes()[0], "V") << "with 100 % a free variant is always shown";
  // Scene 1: the only V is at position 2, inside the protected window of the next four segments.
  core::Modules::indexTypeTerrain = 1;
  track->ResetTerrain();
  EXPECT_EQ(ShownCodes()[0], "A");
}

// The chance is 0 for each segment, so a swap can only come from the recorded codes. Against the
// defaults A00, A07, A00, A00: B01 is a variant of A00 and is shown, A00 is no variant of A07, C02
// is a variant of A00, and A07 is not.
TEST_F(TrackFixture, ResumeCodesReplayTheRecordedVariantsThenNormalPlayResumes) {
  Build({{"A00", 10, {"B01", "C02"}, 0}, {"B01", 10, {}, 0}, {"C02", 10, {}, 0}, {"A07", 10, {"C02"}, 0},
         {"D00", 10, {}, 0}},
        {{"A00", "A07", "A00", "A00", "A00", "D00", "D00", "D00", "B01", "C02", "C02"}}, {0});
  core::Modules::listCodeTerrain = "B01;A00;C02;A07";
  track->ResetTerrain();
  EXPECT_EQ(ShownCodes(), (std::vector<std::string>{"B01", "A07", "C02", "A00"}))
      << "a recorded code is shown where it is a variant of the default, else the default";
  // The recorded codes are used up, so later segments are chosen in the normal way.
  EXPECT_EQ(track->listCodeTerrain, "");
}

TEST_F(TrackFixture, TheSpeedRampStepsEveryThreeSecondsInPlayAndStopsAboveTheCap) {
  Build({{"A", 10, {}, 0}}, {{"A", "A", "A", "A", "A"}}, {0});
  track->ResetTerrain();
  core::Modules::statusGame = core::StatusGame::play;
  core::Modules::speedGame = 0.78f;
  // 180 frames of 1/60 s make one ramp step, which adds 0.001 to the speed.
  for (int i = 0; i < 60 * 3; ++i) e.Frame(1.0 / 60);
  EXPECT_NEAR(core::Modules::speedGame, 0.781f, 1e-5);
  for (int i = 0; i < 60 * 3; ++i) e.Frame(1.0 / 60);
  EXPECT_NEAR(core::Modules::speedGame, 0.782f, 1e-5);
  // Starts just above the cap of 1.5: the next step sets the speed to exactly 1.5 and cancels the
  // repeating call.
  core::Modules::speedGame = 1.5005f;
  for (int i = 0; i < 60 * 3; ++i) e.Frame(1.0 / 60);
  EXPECT_FLOAT_EQ(core::Modules::speedGame, 1.5f);
  EXPECT_FALSE(track->IsInvoking("UpdateSpeedMap")) << "the ramp ends";
}

TEST_F(TrackFixture, TheGameOverSlideMovesAQuarterMetreAFrameForThirteenFrames) {
  Build({{"A", 10, {}, 0}}, {{"A", "A", "A", "A", "A"}}, {0});
  track->ResetTerrain();
  core::Modules::statusGame = core::StatusGame::over;
  int frames = 0;
  // Alternating short and long frames would give uneven steps if the slide used the frame time.
  // The limit of 100 ends the loop should the flag never be set.
  while (!core::Modules::runGameOverEffect && frames < 100) {
    e.Frame(frames % 2 ? 1.0 / 30 : 1.0 / 144);  // independent of the frame rate
    ++frames;
  }
  EXPECT_EQ(frames, 13);
  // The sign is positive: the track slides the opposite way to its motion in play, by 3.25 m in
  // all.
  EXPECT_NEAR(Z(0), 13 * 0.25f, 1e-4);
}

TEST_F(TrackFixture, TheBonusSceneRunsBackwardThenTurnsAtItsFirstSegment) {
  Build({{"N", 10, {}, 0}, {"B0", 10, {}, 0}, {"B1", 10, {}, 0}, {"B2", 10, {}, 0}},
        {{"N", "N", "N", "N", "N"}, {"N", "N", "N", "N", "N"}, {"B0", "B1", "B2", "B1", "B2", "B1", "B2"}}, {0, 1},
        {2});
  track->ResetTerrain();
  // Must be set before SetBonusScene, which saves this speed and then stops the track.
  core::Modules::speedGame = 1.2f;
  track->SetBonusScene();
  EXPECT_EQ(track->runFront, -1);
  EXPECT_EQ(track->indexScenesNow, 2);
  EXPECT_FLOAT_EQ(core::Modules::speedGame, 0);
  ASSERT_EQ(track->listShowTerrain.size(), 5u);
  // The scene has seven entries, and five are placed from the end down: positions 6, 5, 4, 3 and
  // 2. That leaves position 1 as the next one.
  EXPECT_EQ(ShownCodes()[0], "B2") << "the scene's last segment first, at z 0";
  EXPECT_FLOAT_EQ(Z(0), 0);
  EXPECT_FLOAT_EQ(Z(1), -10) << "the others behind it";
  EXPECT_EQ(track->runCodeTerrain, 1);
  track->AddNewTerrain(false);  // places B1 (position 1)
  track->AddNewTerrain(false);  // places B0 (position 0)
  EXPECT_EQ(ShownCodes().back(), "B0");
  // The counter has run below 0, so this call switches the direction, reverses the list to put B0
  // in front and restores the saved speed.
  track->AddNewTerrain(false);  // position -1: the turn
  EXPECT_EQ(track->runFront, 1);
  EXPECT_TRUE(core::Modules::startBonusRoad);
  EXPECT_FLOAT_EQ(core::Modules::speedGame, 1.2f) << "the speed saved at the start of the bonus scene";
  EXPECT_EQ(ShownCodes().front(), "B0") << "the shown list is reversed";

  track->SetNewScene(-1);
  EXPECT_EQ(track->indexScenesNow, 0) << "back to the saved normal scene";
  // With two normal scenes, each change has exactly one other scene to go to. Twenty rounds make
  // it very unlikely that a random draw which allowed repeats would go unnoticed.
  for (int i = 0; i < 20; ++i) {
    const int before = track->indexScenesNow;
    track->SetNewScene(-1);
    EXPECT_NE(track->indexScenesNow, before) << "a balloon never lands on the same scene";
  }
}

TEST_F(TrackFixture, TheResumePointInABonusSceneIsTheStartOfSceneZero) {
  Build({{"N", 10, {}, 0}, {"B", 10, {}, 0}}, {{"N", "N", "N", "N", "N"}, {"B", "B", "B", "B", "B", "B"}}, {0}, {1});
  track->ResetTerrain();
  track->SetBonusScene();
  // The current scene is the bonus scene at index 1, but the resume point names scene 0 instead,
  // so a resumed run does not begin on the bonus road.
  const auto p = track->GetPointRunTerrain();
  EXPECT_EQ(p.scene, 0);
  EXPECT_EQ(p.index, 0);
  EXPECT_EQ(p.z, 0);
}

TEST_F(TrackFixture, TheResumePointWalksBackToASegmentTheMenuCanShow) {
  Build({{"M", 10, {}, 0, true}, {"X", 10, {}, 0, false}},
        {{"M", "X", "X", "X", "X", "X", "X", "X"}}, {0});
  core::Modules::indexRunTerrain = 2;  // the track starts on X, X, X, X
  track->ResetTerrain();
  // The first shown segment is at position 2. Positions 2 and 1 are X, which the menu cannot show,
  // so the search ends at M in position 0.
  const auto p = track->GetPointRunTerrain();
  EXPECT_EQ(p.index, 0) << "the nearest lower position that supports the menu";
  EXPECT_EQ(p.z, 0);
}

TEST_F(TrackFixture, DeferredResetsShowTheDisplaysAFewObjectsAFrame) {
  Build({{"A", 10, {}, 0}}, {{"A", "A", "A", "A", "A"}}, {0});
  track->ResetTerrain();
  TerrainInformation* first = track->listShowTerrain[0];
  TerrainInformation* second = track->listShowTerrain[1];
  EXPECT_FALSE(first->startReset) << "the first segment is reset at once";
  // The coin's counter at 1 shows that its reset ran inside ResetTerrain, before any further
  // frame.
  EXPECT_EQ(first->listDisplays[0]->GetComponent<runner::ItemInformation>()->passes, 1);
  EXPECT_TRUE(second->startReset);
  // The second segment has a single display, so one frame is enough to finish its pending reset
  // and clear startReset.
  e.Frame(1.0 / 60);
  EXPECT_FALSE(second->startReset);
  EXPECT_EQ(second->listDisplays[0]->GetComponent<runner::ItemInformation>()->passes, 1);
}

}  // namespace
}  // namespace track::test
