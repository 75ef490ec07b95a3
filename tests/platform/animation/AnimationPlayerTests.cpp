/*
 * Drives the Animation component through whole engine frames and checks the pose written to the
 * object, the state's time and the events received. Frames run at 1/60 s unless a test says
 * otherwise, so 15 frames are 0.25 s. The sliding clips move x by one unit per second, which lets
 * x be read as the clip time. Most tests add clips, start one, run frames and then compare, and
 * frame counts that must pass an end go slightly beyond it to be clear of rounding.
 */
#include "AnimationTestKit.h"

#include "platform/engine/Time.h"
#include "tests/platform/testing/AllocationCounter.h"

#include <gtest/gtest.h>

namespace platform::animation::test {
namespace {

using test::EventLog;
using test::Frames;
using test::Slide;

// GoogleTest builds a new fixture for each test, so engine, object and clips start fresh. The
// engine creates the object and its components; the pointers here only refer to them.
class AnimationPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hero = e.CreateObject("Hero");
    ani = hero->AddComponent<Animation>();
    log = hero->AddComponent<EventLog>();
    // Switched off so that each test decides when a clip starts and at which time.
    ani->playAutomatically = false;
  }

  engine::Engine e;
  engine::Object* hero = nullptr;
  Animation* ani = nullptr;
  EventLog* log = nullptr;
};

TEST_F(AnimationPlayerTest, OnceClipPlaysToItsEndKeepsTheLastPoseAndStops) {
  ani->AddClip(Slide("jump", 0.5f, WrapMode::Once));
  ASSERT_TRUE(ani->Play("jump"));
  EXPECT_TRUE(ani->IsPlaying("jump"));
  Frames(e, 15);  // 0.25 s
  EXPECT_NEAR(hero->LocalPosition().x, 0.25f, 1e-4f);
  // 31 frames in all are 0.517 s, just past the 0.5 s end. The pose must be the exact end value,
  // not the last one reached before it.
  Frames(e, 16);
  EXPECT_FALSE(ani->IsPlaying("jump"));
  EXPECT_FALSE(ani->IsPlaying());
  EXPECT_FLOAT_EQ(hero->LocalPosition().x, 0.5f);
  EXPECT_FLOAT_EQ(ani->State("jump")->Time(), 0);  // rewound for the next play
}

TEST_F(AnimationPlayerTest, LoopClipWrapsAndKeepsPlaying) {
  ani->AddClip(Slide("run", 1.0f, WrapMode::Loop));
  ani->Play("run");
  Frames(e, 75);  // 1.25 s
  EXPECT_TRUE(ani->IsPlaying("run"));
  EXPECT_NEAR(hero->LocalPosition().x, 0.25f, 1e-3f);
  // The state's time runs on through the loops, so it reads 1.25 lengths, while the pose uses the
  // part within the clip, 0.25.
  EXPECT_NEAR(ani->State("run")->NormalizedTime(), 1.25f, 1e-3f);
}

TEST_F(AnimationPlayerTest, StateSettingsAreReachableByNameAsTheRunnerSetsThem) {
  ani->AddClip(Slide("run", 1.0f, WrapMode::Once));
  ani->AddClip(Slide("jump", 1.0f, WrapMode::Once));
  AnimationState* run = ani->State("run");
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(ani->State("fly"), nullptr);
  EXPECT_FLOAT_EQ(ani->ClipLength("run"), 1);
  EXPECT_FLOAT_EQ(ani->ClipLength("fly"), 0);
  // The runner's way: speed, time 0, wrap mode, then play by name replacing what plays.
  ani->Play("jump");
  // These settings belong to the state, not to the clip, and Play must leave them as they are. At
  // speed 1.5, 60 frames bring the time to 1.5, which the loop shows as x = 0.5.
  run->speed = 1.5f;
  run->SetTime(0);
  run->wrapMode = WrapMode::Loop;
  ani->Play("run");
  EXPECT_FALSE(ani->IsPlaying("jump"));
  Frames(e, 60);
  EXPECT_TRUE(ani->IsPlaying("run"));  // looping now, although the clip plays once by default
  EXPECT_NEAR(run->Time(), 1.5f, 1e-3f);
  EXPECT_NEAR(hero->LocalPosition().x, 0.5f, 1e-3f);
}

