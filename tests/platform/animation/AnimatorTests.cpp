/*
 * Checks Animator components running small state machines built in code. A test sets parameters,
 * lets frames pass and then reads the current state, the pose or the log of event calls.
 * Parameters only take effect when a frame is run, which is why several can be set or cancelled in
 * between. The dialog controller serves the fixture's tests; the others build their own machines
 * for number conditions, a count-down, steady playback and a camera move. Time scale is shared by
 * the whole process, so tests that change it have to put it back.
 */
#include "AnimationTestKit.h"

#include "platform/engine/StateReport.h"
#include "platform/engine/Time.h"
#include "tests/platform/testing/AllocationCounter.h"
#include "tests/platform/testing/ExpectErrors.h"

#include <gtest/gtest.h>

namespace platform::animation::test {
namespace {

using test::EventLog;
using test::Frames;
using test::Slide;

// A dialog: hidden until "TriOpen", the open clip calls PlayAudioShow, then it idles open;
// "TriClose" plays the close clip, whose end calls DeactiveBox.
std::shared_ptr<AnimatorController> DialogController() {
  auto open = Slide("BoxOpen", 0.5f, WrapMode::Once);
  open->AddEvent(0, "PlayAudioShow");
  auto close = Slide("BoxClose", 0.5f, WrapMode::Once);
  close->AddEvent(0.5f, "DeactiveBox");
  auto c = std::make_shared<AnimatorController>("Dialog");
  c->AddParameter("TriOpen", AnimatorParameterType::Trigger);
  c->AddParameter("TriClose", AnimatorParameterType::Trigger);
  // A state without a clip writes no pose, so the object stays as the previous state left it.
  const int idle = c->AddState("Idle", nullptr);
  const int opening = c->AddState("Open", open);
  const int shown = c->AddState("Shown", nullptr);
  const int closing = c->AddState("Close", close);
  // -1 as the source means any state, so the dialog can be opened or closed whatever it is doing.
  c->AddCondition(c->AddTransition(-1, opening), "TriOpen", ConditionMode::If);
  // This transition has no condition. It leaves once the open clip has played through, 0.5 s after
  // it was entered.
  c->AddTransition(opening, shown).hasExitTime = true;
  c->AddCondition(c->AddTransition(-1, closing), "TriClose", ConditionMode::If);
  c->SetDefaultState(idle);
  return c;
}

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    box = e.CreateObject("mesPauseGame");
    animator = box->AddComponent<Animator>();
    log = box->AddComponent<EventLog>();
    animator->SetController(DialogController());
  }
  // Runs even when a test stops at a failed assertion, so a frozen time scale cannot leak into the
  // next test.
  void TearDown() override { engine::Time::SetTimeScale(1); }

  engine::Engine e;
  engine::Object* box = nullptr;
  Animator* animator = nullptr;
  EventLog* log = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndAnswersStateQueries) {
  // Read before any frame has run: setting the controller already enters the default state.
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_FALSE(animator->IsInState("Open"));
  Frames(e, 3);
  EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, TriggerFiresItsTransitionAndIsUsedUp) {
  animator->SetTrigger("TriOpen");
  // One frame both takes the transition and advances the new state, so the event at time 0 fires
  // at once.
  Frames(e, 1);
  EXPECT_EQ(animator->CurrentStateName(), "Open");
  EXPECT_EQ(log->calls, (std::vector<std::string>{"PlayAudioShow"}));
  Frames(e, 10);
  EXPECT_EQ(log->calls.size(), 1u);  // the trigger was used up: the open state is not entered again
  // The frame that entered the state counts too: 11 frames of 1/60 s over a 0.5 s clip are about
  // 0.367 of its length.
  EXPECT_NEAR(animator->NormalizedTime(), 11.0f / 60 / 0.5f, 1e-3f);
}

TEST_F(AnimatorTest, ExitTimeMovesOnWhenTheClipHasPlayed) {
  animator->SetTrigger("TriOpen");
  // 29 frames are 0.483 s, just short of the clip's end at 0.5 s, and 31 frames are 0.517 s, just
  // past it.
  Frames(e, 29);
  EXPECT_TRUE(animator->IsInState("Open"));
  Frames(e, 2);
  EXPECT_TRUE(animator->IsInState("Shown"));
  EXPECT_NEAR(box->LocalPosition().x, 0.5f, 1e-4f);  // an empty state holds the pose
}

