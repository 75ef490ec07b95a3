/*
 * Runs a CameraController through simulated frames at 60 per second and checks where it puts the
 * camera before, during and after a run. CameraFixture builds a small scene: a runner under a
 * hidden holder, and a camera object carrying an animator, a cue counter and the controller. Tests
 * that need following go through BeginFollowing, which plays the menu move and waits until the
 * controller takes over; they then move the runner or change the controller's fields and step
 * frames with Wait. Scene and controller share state through the core::Modules statics, so the
 * fixture resets these before and after each test.
 */
#include "core/Modules.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StateReport.h"
#include "platform/engine/Time.h"
#include "runner/CameraController.h"
#include "runner/HeroController.h"
#include "tests/core/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace runner::test {
using platform::engine::Engine;
using platform::engine::Object;
using platform::engine::Vector3;

namespace {

// Counts the start cue of the camera's run-view clip (the main page starts the run on it).
class StartCue : public platform::engine::Behaviour<StartCue> {
 public:
  static constexpr const char* kClassName = "CameraTestStartCue";
  // The clip's event carries just a method name, so the method must be registered under exactly
  // that name for the cue to reach this component.
  static void Register(platform::engine::ClassBuilder<StartCue>& b) { b.Method("StartMainGame", &StartCue::StartMainGame); }
  void StartMainGame() { ++calls; }
  int calls = 0;
};

// The menu-to-run-view animator of the main camera, as the scene has it: "TriPlay" plays the 0.8 s
// move of the state "CameraMenuRun", whose cue at 0.5 s starts the run; "TriReset" goes back.
std::shared_ptr<platform::animation::AnimatorController> CameraAnimation() {
  // The clip gets an event but no curves, so playing it does not shift the camera and tests can
  // still compare with the origin point exactly.
  auto move = std::make_shared<platform::animation::AnimationClip>("PageStart", 0.8f, platform::animation::WrapMode::Once);
  move->AddEvent(0.5f, "StartMainGame");
  auto c = std::make_shared<platform::animation::AnimatorController>("MainPage");
  c->AddParameter("TriPlay", platform::animation::AnimatorParameterType::Trigger);
  c->AddParameter("TriReset", platform::animation::AnimatorParameterType::Trigger);
  const int menu = c->AddState("Menu", nullptr);
  const int run = c->AddState("CameraMenuRun", move);
  c->AddCondition(c->AddTransition(menu, run), "TriPlay", platform::animation::ConditionMode::If);
  // The source is -1, not an index returned by AddState, so the reset is not bound to one of the
  // two states above.
  platform::animation::AnimatorTransition& reset = c->AddTransition(-1, menu);
  reset.canTransitionToSelf = true;
  c->AddCondition(reset, "TriReset", platform::animation::ConditionMode::If);
  c->SetDefaultState(menu);
  return c;
}

class CameraFixture : public core::test::GameFixture {
 protected:
  void SetUp() override {
    core::Modules::ResetGame();
    // The runner stands where a test puts it: its object sits under a hidden holder, so only the
    // camera acts.
    Object* holder = e.CreateObject("Holder");
    holder->SetActive(false);
    runner = e.CreateObject("Hero", holder);
    hero = runner->AddComponent<HeroController>();
    core::Modules::mainCharacter = runner;
    Object* camObject = e.CreateObject("Main Camera");
    animator = camObject->AddComponent<platform::animation::Animator>();
    animator->SetController(CameraAnimation());
    cue = camObject->AddComponent<StartCue>();
    camera = camObject->AddComponent<CameraController>();
    // Set before CallStart, which places the camera from these values: position {0, 7, -10} and a
    // pitch of 15 degrees.
    camera->originPoint = {0, 7, -10};
    camera->originAngle = {15, 0, 0};
    // A frame of zero length lets the components start without advancing the clock.
    e.Frame(0);  // starts the components
    camera->CallStart();
  }
  void TearDown() override {
    // The engine member is destroyed after TearDown, so the static pointer is dropped here and
    // does not outlast the runner it points to.
    core::Modules::mainCharacter = nullptr;
    core::Modules::ResetGame();
  }