TEST_F(AnimationPlayerTest, NegativeSpeedPlaysBackwardsFromTheEnd) {
  ani->AddClip(Slide("back", 1.0f, WrapMode::Once));
  AnimationState* s = ani->State("back");
  s->speed = -2;
  // Going backwards from 0 there would be nothing left to play, so the time is put at the end
  // first. At speed -2, 15 frames cover 0.5 of the clip.
  s->SetTime(1);
  ani->Play("back");
  Frames(e, 15);
  EXPECT_NEAR(hero->LocalPosition().x, 0.5f, 1e-3f);
  // Another 20 frames would lead to a time below 0. The clip stops there and leaves the pose of
  // its start.
  Frames(e, 20);
  EXPECT_FALSE(ani->IsPlaying());
  EXPECT_FLOAT_EQ(hero->LocalPosition().x, 0);
}

TEST_F(AnimationPlayerTest, PlayingAPlayingClipDoesNotRewindItButStopDoes) {
  ani->AddClip(Slide("run", 1.0f, WrapMode::Loop));
  ani->Play("run");
  Frames(e, 30);
  // A second Play of a running clip must leave its time alone, so that game code may call it
  // repeatedly without the motion jerking back to the start.
  ani->Play("run");
  EXPECT_NEAR(ani->State("run")->Time(), 0.5f, 1e-3f);
  ani->Stop();
  EXPECT_FALSE(ani->IsPlaying());
  EXPECT_FLOAT_EQ(ani->State("run")->Time(), 0);
}

TEST_F(AnimationPlayerTest, CurvesDriveNamedDescendants) {
  engine::Object* body = e.CreateObject("Body", hero);
  engine::Object* arm = e.CreateObject("Arm", body);
  auto clip = std::make_shared<AnimationClip>("wave", 1.0f);
  // The path lists child names from the player's object downwards, separated by slashes. Halfway,
  // the scale is 1 + 0.5 * (3 - 1) = 2, and Body itself stays put because no curve ends at it.
  clip->AddKey("Body/Arm", CurveProperty::Scale, 0, {1, 1, 1});
  clip->AddKey("Body/Arm", CurveProperty::Scale, 1, {3, 1, 1});
  clip->AddKey("Body/Missing", CurveProperty::Position, 0, {5, 5, 5});  // skipped, logged once
  ani->AddClip(clip);
  ani->Play("wave");
  Frames(e, 30);
  EXPECT_NEAR(arm->LocalScale().x, 2, 1e-3f);
  EXPECT_FLOAT_EQ(body->LocalPosition().x, 0);
}

TEST_F(AnimationPlayerTest, DrivenChildrenMayComeAndGo) {
  auto clip = std::make_shared<AnimationClip>("ride", 1.0f, WrapMode::Loop);
  clip->AddKey("Skis", CurveProperty::Position, 0, {0, 0, 0});
  clip->AddKey("Skis", CurveProperty::Position, 1, {1, 0, 0});
  ani->AddClip(clip);
  ani->Play("ride");
  Frames(e, 5);                                // no board yet: nothing to drive
  engine::Object* skis = e.CreateObject("Skis", hero);  // the board model is attached later
  Frames(e, 25);
  // The 5 frames without a target count as well: 30 frames put the clip at 0.5, so the new child
  // joins in the middle of the motion.
  EXPECT_NEAR(skis->LocalPosition().x, 0.5f, 1e-3f);
  e.Destroy(skis);
  Frames(e, 5);                                // the freed model must not be written
  engine::Object* other = e.CreateObject("Skis", hero);
  Frames(e, 1);
  // After 36 frames the clip is at 0.6. A target that was lost has to be looked up again by name,
  // even though the replacement is a different object.
  EXPECT_GT(other->LocalPosition().x, 0.5f);
}

