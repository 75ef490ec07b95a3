/*
 * Checks clips and the playhead state on their own, without an engine or an object. The clip tests
 * add keys and events, then sample curves at times whose results can be worked out by hand. The
 * state tests set a time or advance in steps and read back the clip time shown and the events
 * handed to a callback. That callback gets an opaque pointer and the event, and its return value
 * decides whether the advance goes on.
 */
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationState.h"

#include <gtest/gtest.h>

namespace platform::animation::test {
namespace {

// A quarter of the way from key 0 to key 1 gives x = 0.25 * 10 = 2.5 and y = 2 - 0.25 * 2 = 1.5.
// Outside the keys the nearest one holds, without extrapolation. No length is given, so the last
// key makes it 1.
TEST(AnimationClipTest, PositionKeysInterpolateLinearlyAndHoldOutside) {
  AnimationClip clip("c");
  clip.AddKey("", CurveProperty::Position, 1, {10, 0, 0});
  clip.AddKey("", CurveProperty::Position, 0, {0, 2, 0});  // added out of order: keys stay sorted
  // Both keys have the same path and property, so they share the curve at index 0.
  const TransformCurve& c = clip.Curves().at(0);
  EXPECT_FLOAT_EQ(c.SampleVector(0.25f).x, 2.5f);
  EXPECT_FLOAT_EQ(c.SampleVector(0.25f).y, 1.5f);
  EXPECT_FLOAT_EQ(c.SampleVector(-1).y, 2);
  EXPECT_FLOAT_EQ(c.SampleVector(5).x, 10);
  EXPECT_FLOAT_EQ(clip.Length(), 1);
}

TEST(AnimationClipTest, EasesShapeTheSegmentStartingAtTheirKey) {
  struct Case {
    Ease ease;
    float atQuarter;
  };
  // With t = 0.25 the expected values follow from t * t = 0.0625 for EaseIn, 1 - 0.75 * 0.75 =
  // 0.4375 for EaseOut, and 3 * t^2 - 2 * t^3 = 0.1875 - 0.03125 = 0.15625 for EaseInOut. Step
  // keeps the first key's value until the next key.
  const Case cases[] = {{Ease::Linear, 0.25f}, {Ease::Step, 0}, {Ease::EaseIn, 0.0625f},
                        {Ease::EaseOut, 0.4375f}, {Ease::EaseInOut, 0.15625f}};
  for (const Case& k : cases) {
    AnimationClip clip("c");
    clip.AddKey("", CurveProperty::Scale, 0, {0, 0, 0}, k.ease);
    clip.AddKey("", CurveProperty::Scale, 1, {1, 1, 1});
    EXPECT_NEAR(clip.Curves()[0].SampleVector(0.25f).x, k.atQuarter, 1e-5f) << static_cast<int>(k.ease);
  }
}

TEST(AnimationClipTest, RotationTakesTheShortWayAndEulerTurnsWhole) {
  AnimationClip clip("c");
  clip.AddKey("", CurveProperty::Rotation, 0, {0, 0, 0});
  clip.AddKey("", CurveProperty::Rotation, 1, {0, 90, 0});
  // A rotation of 0 and one of 360 degrees are the same orientation, so this property has to
  // interpolate the angles as numbers and convert afterwards.
  clip.AddKey("", CurveProperty::EulerRotation, 0, {0, 0, 0});
  clip.AddKey("", CurveProperty::EulerRotation, 1, {0, 360, 0});
  EXPECT_NEAR(engine::Quaternion::Angle(clip.Curves()[0].SampleRotation(0.5f), engine::Quaternion::Euler(0, 45, 0)), 0, 0.05f);
  // Half of a whole turn is 180 degrees away from the start, which slerp between equal keys never is.
  EXPECT_NEAR(engine::Quaternion::Angle(clip.Curves()[1].SampleRotation(0.5f), engine::Quaternion::Euler(0, 180, 0)), 0, 0.05f);
}

TEST(AnimationClipTest, LengthCoversKeysAndEventsAndWrapDefaultsToOnce) {
  AnimationClip clip("c", 0.5f, WrapMode::Default);
  EXPECT_EQ(clip.GetWrapMode(), WrapMode::Once);
  clip.AddEvent(0.8f, "Hit");
  EXPECT_FLOAT_EQ(clip.Length(), 0.8f);
  // A set length is a lower bound: 0.1 would cut off the event at 0.8, so the length stays 0.8,
  // while 2 lies past it and is taken as given.
  clip.SetLength(0.1f);
  EXPECT_FLOAT_EQ(clip.Length(), 0.8f);
  clip.SetLength(2);
  EXPECT_FLOAT_EQ(clip.Length(), 2);
}

// The state's playhead without any object: where it shows and which events it fires.
struct Fired {
  std::vector<float> times;
  // Static with a void pointer so that it fits the plain callback Advance takes. Returning true
  // lets the advance go on to the next event.
  static bool Sink(void* self, const AnimationEvent& e) {
    static_cast<Fired*>(self)->times.push_back(e.time);
    return true;
  }
};

TEST(AnimationStateTest, ClipTimeFollowsTheWrapMode) {
  auto clip = std::make_shared<AnimationClip>("c", 1.0f);
  struct Case {
    WrapMode mode;
    float time, shown;
  };
  // SetTime keeps times outside the clip and ClipTime folds them in. Loop takes the remainder, so
  // -0.25 shows 0.75. PingPong repeats every 2 lengths and mirrors the second half, so 1.25 shows
  // 2 - 1.25 = 0.75 and 2.25 shows 0.25 again.
  const Case cases[] = {{WrapMode::Once, 1.5f, 1},       {WrapMode::ClampForever, 3, 1}, {WrapMode::Loop, 2.25f, 0.25f},
                        {WrapMode::Loop, -0.25f, 0.75f}, {WrapMode::PingPong, 1.25f, 0.75f},
                        {WrapMode::PingPong, 2.25f, 0.25f}};
  for (const Case& k : cases) {
    AnimationState s("c", clip);
    s.wrapMode = k.mode;
    s.SetTime(k.time);
    EXPECT_NEAR(s.ClipTime(), k.shown, 1e-5f) << WrapModeName(k.mode) << " at " << k.time;
  }
}

TEST(AnimationStateTest, EventsFireOncePerPassWhateverTheFrameSteps) {
  auto clip = std::make_shared<AnimationClip>("c", 1.0f);
  clip->AddEvent(0, "start");
  clip->AddEvent(0.5f, "middle");
  clip->AddEvent(1, "end");
  struct Case {
    const char* name;
    WrapMode mode;
    float speed;
    std::vector<float> steps;
    std::vector<float> expected;
  };
  // The expected list is what the steps fire together. In the two-pass case the playhead goes from
  // 0 to 0.1, firing 0, and then to 2.1, firing 0.5, 1, 0, 0.5, 1, 0. In the ping-pong case it
  // goes to 0.75, 1.25 and 2, so the events at the turning points 1 and 2 come once each.
  const Case cases[] = {
      {"once in small steps", WrapMode::Once, 1, {0.25f, 0.25f, 0.25f, 0.25f, 0.25f}, {0, 0.5f, 1}},
      {"once in one long frame", WrapMode::Once, 1, {3}, {0, 0.5f, 1}},
      {"frame skipping the middle", WrapMode::Loop, 1, {0.4f, 0.2f}, {0, 0.5f}},
      {"loop seam: end then start", WrapMode::Loop, 1, {0.75f, 0.5f}, {0, 0.5f, 1, 0}},
      {"two passes in one frame", WrapMode::Loop, 1, {0.1f, 2.0f}, {0, 0.5f, 1, 0, 0.5f, 1, 0}},
      {"loop landing on the seam", WrapMode::Loop, 1, {1, 0.1f}, {0, 0.5f, 1, 0}},
      {"clamp fires nothing after the end", WrapMode::ClampForever, 1, {2, 2}, {0, 0.5f, 1}},
      {"ping-pong turns once at each end", WrapMode::PingPong, 1, {0.75f, 0.5f, 0.75f}, {0, 0.5f, 1, 0.5f, 0}},
      {"double speed", WrapMode::Once, 2, {0.3f}, {0, 0.5f}},
  };
  for (const Case& k : cases) {
    AnimationState s("c", clip);
    s.wrapMode = k.mode;
    s.speed = k.speed;
    Fired fired;
    for (float step : k.steps) s.Advance(step, &Fired::Sink, &fired);
    // Exact comparison of floats is fine here, as the list holds the events' own stored times and
    // not computed playhead positions.
    EXPECT_EQ(fired.times, k.expected) << k.name;
  }
}

TEST(AnimationStateTest, BackwardsPlayFiresInReverseAndEndsAtTheStart) {
  auto clip = std::make_shared<AnimationClip>("c", 1.0f);
  clip->AddEvent(0.2f, "a");
  clip->AddEvent(0.8f, "b");
  AnimationState s("c", clip);
  s.speed = -1;
  // Playing backwards has to begin at the end. The first step goes from 1 to 0.5 and passes 0.8,
  // the second aims at -0.1, passes 0.2 and is held at 0.
  s.SetTime(1);
  Fired fired;
  EXPECT_EQ(s.Advance(0.5f, &Fired::Sink, &fired), AdvanceResult::Running);
  EXPECT_EQ(s.Advance(0.6f, &Fired::Sink, &fired), AdvanceResult::Ended);
  EXPECT_EQ(fired.times, (std::vector<float>{0.8f, 0.2f}));
  EXPECT_FLOAT_EQ(s.ClipTime(), 0);
}

TEST(AnimationStateTest, SettingTheTimeArmsAnEventExactlyThere) {
  auto clip = std::make_shared<AnimationClip>("c", 1.0f);
  clip->AddEvent(0.5f, "middle");
  AnimationState s("c", clip);
  Fired fired;
  // An event lying exactly at the set time counts as still ahead, so the first advance fires it
  // and the second, starting at 0.6, does not.
  s.SetTime(0.5f);
  s.Advance(0.1f, &Fired::Sink, &fired);
  s.Advance(0.1f, &Fired::Sink, &fired);
  EXPECT_EQ(fired.times.size(), 1u);
}

TEST(AnimationStateTest, AStopRequestedByAnEventEndsTheAdvance) {
  auto clip = std::make_shared<AnimationClip>("c", 1.0f);
  clip->AddEvent(0.1f, "a");
  clip->AddEvent(0.2f, "b");
  AnimationState s("c", clip);
  int calls = 0;
  // It captures nothing, so it converts to a plain function pointer. Returning false ends the
  // advance at 0.1, and the event at 0.2 is not delivered although the step covers it.
  auto stopAtFirst = [](void* n, const AnimationEvent&) {
    ++*static_cast<int*>(n);
    return false;
  };
  EXPECT_EQ(s.Advance(1, stopAtFirst, &calls), AdvanceResult::Aborted);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace platform::animation::test
