/*
 * Checks how the engine turns frame lengths into game time, physics steps and delayed calls. Tests
 * feed frames of known length and read the counters of a component together with the Time
 * functions. Delayed calls are scheduled by method name or member function, run on game time and
 * belong to the component that asked for them. A shared fixture supplies the engine and one
 * counter for those.
 */
#include "TestComponents.h"
#include "tests/platform/testing/ExpectErrors.h"

#include <gtest/gtest.h>

namespace platform::engine::test {

namespace {

class StepProbe : public Behaviour<StepProbe> {
 public:
  static constexpr const char* kClassName = "StepProbe";
  void FixedUpdate() override { seen = Time::DeltaTime(); }
  // A negative start value would show that no physics step ran.
  float seen = -1;
};

TEST(TimeTest, SixtyFramesMakeFiftyPhysicsSteps) {
  Engine e;
  auto* c = e.CreateObject("C")->AddComponent<Counter>();
  Tick(e, 60);
  EXPECT_EQ(c->frames, 60);
  // One second holds 1 / 0.02 = 50 steps, so some frames run no step at all.
  EXPECT_EQ(c->steps, 50);
  EXPECT_NEAR(Time::GameTime(), 1.0, 1e-9);
  EXPECT_EQ(Time::FrameCount(), 60);
}

TEST(TimeTest, LongFramesCatchUpWithinTheCap) {
  Engine e;
  auto* c = e.CreateObject("C")->AddComponent<Counter>();
  e.Frame(0.1);  // five steps
  EXPECT_EQ(c->steps, 5);
  // A third of a second would still hold 16 steps of 0.02 s, so the limit of eight is what decides
  // here.
  e.Frame(10.0);  // cut to a third of a second, then at most eight steps
  EXPECT_EQ(c->steps, 5 + 8);
  EXPECT_NEAR(Time::DeltaTime(), 1.0 / 3.0, 1e-6);
}

TEST(TimeTest, TimeScaleZeroFreezesGameTimeAndStepsButNotFrames) {
  Engine e;
  auto* c = e.CreateObject("C")->AddComponent<Counter>();
  Tick(e, 6);
  // Taken before the freeze, so the comparison below covers just the 30 frozen frames.
  const int steps = c->steps;
  const double gameTime = Time::GameTime();
  Time::SetTimeScale(0);
  Tick(e, 30);
  EXPECT_EQ(c->frames, 36);
  EXPECT_EQ(c->steps, steps);
  EXPECT_EQ(Time::GameTime(), gameTime);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
  EXPECT_NEAR(Time::UnscaledTime(), 36.0 / 60.0, 1e-9);
}

TEST(TimeTest, FrameTimeInsideAPhysicsStepIsTheStep) {
  Engine e;
  auto* probe = e.CreateObject("P")->AddComponent<StepProbe>();
  // Long enough for two steps of 0.02 s, with 0.01 s left over.
  e.Frame(0.05);
  EXPECT_FLOAT_EQ(probe->seen, 0.02f);
  // Once the steps are done, the delta is the frame's own again.
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
}

class DelayedCallTest : public ::testing::Test {
 protected:
  // Declared before the counter, whose initializer creates an object in it.
  Engine e;
  Counter* c = e.CreateObject("C")->AddComponent<Counter>();
};

TEST_F(DelayedCallTest, RunsOnTheFirstFrameAfterItsTime) {
  c->Invoke("Tick", 0.1f);
  EXPECT_TRUE(c->IsInvoking("Tick"));
  // 5/60 is about 0.083 s, still short of the delay.
  Tick(e, 5);
  EXPECT_EQ(c->ticks, 0);
  Tick(e);  // 6/60 = 0.1 s
  EXPECT_EQ(c->ticks, 1);
  EXPECT_FALSE(c->IsInvoking("Tick"));
  Tick(e, 60);
  EXPECT_EQ(c->ticks, 1);
}

TEST_F(DelayedCallTest, RepeatsAndCancelsByName) {
  c->InvokeRepeating("Tick", 0.5f, 0.25f);
  Tick(e, 60);  // 0.5, 0.75, 1.0
  EXPECT_EQ(c->ticks, 3);
  c->CancelInvoke("Tick");
  Tick(e, 60);
  EXPECT_EQ(c->ticks, 3);
  EXPECT_FALSE(c->IsInvoking());
}

TEST_F(DelayedCallTest, CancelAllOfAComponentLeavesOthers) {
  auto* other = e.CreateObject("D")->AddComponent<Counter>();
  c->Invoke("Tick", 0.1f);
  c->InvokeRepeating("Tick", 0.1f, 0.1f);
  other->Invoke("Tick", 0.1f);
  c->CancelInvoke();
  Tick(e, 30);
  EXPECT_EQ(c->ticks, 0);
  // In 30 frames, or 0.5 s, the single call of the other component runs once, untouched by the
  // cancel.
  EXPECT_EQ(other->ticks, 1);
}

TEST_F(DelayedCallTest, StandsStillWhileTheTimeScaleIsZero) {
  c->Invoke("Tick", 0.5f);
  // A quarter of a second passes, half of the delay. The 600 frozen frames add nothing, and the
  // last 15 supply the other half.
  Tick(e, 15);
  Time::SetTimeScale(0);
  Tick(e, 600);
  EXPECT_EQ(c->ticks, 0);
  Time::SetTimeScale(1);
  Tick(e, 15);
  EXPECT_EQ(c->ticks, 1);
}

TEST_F(DelayedCallTest, IsDroppedWhenItsComponentIsDestroyed) {
  c->Invoke("Tick", 0.1f);
  e.Destroy(c);
  Tick(e, 30);  // would crash on a dangling owner
  EXPECT_EQ(e.PendingCallCount(), 0u);
}

TEST_F(DelayedCallTest, KeepsRunningOnAHiddenObject) {
  c->Invoke("Tick", 0.1f);
  // Hiding the object does not cancel its calls; destroying the component does, as the test above
  // shows.
  c->GetObject().SetActive(false);
  Tick(e, 10);
  EXPECT_EQ(c->ticks, 1);
}

TEST_F(DelayedCallTest, AMisspeltNameIsReportedAndSchedulesNothing) {
  platform::test::ExpectErrors misspelt("has no method Tock to call later");
  c->Invoke("Tock", 0.1f);
  EXPECT_EQ(e.PendingCallCount(), 0u);
}

// Code names the method by its member function; the call is the registered method's, so its name
// is what cancels it, reports it and shows in dumps.
TEST_F(DelayedCallTest, AMemberFunctionNamesTheRegisteredMethod) {
  c->Invoke(&Counter::Tick, 0.1f);
  EXPECT_TRUE(c->IsInvoking("Tick"));
  EXPECT_TRUE(c->IsInvoking(&Counter::Tick));
  Tick(e, 6);
  EXPECT_EQ(c->ticks, 1);
  EXPECT_FALSE(c->IsInvoking(&Counter::Tick));

  c->InvokeRepeating(&Counter::Tick, 0.5f, 0.25f);
  Tick(e, 60);  // 0.5, 0.75, 1.0
  // One from the single call above and three from the repeats.
  EXPECT_EQ(c->ticks, 4);
  c->CancelInvoke(&Counter::Tick);
  Tick(e, 60);
  EXPECT_EQ(c->ticks, 4);

  auto* r = e.CreateObject("R")->AddComponent<Recorder>();
  r->Invoke(&Recorder::Add, 0.05f, Value(7));
  Tick(e, 3);
  // 3/60 = 0.05 s, so the call is due on the third frame and passes 7 to Add.
  EXPECT_EQ(r->total, 7);
}

// Counts two for each tick: a subclass that replaces the binding of an inherited method.
class DoubleCounter : public engine::Behaviour<DoubleCounter, Counter> {
 public:
  static constexpr const char* kClassName = "DoubleCounter";
  // Reusing the name "Tick" puts this method in place of the inherited binding.
  static void Register(engine::ClassBuilder<DoubleCounter>& b) { b.Method("Tick", &DoubleCounter::TickTwice); }
  void TickTwice() { ticks += 2; }
};

TEST_F(DelayedCallTest, ABaseClassMemberReachesTheSubclassBindingLikeItsName) {
  auto* d = e.CreateObject("D")->AddComponent<DoubleCounter>();
  d->Invoke(&Counter::Tick, 0.1f);
  d->Invoke("Tick", 0.1f);
  d->Invoke(&DoubleCounter::TickTwice, 0.1f);
  Tick(e, 6);
  // Three calls of two each make 6; had the base member pointer run Counter::Tick itself, the
  // total would be 5.
  EXPECT_EQ(d->ticks, 6) << "all three are the one registered method";
}

TEST_F(DelayedCallTest, AMemberFunctionTheClassDoesNotRegisterIsReportedAndSchedulesNothing) {
  // Four reports are expected, one from each of the four calls below, the query included.
  platform::test::ExpectErrors unregistered("Counter calls later a method that its class does not register", 4);
  c->Invoke(&Counter::Update, 0.1f);
  c->InvokeRepeating(&Counter::FixedUpdate, 0.1f, 0.1f);
  c->CancelInvoke(&Counter::Update);
  EXPECT_FALSE(c->IsInvoking(&Counter::Update));
  EXPECT_EQ(e.PendingCallCount(), 0u);
}

TEST_F(DelayedCallTest, CarriesItsArgument) {
  auto* r = e.CreateObject("R")->AddComponent<Recorder>();
  r->Invoke("Add", 0.05f, Value(7));
  Tick(e, 3);
  EXPECT_EQ(r->total, 7);
}

}  // namespace
}  // namespace platform::engine::test