TEST_F(AnimationPlayerTest, EventsCallMethodsByNameWithTheirArgument) {
  auto clip = Slide("cue", 1.0f, WrapMode::Once);
  clip->AddEvent(0.5f, "Mark", engine::Value("half"));
  clip->AddEvent(1.0f, "Hit");
  ani->AddClip(clip);
  ani->Play("cue");
  // 70 frames go past 1 s, so the event lying exactly on the end of the clip has to fire before
  // the clip stops.
  Frames(e, 70);
  EXPECT_EQ(log->calls, (std::vector<std::string>{"half", "Hit"}));
}

TEST_F(AnimationPlayerTest, AnEventThatPlaysAnotherClipWinsOverTheRestOfTheFrame) {
  auto first = Slide("first", 1.0f, WrapMode::Once);
  // PlayClip calls Play on the same component while that is still advancing "first", so the
  // advance has to notice the switch and drop the remaining events.
  first->AddEvent(0.2f, "PlayClip", engine::Value("second"));
  first->AddEvent(0.25f, "Mark", engine::Value("late"));  // in the same long frame, after the switch: not fired
  ani->AddClip(first);
  ani->AddClip(Slide("second", 2.0f, WrapMode::Loop));
  ani->Play("first");
  e.Frame(0.3);  // one frame, cut to 1/3 s, covers both events
  EXPECT_EQ(log->calls, (std::vector<std::string>{"play second"}));
  EXPECT_TRUE(ani->IsPlaying("second"));
  EXPECT_FALSE(ani->IsPlaying("first"));
}

TEST_F(AnimationPlayerTest, GameTimeStandsStillAtTimeScaleZeroUnlessUnscaled) {
  ani->AddClip(Slide("run", 1.0f, WrapMode::Loop));
  ani->Play("run");
  engine::Time::SetTimeScale(0);
  Frames(e, 30);
  EXPECT_FLOAT_EQ(ani->State("run")->Time(), 0);
  ani->unscaledTime = true;
  Frames(e, 30);
  EXPECT_NEAR(ani->State("run")->Time(), 0.5f, 1e-3f);
  // The time scale is static and would carry over to the tests that follow.
  engine::Time::SetTimeScale(1);
}

TEST_F(AnimationPlayerTest, CrossFadeBlendsOverAndStopsTheOldClip) {
  auto left = std::make_shared<AnimationClip>("left", 1.0f, WrapMode::Loop);
  // Each clip holds a single constant key, so x shows nothing but the blend: -1 is all left and 1
  // is all right.
  left->AddKey("", CurveProperty::Position, 0, {-1, 0, 0});
  auto right = std::make_shared<AnimationClip>("right", 1.0f, WrapMode::Loop);
  right->AddKey("", CurveProperty::Position, 0, {1, 0, 0});
  ani->AddClip(left);
  ani->AddClip(right);
  ani->Play("left");
  Frames(e, 1);
  EXPECT_FLOAT_EQ(hero->LocalPosition().x, -1);
  ASSERT_TRUE(ani->CrossFade("right", 0.5f));
  Frames(e, 15);
  EXPECT_GT(hero->LocalPosition().x, -1);
  EXPECT_LT(hero->LocalPosition().x, 1);
  EXPECT_TRUE(ani->IsPlaying("left"));
  // 35 frames are 0.583 s, past the 0.5 s fade. Only then does the old clip stop, and x must be
  // exactly 1 with nothing of it left over.
  Frames(e, 20);
  EXPECT_FLOAT_EQ(hero->LocalPosition().x, 1);
  EXPECT_FALSE(ani->IsPlaying("left"));
  EXPECT_TRUE(ani->IsPlaying("right"));
}

