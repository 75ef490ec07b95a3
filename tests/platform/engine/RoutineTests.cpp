/*
 * Follows coroutines owned by a component through waiting, pausing and being stopped. Walker's
 * routines push a word into steps around each co_await, so the list shows how far a routine has
 * got. The tests start one through StartRoutine, advance the engine with Tick, then compare steps
 * and, in some cases, the engine's count of live routines.
 */
#include "TestComponents.h"
#include "tests/platform/testing/ExpectErrors.h"

#include <gtest/gtest.h>

namespace platform::engine::test {

namespace {

// Writes its progress into a shared list so the tests can see where each routine stands.
class Walker : public Behaviour<Walker> {
 public:
  static constexpr const char* kClassName = "Walker";

  Routine Seconds(float s) {
    steps.push_back("begin");
    co_await WaitSeconds{s};
    steps.push_back("after");
  }
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      steps.push_back("frame" + std::to_string(i));
      co_await NextFrame{};
    }
    steps.push_back("done");
  }
  // The flag is read through the pointer whenever the condition is tested, so it must outlive the
  // wait.
  Routine Until(const bool* flag) {
    co_await WaitUntil{[flag] { return *flag; }};
    steps.push_back("flag");
  }
  Routine Unscaled(float s) {
    co_await WaitSecondsUnscaled{s};
    steps.push_back("unscaled");
  }
  Routine StopSelf() {
    steps.push_back("stopping");
    // The routine is still executing while it is stopped, so its frame has to survive until the
    // next co_await. Control returns here, suspends there and is never resumed.
    StopAllRoutines();
    co_await NextFrame{};
    steps.push_back("never");
  }

  std::vector<std::string> steps;
};

class RoutineTest : public ::testing::Test {
 protected:
  Engine e;
  // Built from e, so it must stay declared after it.
  Walker* w = e.CreateObject("W")->AddComponent<Walker>();
};

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenWaitsGameTime) {
  w->StartRoutine(w->Seconds(0.5f));
  EXPECT_EQ(w->steps, (std::vector<std::string>{"begin"}));
  Tick(e, 29);
  EXPECT_EQ(w->steps.size(), 1u);
  Time::SetTimeScale(0);
  Tick(e, 100);
  EXPECT_EQ(w->steps.size(), 1u) << "game-time waits stand still during a pause";
  Time::SetTimeScale(1);
  // The thirtieth tick at normal speed completes the half second; the 100 paused ones counted for
  // nothing.
  Tick(e, 1);
  EXPECT_EQ(w->steps, (std::vector<std::string>{"begin", "after"}));
  EXPECT_EQ(e.RoutineCount(), 0u);
}

TEST_F(RoutineTest, FramesUntilAndUnscaledWaits) {
  bool flag = false;
  w->StartRoutine(w->Frames(2));
  w->StartRoutine(w->Until(&flag));
  Time::SetTimeScale(0);
  w->StartRoutine(w->Unscaled(0.1f));
  // Until and Unscaled write nothing before their first wait, so frame0 stands alone.
  EXPECT_EQ(w->steps, (std::vector<std::string>{"frame0"}));
  // NextFrame counts frames and not game time, so it resumes even at time scale 0.
  Tick(e);
  EXPECT_EQ(w->steps.back(), "frame1");
  Tick(e);
  EXPECT_EQ(w->steps.back(), "done");
  Tick(e, 4);
  EXPECT_EQ(w->steps.back(), "unscaled") << "unscaled waits run on while paused";
  flag = true;
  Tick(e);
  EXPECT_EQ(w->steps.back(), "flag");
}

TEST_F(RoutineTest, StopByIdAndWithTheComponent) {
  const RoutineId id = w->StartRoutine(w->Seconds(0.1f));
  // Thirty ticks would be ample for the 0.1 s wait, so a missing "after" shows that the stop
  // worked.
  w->StopRoutine(id);
  Tick(e, 30);
  EXPECT_EQ(w->steps, (std::vector<std::string>{"begin"}));

  w->StartRoutine(w->Seconds(0.1f));
  e.Destroy(w);  // frees the suspended frame with its owner
  Tick(e, 30);
  EXPECT_EQ(e.RoutineCount(), 0u);
}

TEST_F(RoutineTest, HidingTheObjectStopsItsRoutines) {
  w->StartRoutine(w->Frames(5));
  w->GetObject().SetActive(false);
  Tick(e, 10);
  EXPECT_EQ(w->steps, (std::vector<std::string>{"frame0"}));
  {
    platform::test::ExpectErrors hidden("Walker cannot start a routine while its object is hidden");
    // The id 0 stands for a routine that was not started.
    EXPECT_EQ(w->StartRoutine(w->Frames(1)), 0u) << "no routine starts on a hidden object";
  }
}

TEST_F(RoutineTest, ARoutineCanStopItself) {
  w->StartRoutine(w->StopSelf());
  Tick(e, 3);
  EXPECT_EQ(w->steps, (std::vector<std::string>{"stopping"}));
  EXPECT_EQ(e.RoutineCount(), 0u);
}

}  // namespace
}  // namespace platform::engine::test
