/*
 * Checks the chaser that follows the runner. During a run it records the runner step by step and,
 * once the record is long enough, replays the oldest entry, moving smoothly across and up but not
 * along the road. Its place along the road follows a shared distance level, near or far, with a
 * glide and a sound for a change. The end of a run picks a clip from how the runner fell. Tests
 * drive all this through the global modules and the runner's fields; status and level must be set
 * before the chaser is restarted.
 */
#include "core/Modules.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StateReport.h"
#include "platform/engine/Time.h"
#include "runner/HeroController.h"
#include "track/EnemyController.h"
#include "tests/core/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace track::test {
using platform::engine::Engine;
using platform::engine::Object;
using platform::engine::Vector3;

namespace {

// A chaser with its clips and two visible parts, and a runner that stands where the test puts it:
// the runner's object sits under a hidden holder so that only the chaser acts.
class ChaserFixture : public core::test::GameFixture {
 protected:
  void SetUp() override {
    core::Modules::ResetGame();
    core::Modules::moreSpeedAni = 0;
    core::Modules::maxSpeedAni = 1.75f;
    core::Modules::volumeAction = 1;
    near = std::make_shared<platform::audio::AudioClip>("near", std::vector<float>(4410, 0.5f));
    far = std::make_shared<platform::audio::AudioClip>("far", std::vector<float>(4410, 0.5f));
    // The modules get plain pointers; the fixture's shared pointers own the clips and keep them
    // alive during the test.
    core::Modules::audioPoNear = near.get();
    core::Modules::audioPoFar = far.get();
    Object* sounds = e.CreateObject("Sounds");
    for (int i = 0; i < 2; ++i) {
      auto* source = sounds->AddComponent<platform::audio::AudioSource>();
      // Silent until told otherwise, so a playing source means that the chaser made a sound.
      source->playOnAwake = false;
      core::Modules::audioSource.push_back(source);
    }

    Object* holder = e.CreateObject("Holder");
    holder->SetActive(false);
    heroObject = e.CreateObject("Hero", holder);
    hero = heroObject->AddComponent<runner::HeroController>();
    core::Modules::mainCharacter = heroObject;

    Object* enemy = e.CreateObject("EnemyLeft");
    body = e.CreateObject("Body", enemy);
    cap = e.CreateObject("Cap", enemy);
    ani = enemy->AddComponent<platform::animation::Animation>();
    // With automatic play off, whatever clip runs was started by the chaser or the test.
    ani->playAutomatically = false;
    AddClip("Run", 0.5f, platform::animation::WrapMode::Loop);
    AddClip("Jump", 0.4f, platform::animation::WrapMode::Once);
    AddClip("Fall", 0.4f, platform::animation::WrapMode::Once);
    AddClip("Stan", 1.0f, platform::animation::WrapMode::Once);
    AddClip("Attack", 1.0f, platform::animation::WrapMode::Once);
    AddClip("IdleStart", 2.0f, platform::animation::WrapMode::Loop);
    chaser = enemy->AddComponent<EnemyController>();
    chaser->pointZNear = -6;
    chaser->pointZFar = -30;
    chaser->pointX = 0;
    e.Frame(0);  // starts the components
  }
  void TearDown() override {
    // These globals point at objects the fixture is about to destroy; the next test must not find
    // them.
    core::Modules::mainCharacter = nullptr;
    core::Modules::audioSource.clear();
    core::Modules::audioPoNear = core::Modules::audioPoFar = nullptr;
    core::Modules::ResetGame();
  }