TEST_F(AnimationPlayerTest, SampleWritesThePoseWithoutAFrame) {
  ani->AddClip(Slide("run", 1.0f, WrapMode::Loop));
  ani->Play("run");
  ani->State("run")->SetNormalizedTime(0.75f);
  ani->Sample();
  EXPECT_FLOAT_EQ(hero->LocalPosition().x, 0.75f);
}

TEST_F(AnimationPlayerTest, HiddenPlayersAreNotAdvanced) {
  ani->AddClip(Slide("run", 1.0f, WrapMode::Loop));
  ani->Play("run");
  AnimationSystem& system = e.GetSystem<AnimationSystem>();
  EXPECT_EQ(system.LiveCount(), 1u);
  // Hiding takes the player off the system's live list, so the 30 frames below pass it by. It
  // still remembers that it was playing, and as automatic play is off, going on cannot be a fresh
  // start.
  hero->SetActive(false);
  EXPECT_EQ(system.LiveCount(), 0u);
  Frames(e, 30);
  hero->SetActive(true);
  EXPECT_FLOAT_EQ(ani->State("run")->Time(), 0);
  EXPECT_TRUE(ani->IsPlaying("run"));  // it goes on where it was when shown again
}

TEST_F(AnimationPlayerTest, PlayAutomaticallyStartsTheDefaultClipWhenEnabled) {
  engine::Object* prop = e.CreateObject("Prop");
  prop->SetActive(false);
  auto* a = prop->AddComponent<Animation>();
  a->AddClip(Slide("idle", 1.0f, WrapMode::Loop));
  a->AddClip(Slide("spin", 1.0f, WrapMode::Loop));
  // Names the second clip on purpose: starting simply the first one added would fail. It is set
  // while the object is hidden, because activation is what starts the clip.
  a->defaultClip = "spin";
  prop->SetActive(true);
  EXPECT_TRUE(a->IsPlaying("spin"));
}

TEST_F(AnimationPlayerTest, ClipsNamedInTheLibraryAreAddedWhenAwoken) {
  // The clip has to be in the library before the object is shown, since names are resolved at that
  // moment.
  e.GetSystem<AnimationSystem>().Library().AddClip(Slide("aniRunNormal", 1.0f, WrapMode::Loop));
  engine::Object* runner = e.CreateObject("Runner");
  runner->SetActive(false);
  auto* a = runner->AddComponent<Animation>();
  a->clipNames = {"aniRunNormal"};
  runner->SetActive(true);
  EXPECT_TRUE(a->IsPlaying("aniRunNormal"));
}

TEST_F(AnimationPlayerTest, CopiesPlayOnTheirOwnObject) {
  ani->AddClip(Slide("run", 1.0f, WrapMode::Loop));
  // Set before copying so that the copy carries the flag and starts by itself; nothing here calls
  // Play on it.
  ani->playAutomatically = true;
  engine::Object* copy = e.Instantiate(*hero);
  Frames(e, 30);
  EXPECT_NEAR(copy->LocalPosition().x, 0.5f, 1e-3f);
}

TEST_F(AnimationPlayerTest, SteadyPlaybackAllocatesNothing) {
  auto clip = Slide("run", 0.5f, WrapMode::Loop);
  clip->AddKey("", CurveProperty::Rotation, 0.25f, {0, 90, 0});
  clip->AddEvent(0.25f, "Hit");
  ani->AddClip(clip);
  ani->Play("run");
  // Room for the log's entries is made beforehand, as a growing vector would be counted as an
  // allocation of the playback.
  log->calls.reserve(1000);
  Frames(e, 20);  // past the first event: the class tables are built on first use
  platform::test::AllocationCounter counter;
  Frames(e, 120);
  EXPECT_EQ(counter.Count(), 0);
  // The 120 counted frames are 2 s, or four rounds of the 0.5 s clip. This makes sure that events
  // really fired while nothing was allocated.
  EXPECT_GE(log->calls.size(), 4u);
}

}  // namespace
}  // namespace platform::animation::test