  void Wait(float seconds) {
    // Rounded rather than truncated, because a float product may land just under a whole number:
    // 0.6 s must give 36 frames, not 35.
    const int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) e.Frame(1.0 / 60);
  }
  // The tap to play: the camera's move into the run view and the start of following.
  void BeginFollowing() {
    animator->SetTrigger("TriPlay");
    // One second covers the 0.8 s move and the controller's next 0.1 s check. A failed ASSERT_TRUE
    // below leaves this helper, not the calling test.
    Wait(1.0f);
    ASSERT_TRUE(camera->mesStartFollow);
  }
  Vector3 Cam() const { return camera->GetObject().Position(); }
  Vector3 CamAngles() const { return camera->GetObject().EulerAngles(); }
  // Maps an angle from 0..360 to -180..180, so 340 reads as -20 and can be compared with small
  // negative targets; 180 itself stays 180.
  static float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

  // The engine creates and destroys the scene's objects; the raw pointers below are borrowed from
  // it.
  Engine e;
  Object* runner = nullptr;
  HeroController* hero = nullptr;
  platform::animation::Animator* animator = nullptr;
  StartCue* cue = nullptr;
  CameraController* camera = nullptr;
};

// ---- the start of a run ----

TEST_F(CameraFixture, FollowingBeginsOnceTheRunViewMoveHasPlayedOut) {
  EXPECT_EQ(Cam(), (Vector3{0, 7, -10}));
  // The runner is moved aside first, so a camera that followed too early would show up as a
  // changed x during the menu.
  runner->SetPosition({5, 0, 0});
  Wait(2);  // the menu: the animator holds the camera
  EXPECT_FALSE(camera->mesStartFollow);
  EXPECT_EQ(Cam(), (Vector3{0, 7, -10}));

  animator->SetTrigger("TriPlay");
  // 0.6 s lies between the cue at 0.5 s and the end of the move at 0.8 s, so the cue has fired
  // while the animator still holds the camera.
  Wait(0.6f);
  EXPECT_EQ(cue->calls, 1) << "the animator still runs when the move's cue comes";
  EXPECT_FALSE(camera->mesStartFollow);
  EXPECT_TRUE(animator->Enabled());
  Wait(0.4f);  // the move has ended and the next check (every 0.1 s) has seen it
  EXPECT_TRUE(camera->mesStartFollow);
  EXPECT_FALSE(animator->Enabled());
  EXPECT_EQ(camera->objectFollow, runner);
  // The offset is the origin point itself, not the distance at this moment, which would be {-5, 7,
  // -10} with the runner at x = 5.
  EXPECT_EQ(camera->deltaPoint, (Vector3{0, 7, -10}));
  EXPECT_EQ(camera->originDeltaPoint, (Vector3{0, 7, -10}));
  EXPECT_EQ(camera->deltaAngle, (Vector3{15, 0, 0}));
  Wait(3);
  EXPECT_NEAR(Cam().x, 5, 1e-3) << "now it follows the runner";
}

TEST_F(CameraFixture, AGameResetReturnsToTheRunViewAndWaitsForTheAnimatorAgain) {
  BeginFollowing();
  // Follow time, offset and runner position are all disturbed first, so that CallStart has
  // something to undo.
  camera->timeFollow = 0.01f;
  camera->UpdateDeltaPoint({0, 3, 0});
  runner->SetPosition({-5, 2, 0});
  Wait(1);
  camera->CallStart();
  EXPECT_EQ(Cam(), (Vector3{0, 7, -10}));
  EXPECT_NEAR(Signed(CamAngles().x), 15, 1e-3);
  EXPECT_FLOAT_EQ(camera->timeFollow, 0.25f);
  EXPECT_FALSE(camera->mesStartFollow);
  EXPECT_EQ(camera->objectFollow, nullptr) << "the last run's runner is about to go";
  EXPECT_EQ(camera->deltaPoint, Vector3{});
  EXPECT_EQ(camera->velocityPoint, Vector3{});
  // The main page's reset: the animator back on in the menu state, and a new runner.
  animator->SetEnabled(true);
  animator->SetTrigger("TriReset");
  e.Destroy(runner);
  // The new runner is a plain object without a HeroController, and the fixture's hero member is
  // not renewed, so it must not be used from here on.
  runner = e.CreateObject("Hero(Clone)");
  core::Modules::mainCharacter = runner;
  // Two seconds without TriPlay: the animator being enabled in the menu state must not be taken
  // for a finished move.
  Wait(2);
  EXPECT_FALSE(camera->mesStartFollow);
  EXPECT_EQ(Cam(), (Vector3{0, 7, -10}));
  BeginFollowing();
  EXPECT_EQ(camera->objectFollow, runner);
}