  void AddClip(const char* name, float length, platform::animation::WrapMode wrap) {
    ani->AddClip(std::make_shared<platform::animation::AnimationClip>(name, length, wrap));
  }
  // A run under way with the chaser restarted behind the runner, settled at the given level.
  void StartRun(int distance = 1) {
    core::Modules::statusGame = core::StatusGame::play;
    core::Modules::distanceEnemy = distance;
    // The old level is set to match, since a difference between the two is what starts a glide and
    // its sound.
    chaser->oldDistanceEnemy = distance;
    chaser->ReStart(false);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) e.Frame(0.02);  // one physics step and one frame each
  }
  Vector3 Chaser() const { return chaser->GetObject().Position(); }
  bool Shown() const { return body->ActiveSelf() && cap->ActiveSelf(); }
  // Not the opposite of Shown: with one part visible and the other hidden both are false, so a
  // half-done switch fails either check.
  bool Hidden() const { return !body->ActiveSelf() && !cap->ActiveSelf(); }
  const platform::audio::AudioClip* Sounded() const {
    for (auto* s : core::Modules::audioSource) {
      if (s->IsPlaying()) return s->Clip();
    }
    return nullptr;
  }

  Engine e;
  std::shared_ptr<platform::audio::AudioClip> near, far;
  Object* heroObject = nullptr;
  runner::HeroController* hero = nullptr;
  Object *body = nullptr, *cap = nullptr;
  platform::animation::Animation* ani = nullptr;
  EnemyController* chaser = nullptr;
};

// ---- the replayed path ----

struct LagCase {
  int delay;       // timeDelayFollow
  int firstMove;   // the recorded step on which the chaser first takes a new target
};

class ChaserLag : public ChaserFixture, public ::testing::WithParamInterface<LagCase> {};