TEST_F(AnimatorTest, ResetTriggerCancelsAPendingTrigger) {
  animator->SetTrigger("TriOpen");
  animator->ResetTrigger("TriOpen");
  Frames(e, 2);
  EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, CloseClipHidesTheDialogAndShowingAgainStartsOver) {
  animator->SetTrigger("TriOpen");
  Frames(e, 40);
  animator->SetTrigger("TriClose");
  // The close clip ends after 0.5 s and its event hides the box from within the animator's own
  // advance. The remaining frames must do nothing more.
  Frames(e, 40);
  EXPECT_FALSE(box->ActiveSelf());
  EXPECT_EQ(log->calls, (std::vector<std::string>{"PlayAudioShow", "DeactiveBox"}));
  box->SetActive(true);
  // Showing the box again puts the machine back in its default state at once, without a frame.
  // Otherwise it would still be in Close and the dialog could not start over.
  EXPECT_TRUE(animator->IsInState("Idle"));
  animator->SetTrigger("TriOpen");
  Frames(e, 1);
  EXPECT_EQ(log->calls.back(), "PlayAudioShow");
}

TEST_F(AnimatorTest, DisabledAnimatorStandsStill) {
  animator->SetTrigger("TriOpen");
  // The trigger is set before disabling, and it must neither be used nor lost during the frames
  // that follow.
  animator->SetEnabled(false);
  Frames(e, 5);
  EXPECT_TRUE(animator->IsInState("Idle"));
  animator->SetEnabled(true);
  Frames(e, 1);
  EXPECT_TRUE(animator->IsInState("Open"));  // the trigger waited
}

TEST_F(AnimatorTest, PauseDialogAnimatesOnRealTimeWhileTheGameIsFrozen) {
  engine::Time::SetTimeScale(0);
  animator->SetTrigger("TriOpen");
  Frames(e, 40);
  EXPECT_TRUE(animator->IsInState("Open"));  // entered, but game time stands still
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0);
  // The switch to real time works in the middle of a state: the clip goes on from 0 and 40 frames,
  // 0.667 s, carry it past its end.
  animator->unscaledTime = true;
  Frames(e, 40);
  EXPECT_TRUE(animator->IsInState("Shown"));
}

TEST_F(AnimatorTest, TheStateDumpShowsAnimatorStates) {
  animator->SetTrigger("TriOpen");
  Frames(e, 1);
  data::Json dump;
  // The animation part has to add itself to the report; the test hands over nothing but an empty
  // document.
  engine::StateReport::AddTo(dump);
  const data::Json& animators = dump["animation"]["animators"];
  ASSERT_EQ(animators.size(), 1u);
  EXPECT_EQ(animators[0]["object"], "mesPauseGame");
  EXPECT_EQ(animators[0]["state"], "Open");
}