// ---- following ----

struct SmoothCase {
  float timeFollow;
  float coveredAfterTenthOfASecond;  // share of a 5 m lane change covered after 0.1 s, at least
  float butAtMost;
};

class CameraSmoothing : public CameraFixture, public ::testing::WithParamInterface<SmoothCase> {};

// Steps 300 frames (5 s) after a 5 m lane change. x may neither fall back nor pass 5, with 1e-5 of
// slack for float rounding, and frame 6, which is 0.1 s in, is checked against the case's two
// shares.
TEST_P(CameraSmoothing, TheCameraGlidesToTheOffsetWithoutOvershooting) {
  BeginFollowing();
  camera->timeFollow = GetParam().timeFollow;
  runner->SetPosition({5, 0, 0});
  float last = Cam().x;
  for (int frame = 1; frame <= 300; ++frame) {
    e.Frame(1.0 / 60);
    const float x = Cam().x;
    EXPECT_GE(x, last - 1e-5f) << "frame " << frame;
    EXPECT_LE(x, 5 + 1e-5f) << "frame " << frame << ": no overshoot";
    last = x;
    if (frame == 6) {
      EXPECT_GE(x / 5, GetParam().coveredAfterTenthOfASecond);
      EXPECT_LE(x / 5, GetParam().butAtMost);
    }
  }
  EXPECT_NEAR(Cam().x, 5, 1e-3);
  EXPECT_NEAR(Cam().y, 7, 1e-3);
  EXPECT_NEAR(Cam().z, -10, 1e-3);
}

// In metres of the 5 m change after 0.1 s: a follow time of 0.01 covers at least 4.95, 0.25 covers
// 0.6 to 1.5, and 0.5 covers 0.15 to 0.6.
INSTANTIATE_TEST_SUITE_P(FollowTimes, CameraSmoothing,
                         ::testing::Values(SmoothCase{0.01f, 0.99f, 1.0f},    // a backward crash snaps
                                           SmoothCase{0.25f, 0.12f, 0.3f},    // the normal hang
                                           SmoothCase{0.5f, 0.03f, 0.12f}));  // a camera gate

TEST_F(CameraFixture, AnglesFollowTheShortWayRound) {
  BeginFollowing();
  camera->timeFollow = 0.1f;
  runner->SetEulerAngles({0, -20, 0});  // 340 degrees
  for (int frame = 0; frame < 120; ++frame) {
    e.Frame(1.0 / 60);
    const float yaw = Signed(CamAngles().y);
    // A turn the long way would start with positive yaw, so the bounds 0 and -20 catch a wrong
    // direction from its first visible step.
    EXPECT_LE(yaw, 1e-3f);
    EXPECT_GE(yaw, -20 - 1e-3f) << "it turns through 350, not through 180";
  }
  EXPECT_NEAR(Signed(CamAngles().y), -20, 1e-2);
  EXPECT_NEAR(Signed(CamAngles().x), 15, 1e-2) << "the pitch offset stays";
}

TEST_F(CameraFixture, TheBalloonRaisesTheOffsetAndItsEndPutsItBack) {
  BeginFollowing();
  camera->timeFollow = 0.01f;
  // The change is added to the current offset: 7 + 3 puts the camera at y = 10 over a runner at
  // height 0, and ResetDeltaPoint brings it back to 7.
  camera->UpdateDeltaPoint({0, 3, 0});
  Wait(0.5f);
  EXPECT_NEAR(Cam().y, 10, 1e-3);
  camera->ResetDeltaPoint();
  Wait(0.5f);
  EXPECT_NEAR(Cam().y, 7, 1e-3);
}