// Each step adds one entry, and the step that brings the record to timeDelayFollow entries takes
// the oldest out. With a delay of 10, steps 1 to 9 fill it, step 10 replays the entry of step 1
// and leaves 9; with a delay of 1 the first step already replays its own entry.
TEST_P(ChaserLag, TheFirstMoveComesOnTheStepThatFillsTheRecord) {
  chaser->timeDelayFollow = GetParam().delay;
  StartRun();
  const double started = platform::engine::Time::GameTime();
  heroObject->SetPosition({5, 0, 0});  // a lane change, at once
  for (int step = 1; step < GetParam().firstMove; ++step) {
    Steps(1);
    EXPECT_FLOAT_EQ(chaser->pointNewEnemy.x, 0) << "step " << step << " is still the runner's old lane";
  }
  Steps(1);
  EXPECT_FLOAT_EQ(chaser->pointNewEnemy.x, 5);
  EXPECT_EQ(static_cast<int>(chaser->stepHero.size()), GetParam().delay - 1) << "the oldest entry left the record";
  EXPECT_NEAR(platform::engine::Time::GameTime() - started, 0.02 * GetParam().firstMove, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Delays, ChaserLag,
                         ::testing::Values(LagCase{10, 10},  // 0.2 s at 50 steps a second
                                           LagCase{3, 3}, LagCase{1, 1}),
                         [](const auto& info) { return "delay" + std::to_string(info.param.delay); });

TEST_F(ChaserFixture, ALaneChangeIsReplayedTenStepsLateAndSmoothed) {
  StartRun();
  // The runner slides from lane 0 to lane +1 over five steps, and up onto a ramp.
  std::vector<float> runnerX;
  std::vector<float> chaserX;
  for (int step = 1; step <= 60; ++step) {
    const float x = std::min(5.0f, step * 1.0f);
    heroObject->SetPosition({x, step <= 5 ? 0.0f : 1.0f, 0});
    runnerX.push_back(x);
    Steps(1);
    chaserX.push_back(Chaser().x);
  }
  for (int step = 1; step < 10; ++step) EXPECT_FLOAT_EQ(chaserX[step - 1], 0) << "step " << step;
  // Step 10 replays step 1 (x = 1): the chaser covers 20 x 0.02 = 0.4 of the way at once.
  EXPECT_NEAR(chaserX[9], 0.4f, 1e-5);
  // chaserX[i] belongs to step i + 1, which replays the step nine earlier, at runnerX[i - 9]: the
  // value of step 10, chaserX[9], is held against runnerX[0]. Earlier steps are held against
  // runnerX[0] too.
  for (size_t i = 1; i < chaserX.size(); ++i) {
    EXPECT_GE(chaserX[i], chaserX[i - 1]) << "the chaser never turns back";
    EXPECT_LE(chaserX[i], runnerX[i >= 9 ? i - 9 : 0] + 1e-5f) << "the chaser never leads the runner's path";
  }
  // The runner's final lane is replayed from step 14 on; closing 0.4 of the gap per step leaves
  // almost nothing of it by step 60.
  EXPECT_NEAR(chaserX.back(), 5, 1e-3) << "it ends in the runner's lane";
  EXPECT_NEAR(Chaser().y, 1, 1e-3) << "and at the runner's height";
  EXPECT_FLOAT_EQ(Chaser().z, -6) << "the replay never moves it along the road";
}

TEST_F(ChaserFixture, TheStartOffsetShiftsTheWholeReplay) {
  chaser->pointX = 2;  // the chaser starts beside the runner's lane
  heroObject->SetPosition({0, 0.5f, 0});
  StartRun();
  // The offset is runner minus chaser at the start: 0 - 2 across, 0 in height because the chaser
  // is placed at the runner's height, and 0 - (-6) along the road. The replay takes it off again,
  // so a runner at -5 puts the chaser at -5 + 2 = -3.
  EXPECT_EQ(chaser->detalPoint, (Vector3{-2, 0, 6}));
  heroObject->SetPosition({-5, 0.5f, 0});
  Steps(60);
  EXPECT_NEAR(Chaser().x, -3, 1e-3);
  EXPECT_NEAR(Chaser().y, 0.5f, 1e-3);
}

TEST_F(ChaserFixture, AfterACrashTheChaserClosesInOnTheLaneTheRunnerLeft) {
  StartRun();
  // After the crash oldPointBefore takes the place of the runner's own position: the chaser ends
  // at 5, not at 7.5 against the wall.
  hero->oldPointBefore = {5, 0, 0};
  heroObject->SetPosition({7.5f, 0, 0});  // thrown against the side wall
  core::Modules::statusGame = core::StatusGame::over;
  hero->statusHero = runner::StatusHero::fallB;
  Steps(60);
  EXPECT_NEAR(Chaser().x, 5, 1e-3);
  EXPECT_FALSE(chaser->stepHero.empty()) << "the record keeps filling while the run is over";
}

struct PauseCase {
  const char* name;
  core::StatusGame status;
  float timeScale;
};

class ChaserPause : public ChaserFixture, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(ChaserPause, NothingIsRecordedOrMovedWithoutARunUnderWay) {
  StartRun();
  core::Modules::statusGame = GetParam().status;
  platform::engine::Time::SetTimeScale(GetParam().timeScale);
  heroObject->SetPosition({5, 2, 0});
  // Three reasons to act at once: a new lane, a new height and a changed level.
  core::Modules::distanceEnemy = 2;
  Steps(30);
  // The scale is global, so it is put back for whatever runs after this test.
  platform::engine::Time::SetTimeScale(1);
  EXPECT_TRUE(chaser->stepHero.empty());
  EXPECT_EQ(Chaser(), (Vector3{0, 0, -6}));
  EXPECT_FALSE(chaser->mesMoveNearFar);
}

INSTANTIATE_TEST_SUITE_P(States, ChaserPause,
                         ::testing::Values(PauseCase{"menu", core::StatusGame::menu, 1},
                                           PauseCase{"start", core::StatusGame::start, 1},
                                           PauseCase{"pause", core::StatusGame::pause, 1},
                                           PauseCase{"timeStopped", core::StatusGame::play, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChaserFixture, ARunnerThatGoesAwayStopsTheReplayWithoutHarm) {
  StartRun();
  Steps(3);
  e.Destroy(heroObject);
  core::Modules::mainCharacter = nullptr;
  e.FinishFrame();
  core::Modules::statusGame = core::StatusGame::over;
  Steps(20);
  EXPECT_EQ(chaser->myHero, nullptr);
  // The three entries from before stay: without a runner nothing is added, and the end of the run
  // is not judged either.
  EXPECT_EQ(chaser->stepHero.size(), 3u);
  EXPECT_FALSE(chaser->overGame);
}

// ---- near and far ----

TEST_F(ChaserFixture, PlacingFollowsTheDistanceLevel) {
  heroObject->SetPosition({0, 1.5f, 0});
  StartRun(2);
  EXPECT_EQ(Chaser(), (Vector3{0, 1.5f, -30})) << "far, at the runner's height";
  EXPECT_TRUE(Hidden());
  // Off its lane and height, to show that placing with false keeps x = 5 but takes the runner's
  // height, while true further down goes back to x = 0.
  chaser->GetObject().SetPosition({5, 0, -30});
  core::Modules::distanceEnemy = 1;
  chaser->SetNearFarPoint(false);
  EXPECT_EQ(Chaser(), (Vector3{5, 1.5f, -6})) << "near, keeping its x";
  EXPECT_EQ(chaser->pointNewEnemy, Chaser());
  EXPECT_TRUE(Shown());
  core::Modules::distanceEnemy = 0;  // the catch places it near
  chaser->SetNearFarPoint(true);
  EXPECT_EQ(Chaser(), (Vector3{0, 1.5f, -6}));
  EXPECT_TRUE(Shown());
}

// One change of level. Visibility is given twice because it can change on arrival: going far, the
// chaser stays visible during the glide and is hidden at its end; coming near, it is shown from
// the first frame, except on the bonus road, where it stays hidden.
struct DistanceCase {
  const char* name;
  int from, to;
  bool bonusRoad;
  float endZ;
  bool shownOnTheWay, shownAfter;
  bool nearSound;
};

class ChaserDistance : public ChaserFixture, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(ChaserDistance, AChangeOfLevelGlidesThereWithItsSound) {
  const DistanceCase& c = GetParam();
  StartRun(c.from);
  core::Modules::useBonus = c.bonusRoad;
  core::Modules::distanceEnemy = c.to;
  Steps(1);
  EXPECT_TRUE(chaser->mesMoveNearFar);
  EXPECT_EQ(chaser->oldDistanceEnemy, c.to);
  EXPECT_EQ(Sounded(), c.nearSound ? near.get() : far.get());
  EXPECT_FLOAT_EQ(chaser->speedMove, 0.78f * 15);
  const float firstZ = Chaser().z;
  // 0.78 x 15 = 11.7 m/s, so one frame covers 0.234 m.
  EXPECT_NEAR(std::abs(firstZ - (c.from > 1 ? -30 : -6)), 0.78f * 15 * 0.02f, 1e-4) << "one frame at speedMove";
  EXPECT_EQ(Shown(), c.shownOnTheWay);
  int frames = 1;
  while (chaser->mesMoveNearFar && frames < 500) {
    Steps(1);
    ++frames;
    // Skips the arrival frame, in which the visibility may already have switched.
    if (chaser->mesMoveNearFar) {
      EXPECT_EQ(Shown(), c.shownOnTheWay) << "frame " << frames;
    }
  }
  EXPECT_FALSE(chaser->mesMoveNearFar);
  EXPECT_FLOAT_EQ(Chaser().z, c.endZ);
  // 24 / 11.7 is 2.05 s, about 103 frames; the slack of 0.03 s covers rounding up to a whole
  // frame.
  EXPECT_NEAR(frames * 0.02f, 24 / (0.78f * 15), 0.03f) << "24 m at speedMove";
  EXPECT_EQ(Shown(), c.shownAfter);
  EXPECT_EQ(Hidden(), !c.shownAfter);
}

INSTANTIATE_TEST_SUITE_P(Levels, ChaserDistance,
                         ::testing::Values(DistanceCase{"nearToFar", 1, 2, false, -30, true, false, false},
                                           DistanceCase{"farToNear", 2, 1, false, -6, true, true, true},
                                           DistanceCase{"farToNearOnTheBonusRoad", 2, 1, true, -6, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChaserFixture, DistanceZeroChangesNothing) {
  StartRun(1);
  core::Modules::distanceEnemy = 0;
  Steps(30);
  // The 0 is not taken over as a new level: the chaser keeps 1 and its place near the runner.
  EXPECT_EQ(chaser->oldDistanceEnemy, 1);
  EXPECT_FALSE(chaser->mesMoveNearFar);
  EXPECT_FLOAT_EQ(Chaser().z, -6);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Sounded(), nullptr);
}

TEST_F(ChaserFixture, TheSoundsCanBeSwitchedOff) {
  StartRun(1);
  chaser->playAudio = false;
  core::Modules::distanceEnemy = 2;
  Steps(1);
  EXPECT_TRUE(chaser->mesMoveNearFar);
  EXPECT_EQ(Sounded(), nullptr);
}

TEST_F(ChaserFixture, AStumblePlacesItNearAndTheChangeStillSounds) {
  // The runner's stumble sets near and places the chaser at once; the change of level still plays
  // the closing-in sound and ends at once.
  StartRun(2);
  core::Modules::distanceEnemy = 1;
  // The level has to be set first, because the placing reads it. The chaser then stands at -6
  // already, so the glide that the changed level starts has no way to go and ends within one
  // frame.
  chaser->SetNearFarPoint(false);
  Steps(1);
  EXPECT_EQ(Sounded(), near.get());
  EXPECT_FALSE(chaser->mesMoveNearFar);
  EXPECT_FLOAT_EQ(Chaser().z, -6);
  EXPECT_TRUE(Shown());
}

TEST_F(ChaserFixture, OnTheBonusRoadOnlyHidingWorks) {
  StartRun(1);
  core::Modules::useBonus = true;
  chaser->HideMesh();
  // Has no effect while useBonus is set; once the flag is cleared the same call shows both parts.
  chaser->ShowMesh();
  EXPECT_TRUE(Hidden());
  core::Modules::useBonus = false;
  chaser->ShowMesh();
  EXPECT_TRUE(Shown());
}

// ---- clips ----

struct EndCase {
  const char* name;
  core::StatusGame status;
  runner::StatusHero runner;
  const char* clip;  // nullptr: none starts
  bool over;
};

class ChaserEnd : public ChaserFixture, public ::testing::WithParamInterface<EndCase> {};

// Two things must come together: a status of over or stop, and a runner in one of the crash states
// fallA, fallB or fallC. The last three cases lack one of them, so overGame stays false and the
// run clip goes on.
TEST_P(ChaserEnd, TheEndOfARunStartsTheClipOfTheRunnersFall) {
  const EndCase& c = GetParam();
  StartRun();
  ASSERT_TRUE(ani->IsPlaying("Run"));
  core::Modules::statusGame = c.status;
  hero->statusHero = c.runner;
  Steps(1);
  EXPECT_EQ(chaser->overGame, c.over);
  if (c.clip) {
    EXPECT_TRUE(ani->IsPlaying(c.clip));
    EXPECT_EQ(chaser->mesRunAniNow, c.runner);
    EXPECT_FLOAT_EQ(ani->State(c.clip)->speed, 0.75f);
    EXPECT_EQ(ani->State(c.clip)->wrapMode, platform::animation::WrapMode::Once);
  } else {
    EXPECT_TRUE(ani->IsPlaying("Run")) << "nothing new starts";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Falls, ChaserEnd,
    ::testing::Values(EndCase{"caught", core::StatusGame::over, runner::StatusHero::fallC, "Attack", true},
                      EndCase{"backCrash", core::StatusGame::over, runner::StatusHero::fallB, "Stan", true},
                      EndCase{"frontCrash", core::StatusGame::over, runner::StatusHero::fallA, "Stan", true},
                      EndCase{"raceDecided", core::StatusGame::stop, runner::StatusHero::fallC, "Attack", true},
                      EndCase{"inTheAir", core::StatusGame::over, runner::StatusHero::fall, nullptr, false},
                      EndCase{"stillRunning", core::StatusGame::over, runner::StatusHero::run, nullptr, false},
                      EndCase{"inPlay", core::StatusGame::play, runner::StatusHero::fallC, nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChaserFixture, ACrashInTheAirWaitsForTheLandingToCatch) {
  StartRun();
  core::Modules::statusGame = core::StatusGame::over;
  hero->statusHero = runner::StatusHero::fall;
  Steps(10);
  EXPECT_FALSE(chaser->overGame);
  EXPECT_FALSE(ani->IsPlaying("Attack"));
  hero->statusHero = runner::StatusHero::fallC;
  Steps(1);
  EXPECT_TRUE(chaser->overGame);
  EXPECT_TRUE(ani->IsPlaying("Attack"));
  // Moved well into the clip: a second start would put the time back near 0, while normal play
  // brings it to 0.5 + 0.02 x 0.75 = 0.515.
  ani->State("Attack")->SetTime(0.5f);
  Steps(1);
  EXPECT_GT(ani->State("Attack")->Time(), 0.5f) << "the catch starts once, not every frame";
}

struct SpeedCase {
  float moreSpeedAni;
  float expected;
};

class ChaserRunSpeed : public ChaserFixture, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(ChaserRunSpeed, TheRunClipSpeedsUpWithTheRunnerUpToItsCap) {
  core::Modules::moreSpeedAni = GetParam().moreSpeedAni;
  StartRun();
  ASSERT_TRUE(ani->IsPlaying("Run"));
  EXPECT_FLOAT_EQ(ani->State("Run")->speed, GetParam().expected);
  EXPECT_EQ(ani->State("Run")->wrapMode, platform::animation::WrapMode::Loop);
  EXPECT_EQ(chaser->mesRunAniNow, runner::StatusHero::run);
}

INSTANTIATE_TEST_SUITE_P(Speeds, ChaserRunSpeed,
                         ::testing::Values(SpeedCase{0, 0.75f}, SpeedCase{0.5f, 1.25f}, SpeedCase{1.0f, 1.75f},
                                           SpeedCase{2.0f, 1.75f}),
                         [](const auto& info) {
                           // Test names take no decimal point, so the value is multiplied by ten:
                           // 0.5 becomes more5 and 2.0 becomes more20.
                           return "more" + std::to_string(std::lround(info.param.moreSpeedAni * 10));
                         });

// ReStart(true) clears the end-of-run flag but leaves the clip alone; with false, as in StartRun,
// the run clip takes over.
TEST_F(ChaserFixture, AFirstStartLeavesTheMenuClipPlaying) {
  EXPECT_TRUE(ani->IsPlaying("IdleStart")) << "the idle clip from the start";
  EXPECT_EQ(chaser->mesRunAniNow, runner::StatusHero::idle);
  EXPECT_FLOAT_EQ(ani->State("IdleStart")->speed, 0.75f);
  chaser->overGame = true;
  core::Modules::statusGame = core::StatusGame::play;
  chaser->ReStart(true);
  EXPECT_FALSE(chaser->overGame);
  EXPECT_TRUE(ani->IsPlaying("IdleStart"));
  EXPECT_FALSE(ani->IsPlaying("Run"));
}

TEST_F(ChaserFixture, AReplayedJumpPlaysOnceThenTheCurrentStateTakesOver) {
  StartRun();
  hero->statusHero = runner::StatusHero::jump;
  Steps(10);  // the jump reaches the front of the record
  EXPECT_EQ(chaser->mesRunAniNow, runner::StatusHero::jump);
  EXPECT_TRUE(ani->IsPlaying("Jump"));
  EXPECT_EQ(ani->State("Jump")->wrapMode, platform::animation::WrapMode::Once);
  Steps(40);  // the 0.4 s clip at speed 0.75 has played out after 0.53 s
  EXPECT_TRUE(ani->IsPlaying("Jump")) << "a finished jump restarts while the replay is still in the air";
  // One pass of the clip lasts 0.53 s, so the 0.8 s of these 40 steps hold one restart; the second
  // pass has then run about 0.27 x 0.75 = 0.2 s of clip time.
  EXPECT_LT(ani->State("Jump")->Time(), 0.3f);
  hero->statusHero = runner::StatusHero::run;
  // The jumps still in the record are replayed first; the first run entry comes up on the tenth
  // step.
  Steps(10);
  EXPECT_EQ(chaser->mesRunAniNow, runner::StatusHero::run);
  EXPECT_TRUE(ani->IsPlaying("Run"));
  EXPECT_FALSE(ani->IsPlaying("Jump"));
}

TEST_F(ChaserFixture, AFinishedFallClipHoldsItsPose) {
  StartRun();
  hero->statusHero = runner::StatusHero::fall;
  Steps(10);
  EXPECT_TRUE(ani->IsPlaying("Fall"));
  Steps(40);
  // 40 steps outlast the clip's 0.53 s. Unlike the jump, a fall still being replayed does not
  // start its clip again.
  EXPECT_FALSE(ani->IsPlaying()) << "no clip restarts during a fall";
}

TEST_F(ChaserFixture, MenuClipsReportTheirPlayTime) {
  // The play time is length divided by speed: 2.0 / 0.5 = 4. A missing clip or a speed of 0 gives
  // 0 instead.
  EXPECT_FLOAT_EQ(chaser->CallAniMenu("IdleStart", 0.5f), 4.0f);
  EXPECT_TRUE(ani->IsPlaying("IdleStart"));
  EXPECT_FLOAT_EQ(chaser->CallAniMenu("Run", 1), 0.5f);
  EXPECT_TRUE(ani->IsPlaying("Run"));
  EXPECT_FALSE(ani->IsPlaying("IdleStart"));
  EXPECT_EQ(chaser->CallAniMenu("Missing", 1), 0);
  EXPECT_TRUE(ani->IsPlaying("Run")) << "a missing clip stops nothing";
  EXPECT_EQ(chaser->CallAniMenu("Run", 0), 0) << "a clip standing still has no play time";
}

TEST_F(ChaserFixture, WithoutClipsTheChaserStillRuns) {
  chaser->aniEnemy = nullptr;
  StartRun();
  hero->statusHero = runner::StatusHero::jump;
  // Two steps more than the record needs, so the jump has been replayed.
  Steps(12);
  EXPECT_EQ(chaser->mesRunAniNow, runner::StatusHero::jump) << "the replayed state is kept";
  core::Modules::statusGame = core::StatusGame::over;
  hero->statusHero = runner::StatusHero::fallC;
  Steps(1);
  EXPECT_TRUE(chaser->overGame);
  EXPECT_EQ(chaser->CallAniMenu("Run", 1), 0);
}

// ---- dump ----

TEST_F(ChaserFixture, TheDumpShowsTheChaserInTheScene) {
  StartRun();
  core::Modules::distanceEnemy = 2;
  Steps(1);
  platform::data::Json dump = platform::data::Json::object();
  platform::engine::StateReport::AddTo(dump);
  ASSERT_TRUE(dump.contains("enemy"));
  const platform::data::Json& enemy = dump["enemy"];
  EXPECT_EQ(enemy["position"].size(), 3u);
  EXPECT_NEAR(enemy["position"][2].get<double>(), Chaser().z, 1e-5);
  // The state is dumped as the number of its enum value; run is 1.
  EXPECT_EQ(enemy["mesRunAniNow"], 1);
  EXPECT_EQ(enemy["oldDistanceEnemy"], 2);
  EXPECT_EQ(enemy["overGame"], false);

  // The next game reset puts a new chaser in the scene; the old one's end leaves the new one's section.
  Object* next = e.CreateObject("EnemyLeft2");
  auto* second = next->AddComponent<EnemyController>();
  // A mark that tells the new chaser's section from the old one's, which shows 2.
  second->oldDistanceEnemy = 7;
  // In the menu the chaser ignores the shared level; in play it could replace the 7 with the 2 set
  // above.
  core::Modules::statusGame = core::StatusGame::menu;
  e.Frame(0);
  // The old chaser goes after the new one has started, so an end that dropped the section without
  // checking whose it is would remove the new one's.
  e.Destroy(&chaser->GetObject());
  e.FinishFrame();
  dump = platform::data::Json::object();
  platform::engine::StateReport::AddTo(dump);
  ASSERT_TRUE(dump.contains("enemy"));
  EXPECT_EQ(dump["enemy"]["oldDistanceEnemy"], 7);
  e.Destroy(next);
  e.FinishFrame();
  dump = platform::data::Json::object();
  platform::engine::StateReport::AddTo(dump);
  EXPECT_FALSE(dump.contains("enemy"));
}

}  // namespace
}  // namespace track::test