TEST_F(AnimatorTest, UnknownParameterOrWrongTypeIsLoggedAndChangesNothing) {
  // Both must exist before the calls that log. Neither name is part of the other, so the two
  // counts cannot mix.
  platform::test::ExpectErrors misspelt("TriOpn"), wrongType("TriOpen");
  animator->SetTrigger("TriOpn");
  // TriOpen is a trigger. Were the wrong call to set it all the same, the frames below would open
  // the dialog.
  animator->SetBool("TriOpen", true);
  Frames(e, 2);
  EXPECT_EQ(misspelt.Count(), 1);
  EXPECT_EQ(wrongType.Count(), 1);
  EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST(AnimatorParameterTest, BoolsAndNumbersSteerTransitionsBothWays) {
  engine::Engine e;
  auto c = std::make_shared<AnimatorController>("Moves");
  c->AddParameter("Run", AnimatorParameterType::Bool);
  c->AddParameter("Speed", AnimatorParameterType::Float);
  c->AddParameter("Lane", AnimatorParameterType::Int);
  const int idle = c->AddState("Idle", nullptr);
  const int run = c->AddState("Run", nullptr);
  const int sprint = c->AddState("Sprint", nullptr);
  const int side = c->AddState("Side", nullptr);
  c->AddCondition(c->AddTransition(idle, run), "Run", ConditionMode::If);
  c->AddCondition(c->AddTransition(run, idle), "Run", ConditionMode::IfNot);
  // Entering Sprint needs more than 2 and leaving it less than 1. The gap keeps a speed that
  // wavers around one limit from switching back and forth.
  c->AddCondition(c->AddTransition(run, sprint), "Speed", ConditionMode::Greater, 2);
  c->AddCondition(c->AddTransition(sprint, run), "Speed", ConditionMode::Less, 1);
  // The two -1 values are unrelated: the first means any state, the last is the lane number
  // compared with.
  c->AddCondition(c->AddTransition(-1, side), "Lane", ConditionMode::Equals, -1);
  engine::Object* o = e.CreateObject("o");
  auto* a = o->AddComponent<Animator>();
  a->SetController(c);
  struct Step {
    const char* set;
    float value;
    const char* expected;
  };
  // Each step builds on the state the previous one reached. Speed 1.5 falls in the gap between the
  // limits and keeps Sprint; 0.5 then drops to Run. Lane -1 works from Idle because its transition
  // starts anywhere.
  const Step steps[] = {{"Run", 1, "Run"},      {"Speed", 3, "Sprint"}, {"Speed", 1.5f, "Sprint"},
                        {"Speed", 0.5f, "Run"}, {"Run", 0, "Idle"},     {"Lane", -1, "Side"}};
  for (const Step& s : steps) {
    // The table holds plain floats, and each has to go through the setter for its parameter's
    // type, as a setter of another type is refused.
    if (std::string(s.set) == "Run") a->SetBool(s.set, s.value != 0);
    else if (std::string(s.set) == "Lane") a->SetInteger(s.set, static_cast<int>(s.value));
    else a->SetFloat(s.set, s.value);
    Frames(e, 1);
    EXPECT_EQ(a->CurrentStateName(), s.expected) << s.set << " = " << s.value;
  }
}

TEST(AnimatorCountDownTest, CountDownCallsOncePerNumberOnRealTimeAndGoes) {
  engine::Engine e;
  auto tick = std::make_shared<AnimationClip>("CountTick", 1.0f, WrapMode::Loop);
  // The event lies on the loop's seam, so it fires once per round, when a full second has passed.
  tick->AddEvent(1.0f, "UpdateValueCount");
  auto c = std::make_shared<AnimatorController>("Count");
  c->AddState("Counting", tick, 1, true);
  engine::Object* number = e.CreateObject("Number");
  auto* a = number->AddComponent<Animator>();
  auto* log = number->AddComponent<EventLog>();
  a->unscaledTime = true;
  a->SetController(c);
  // Kept because the last call destroys the object, after which the pointers to it and its
  // components must not be used.
  const int id = number->InstanceId();
  engine::Time::SetTimeScale(0);  // the pause dialog's count-down runs while the game is frozen
  // 59 frames are 0.983 s, so nothing may have been called yet. Two more pass the first second,
  // and the count goes from 3 to 2.
  Frames(e, 59);
  EXPECT_TRUE(log->calls.empty());
  Frames(e, 2);
  EXPECT_EQ(log->calls, (std::vector<std::string>{"2"}));
  // 181 frames in all are 3.017 s. The third call brings the count to 0 and destroys the object
  // while its own animator is firing the event.
  Frames(e, 120);
  EXPECT_EQ(e.FindObjectById(id), nullptr);
  // This test has no fixture to restore the time scale.
  engine::Time::SetTimeScale(1);
}

TEST(AnimatorSteadyTest, LoopingStatesAndTheirEventsAllocateNothing) {
  engine::Engine e;
  auto spin = std::make_shared<AnimationClip>("Spin", 0.5f, WrapMode::Loop);
  spin->AddKey("", CurveProperty::EulerRotation, 0, {0, 0, 0});
  spin->AddKey("", CurveProperty::EulerRotation, 0.5f, {0, 360, 0});
  spin->AddEvent(0.25f, "Hit");
  auto c = std::make_shared<AnimatorController>("Spinner");
  c->AddParameter("Fast", AnimatorParameterType::Bool);
  const int slow = c->AddState("Slow", spin, 1, true);
  const int fast = c->AddState("Fast", spin, 2, true);
  c->AddCondition(c->AddTransition(slow, fast), "Fast", ConditionMode::If);
  c->AddCondition(c->AddTransition(fast, slow), "Fast", ConditionMode::IfNot);
  engine::Object* o = e.CreateObject("Coin");
  auto* a = o->AddComponent<Animator>();
  auto* log = o->AddComponent<EventLog>();
  log->calls.reserve(1000);
  a->SetController(c);
  Frames(e, 30);  // past the first event: class tables are built on first use
  // Counting starts here, after the set-up and the first use of everything that is built once.
  platform::test::AllocationCounter counter;
  for (int i = 0; i < 240; ++i) {
    // Flips the parameter every 60 frames, true at 0 and 120 and false at 60 and 180, so the
    // counted stretch includes state changes as well as plain looping.
    if (i % 60 == 0) a->SetBool("Fast", (i / 60) % 2 == 0);
    Frames(e, 1);
  }
  EXPECT_EQ(counter.Count(), 0);
  // Shows that the clips really ran and fired. At normal speed the 270 frames, 4.5 s, already hold
  // nine rounds of the 0.5 s clip.
  EXPECT_GT(log->calls.size(), 8u);
}

TEST(AnimatorCameraTest, CameraReachesItsRunViewAfterTriPlay) {
  engine::Engine e;
  auto move = Slide("CameraMove", 1.0f, WrapMode::Once);
  auto c = std::make_shared<AnimatorController>("Camera");
  c->AddParameter("TriPlay", AnimatorParameterType::Trigger);
  c->AddParameter("TriReset", AnimatorParameterType::Trigger);
  const int menu = c->AddState("CameraMenu", nullptr);
  const int moving = c->AddState("CameraMove", move);
  const int run = c->AddState("CameraMenuRun", nullptr);
  c->AddCondition(c->AddTransition(menu, moving), "TriPlay", ConditionMode::If);
  AnimatorTransition& done = c->AddTransition(moving, run);
  done.hasExitTime = true;
  // The move ends at 1 s and then blends for 0.2 s. During the blend the new state already counts
  // as the current one.
  done.duration = 0.2f;
  AnimatorTransition& reset = c->AddTransition(-1, menu);
  reset.canTransitionToSelf = true;  // a reset in the menu view starts it over, as the main page's does
  c->AddCondition(reset, "TriReset", ConditionMode::If);
  engine::Object* cam = e.CreateObject("Main Camera");
  auto* a = cam->AddComponent<Animator>();
  a->SetController(c);
  a->SetTrigger("TriPlay");
  Frames(e, 30);
  EXPECT_FALSE(a->IsInState("CameraMenuRun"));
  // 65 frames are 1.083 s, inside the blend that lasts from 1 to 1.2 s. The 15 frames further down
  // bring it to 1.333 s, when the blend is over.
  Frames(e, 35);
  EXPECT_TRUE(a->IsInState("CameraMenuRun"));
  EXPECT_TRUE(a->IsInTransition());
  Frames(e, 15);
  EXPECT_FALSE(a->IsInTransition());
  // The camera switches the animator off; the next game reset switches it on and fires TriReset.
  a->SetEnabled(false);
  a->SetEnabled(true);
  a->SetTrigger("TriReset");
  Frames(e, 1);
  EXPECT_TRUE(a->IsInState("CameraMenu"));
  // A reset and a play in one frame (a page asking for the next run at once): back to the menu view,
  // then the move starts, whichever state the camera was in.
  for (const bool fromRunView : {false, true}) {
    SCOPED_TRACE(fromRunView ? "from the run view" : "from the menu view");
    if (fromRunView) {
      a->SetTrigger("TriPlay");
      // 80 frames cover the move and its blend, so the reset below starts from a settled run view.
      Frames(e, 80);
      ASSERT_TRUE(a->IsInState("CameraMenuRun"));
    }
    // The reset has to be taken first, with the play trigger left waiting for the menu state. The
    // other way round, the move would start and the reset would then throw the camera back to the
    // menu. From the menu view this works because the reset may lead from that state to itself.
    a->SetTrigger("TriReset");
    a->SetTrigger("TriPlay");
    Frames(e, 2);
    EXPECT_TRUE(a->IsInState("CameraMove"));
    Frames(e, 70);
    EXPECT_TRUE(a->IsInState("CameraMenuRun"));
    // Returns to the menu so that the second pass begins where the first did. It is asserted
    // because the TriPlay of that pass only leads on from there.
    a->SetTrigger("TriReset");
    Frames(e, 1);
    ASSERT_TRUE(a->IsInState("CameraMenu"));
  }
}

}  // namespace
}  // namespace platform::animation::test