TEST_F(CameraFixture, AGateFollowPointIsFollowedUntilItGoes) {
  BeginFollowing();
  Object* gate = e.CreateObject("PointFollow");
  // With the offset's z of -10 the camera should settle at 20 - 10 = 10, having started from -10.
  gate->SetPosition({0, 5, 20});
  camera->timeFollow = 0.5f;
  camera->SetObjectFollow(gate);
  Wait(0.1f);
  EXPECT_GT(Cam().z, -10);
  EXPECT_LT(Cam().z, 10) << "it glides, it does not jump";
  Wait(4);
  EXPECT_NEAR(Cam().z, 10, 1e-2);
  // The follow point is destroyed while still followed: the camera stays where it is.
  e.Destroy(gate);
  // Destroy takes effect when the frame is finished, so this must come before the camera is given
  // frames with its target gone.
  e.FinishFrame();
  const Vector3 before = Cam();
  Wait(0.5f);
  EXPECT_EQ(Cam(), before);
  EXPECT_EQ(camera->objectFollow, nullptr);
  camera->SetObjectFollow(runner);
  camera->ResetTimeFollow();
  Wait(3);
  EXPECT_NEAR(Cam().z, -10, 1e-2);
}

TEST_F(CameraFixture, WithTimeStoodStillTheCameraStandsStill) {
  BeginFollowing();
  runner->SetPosition({5, 0, 0});
  // The frames still run with a scale of 0, but no scaled time passes in them. The scale is static
  // and has to be put back to 1 for later tests.
  platform::engine::Time::SetTimeScale(0);
  Wait(0.5f);
  platform::engine::Time::SetTimeScale(1);
  EXPECT_EQ(Cam(), (Vector3{0, 7, -10}));
}

// ---- the roof rule ----

struct RoofCase {
  const char* name;
  float runnerY;
  bool underRoof;                  // allowUseHoverbike false
  // Any one of these being true switches the roof rule off, even with underRoof set.
  bool jetpack, trampoline, hoverbike, balloonScene, bonusRoad;
  float heightAboveRunner;         // the camera's height over the runner once settled
};

class CameraRoof : public CameraFixture, public ::testing::WithParamInterface<RoofCase> {};

TEST_P(CameraRoof, UnderARoofTheCameraSinksAsTheRunnerClimbs) {
  const RoofCase& c = GetParam();
  BeginFollowing();
  // A follow time this short lets the camera settle well within the half second below, so the
  // height measured is the target and not a point on the way.
  camera->timeFollow = 0.01f;
  core::Modules::allowUseHoverbike = !c.underRoof;
  core::Modules::useRocket = c.jetpack;
  core::Modules::useJumper = c.trampoline;
  core::Modules::useCable = c.hoverbike;
  if (c.balloonScene) core::Modules::statusGame = core::StatusGame::flyScene;
  // The runner's object is inactive under the holder, yet the camera still reads this flag from
  // its HeroController.
  hero->hideMeshBonus = c.bonusRoad;
  runner->SetPosition({0, c.runnerY, 0});
  Wait(0.5f);
  EXPECT_NEAR(Cam().y - c.runnerY, c.heightAboveRunner, 1e-3);
}

// From -1 up to just below 14 the expected drop is (runnerY + 1) / 2.5. At 4 that is 5 / 2.5 = 2,
// leaving 5; at 13.9 it is 5.96, leaving 1.04. From 14 on the full 7 returns at once. The row at
// -10 has its own figure, 10.7 / 2.5 = 4.28, leaving 2.72.
INSTANTIATE_TEST_SUITE_P(
    Heights, CameraRoof,
    ::testing::Values(RoofCase{"onTheGround", -1, true, false, false, false, false, false, 7},
                      RoofCase{"fiveUp", 4, true, false, false, false, false, false, 5},  // 2 below the ground's
                      RoofCase{"justBelowTheLimit", 13.9f, true, false, false, false, false, false, 7 - 14.9f / 2.5f},
                      RoofCase{"atTheLimit", 14, true, false, false, false, false, false, 7},  // the full offset again
                      RoofCase{"high", 30, true, false, false, false, false, false, 7},
                      RoofCase{"belowTheTrack", -10, true, false, false, false, false, false, 7 - 10.7f / 2.5f},
                      RoofCase{"openRoad", 4, false, false, false, false, false, false, 7},
                      RoofCase{"jetpack", 4, true, true, false, false, false, false, 7},
                      RoofCase{"trampoline", 4, true, false, true, false, false, false, 7},
                      RoofCase{"hoverbike", 4, true, false, false, true, false, false, 7},
                      RoofCase{"balloonScene", 4, true, false, false, false, true, false, 7},
                      RoofCase{"bonusRoad", 4, true, false, false, false, false, true, 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraFixture, AZeroDivisorLeavesThePlainOffset) {
  BeginFollowing();
  camera->timeFollow = 0.01f;
  // The roof rule applies here but has nothing to divide by, so the camera stands at 4 + 7 = 11
  // instead of the lowered 9.
  camera->numConver = 0;
  core::Modules::allowUseHoverbike = false;
  runner->SetPosition({0, 4, 0});
  Wait(0.5f);
  EXPECT_NEAR(Cam().y, 11, 1e-3);
}

// ---- fixed shots ----

TEST_F(CameraFixture, AFixedShotHoldsThenFollowingResumesFromIt) {
  BeginFollowing();
  runner->SetPosition({0, 10, 0});
  // The arguments are position, angles, the seconds the shot holds and the follow time for the
  // glide afterwards; that follow time is already in place during the hold.
  camera->SetPointAngle({0, 19.5f, -5.5f}, {25, 0, 0}, 1.5f, 1.0f);
  EXPECT_FALSE(camera->allowFollow);
  EXPECT_FLOAT_EQ(camera->timeFollow, 1.0f);
  // 87 frames fall short of the 90 that make 1.5 s; the 6 frames further down bring the count to
  // 93, just past the end.
  Wait(1.45f);
  EXPECT_EQ(Cam(), (Vector3{0, 19.5f, -5.5f})) << "the shot holds";
  EXPECT_NEAR(Signed(CamAngles().x), 25, 1e-3);
  Wait(0.1f);
  EXPECT_TRUE(camera->allowFollow);
  EXPECT_LT(Vector3::Distance(Cam(), {0, 19.5f, -5.5f}), 0.5f) << "it leaves the shot slowly";
  Wait(8);
  EXPECT_NEAR(Cam().y, 17, 1e-2);
  EXPECT_NEAR(Cam().z, -10, 1e-2);
}

TEST_F(CameraFixture, ASecondShotIsNotCutShortByTheFirstOnesEnd) {
  BeginFollowing();
  camera->SetPointAngle({0, 19.5f, -5.5f}, {25, 0, 0}, 1.0f, 1.0f);
  Wait(0.5f);
  camera->SetPointAngle({3, 12, 0}, {10, 0, 0}, 1.0f, 0.5f);
  // The first shot would end at 1.0 s and the second ends at 1.5 s. This wait reaches 1.25 s,
  // between the two, and the next one reaches 1.75 s.
  Wait(0.75f);  // past the first shot's end
  EXPECT_FALSE(camera->allowFollow);
  EXPECT_EQ(Cam(), (Vector3{3, 12, 0}));
  Wait(0.5f);
  EXPECT_TRUE(camera->allowFollow);
}

// ---- dump ----

TEST_F(CameraFixture, TheDumpShowsWhatTheCameraFollows) {
  // AddTo writes into the object it is given, so a fresh one is used each time; otherwise an old
  // "camera" entry would survive and spoil the last check.
  platform::data::Json dump = platform::data::Json::object();
  platform::engine::StateReport::AddTo(dump);
  ASSERT_TRUE(dump.contains("camera"));
  EXPECT_EQ(dump["camera"]["objectFollow"], "");
  EXPECT_EQ(dump["camera"]["position"], (platform::data::Json::array({0.0, 7.0, -10.0})));
  BeginFollowing();
  camera->timeFollow = 0.5f;
  dump = platform::data::Json::object();
  platform::engine::StateReport::AddTo(dump);
  EXPECT_EQ(dump["camera"]["objectFollow"], "Hero");
  EXPECT_FLOAT_EQ(dump["camera"]["timeFollow"].get<float>(), 0.5f);
  e.Destroy(&camera->GetObject());
  // The camera's entry leaves the report once its object is really gone, which takes the end of
  // the frame.
  e.FinishFrame();
  dump = platform::data::Json::object();
  platform::engine::StateReport::AddTo(dump);
  EXPECT_FALSE(dump.contains("camera"));
}

}  // namespace
}  // namespace runner::test
