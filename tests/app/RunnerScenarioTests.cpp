// The runner's motion and the chaser through the real executable: a swipe into the wall from the
// outer lane bounces the runner back (and does nothing during the first-run guide), a jump rises,
// hangs at its top and lands on the moving road, a dive cuts a jump short, a roll passes under a
// high barrier, the end of a train roof drops the runner onto the road, and stumbles bring the
// chaser close, which falls back after 5 s or, at a second stumble within those 5 s, catches the
// runner, and the continuation is offered 3 s later.
// The same seed gives the same run, so a probe run finds where the road puts an obstacle and the next
// run answers it there.

#include "Headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace app::test {
using test::kPlay;
using test::RunPlovantix;
using test::TempDir;

namespace {

constexpr const char* kGuidedPlay = "3.5 call PageMainGame.ClickPlayGame true\n";
constexpr int kPlayStatus = 2, kOverStatus = 5;

class RunnerScenarioTest : public ::testing::Test {
 protected:
  // Plays `start` and `actions`, dumping the state every `step` seconds from `from` to `until`.
  test::RunResult Run(const std::string& actions, double from, double until, double step = 0.05,
                         const char* start = kPlay) {
    TempDir dir{"runner"};
    std::ostringstream script;
    script << start << actions;
    const int steps = static_cast<int>(std::lround((until - from) / step));
    for (int i = 0; i <= steps; ++i) script << from + i * step << " dump s" << i << "\n";
    auto r = RunPlovantix({"--headless", "--profile", dir.File("profile"), "--device-id", "4f3a9c0d2e", "--today",
                           "2026-12-22", "--script", dir.Write("script.txt", script.str())},
                          dir);
    // Only the periodic dumps, in time order.
    std::erase_if(r.dumps, [](const platform::data::Json& d) { return d.value("label", "").rfind('s', 0) != 0; });
    return r;
  }
  static double T(const platform::data::Json& d) { return d["time"]["unscaledTime"].get<double>(); }
  static double X(const platform::data::Json& d) { return d["hero"]["position"][0].get<double>(); }
  static double Y(const platform::data::Json& d) { return d["hero"]["position"][1].get<double>(); }
  static int Status(const platform::data::Json& d) { return d["Modules"]["statusGame"].get<int>(); }
  // The first dump after `after` that satisfies `test`, or nullptr.
  static const platform::data::Json* First(const test::RunResult& r, double after,
                                     const std::function<bool(const platform::data::Json&)>& test) {
    for (const auto& d : r.dumps) {
      if (T(d) > after + 1e-6 && test(d)) return &d;
    }
    return nullptr;
  }
  static std::string At(double t, const std::string& command) {
    std::ostringstream s;
    s << t << " " << command << "\n";
    return s.str();
  }
};

// The chaser starts a run close behind and falls back 5 s later; a stumble before that is already
// the catch. When a probe run first has the chaser far behind, or -1.
double ChaserFar(const test::RunResult& r) {
  for (const auto& d : r.dumps) {
    if (d["Modules"]["distanceEnemy"] == 2) return d["time"]["unscaledTime"].get<double>();
  }
  return -1;
}

TEST_F(RunnerScenarioTest, ASwipeIntoTheWallFromTheOuterLaneBouncesBackAndDoesNothingDuringTheGuide) {
  struct Case {
    const char* name;
    const char* start;
    bool bounces;
  };
  const auto probe = Run(At(6, "swipe left"), 6, 15, 0.05);
  ASSERT_EQ(probe.exitCode, 0) << probe.output;
  const double far = ChaserFar(probe);
  ASSERT_GT(far, 6.5) << "the chaser fell back while the runner ran on lane -1";
  for (const Case& c : {Case{"free run", kPlay, true}, Case{"guided run", kGuidedPlay, false}}) {
    SCOPED_TRACE(c.name);
    const auto r = Run(At(6, "swipe left") + At(far + 0.05, "swipe left"), far, far + 0.6, 0.05, c.start);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_FALSE(r.dumps.empty());
    const auto& before = r.dumps.front();
    ASSERT_EQ(Status(before), kPlayStatus);
    EXPECT_EQ(before["hero"]["numberLaneOld"], -1);
    EXPECT_NEAR(X(before), -5, 0.01) << "the first swipe reached lane -1";
    double outermost = 0;
    bool wentBack = false;
    for (const auto& d : r.dumps) {
      outermost = std::min(outermost, X(d));
      wentBack |= d["hero"]["mesStartBack"].get<bool>();
      EXPECT_EQ(Status(d), kPlayStatus) << "at " << T(d);
    }
    const auto& after = r.dumps.back();
    EXPECT_NEAR(X(after), -5, 0.01) << "the runner ends on lane -1";
    EXPECT_EQ(after["hero"]["numberLaneOld"], -1);
    if (c.bounces) {
      EXPECT_LT(outermost, -6) << "the runner moved towards the wall";
      EXPECT_TRUE(wentBack) << "the wall threw it back";
      EXPECT_EQ(after["Modules"]["stepGuide"], before["Modules"]["stepGuide"]);
    } else {
      EXPECT_GT(outermost, -5.01) << "during the guide the swipe is ignored";
      EXPECT_FALSE(wentBack);
      EXPECT_EQ(after["Modules"]["stepGuide"], 1) << "the guide waits for the right swipe";
    }
  }
}

TEST_F(RunnerScenarioTest, AJumpRisesHangsAtItsTopAndLandsOnTheMovingRoad) {
  const auto r = Run(At(6, "swipe up"), 6, 8.5, 1.0 / 60.0);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_FALSE(r.dumps.empty());
  const double ground = Y(r.dumps.front());
  const double groundZ = r.dumps.front()["hero"]["position"][2].get<double>();
  double top = ground;
  for (const auto& d : r.dumps) top = std::max(top, Y(d));
  EXPECT_GT(top - ground, 2.0) << "a normal jump clears a low barrier";
  // Hang time: the runner stays within a few centimetres of its top for a while.
  double hangFrom = -1, hangTo = -1;
  for (const auto& d : r.dumps) {
    if (top - Y(d) < 0.03) {
      if (hangFrom < 0) hangFrom = T(d);
      hangTo = T(d);
    }
  }
  EXPECT_GE(hangTo - hangFrom, 0.15) << "the runner hangs at the top";
  const auto* landed = First(r, hangTo, [&](const platform::data::Json& d) {
    return !d["hero"]["mesStartJump"].get<bool>() && std::abs(Y(d) - ground) < 0.05;
  });
  ASSERT_NE(landed, nullptr) << "the runner landed";
  const auto* running = First(r, T(*landed) + 0.1, [](const platform::data::Json&) { return true; });
  ASSERT_NE(running, nullptr);
  EXPECT_EQ((*running)["hero"]["statusHero"], 1) << "running again";
  EXPECT_NEAR(Y(*running), ground, 0.05) << "and staying on the road";
  EXPECT_EQ(Status(*landed), kPlayStatus);
  EXPECT_NEAR((*landed)["hero"]["position"][2].get<double>(), groundZ, 0.01) << "the road moves, not the runner";
  EXPECT_LT(T(*landed) - 6, 2.0);
  const auto& front = r.dumps.front()["track"]["segments"], &back = (*landed)["track"]["segments"];
  ASSERT_FALSE(front.empty());
  ASSERT_FALSE(back.empty());
  EXPECT_NE(front[0]["z"], back[0]["z"]) << "the road moved under the jump";
}

TEST_F(RunnerScenarioTest, ADiveCutsAJumpShortAndTheRunnerRollsOnLanding) {
  // The same jump twice: left alone, and with a swipe down just after its start.
  const auto jump = Run(At(6, "swipe up"), 6, 8.5, 1.0 / 60.0);
  const auto dive = Run(At(6, "swipe up") + At(6.2, "swipe down"), 6, 8.5, 1.0 / 60.0);
  ASSERT_EQ(jump.exitCode, 0) << jump.output;
  ASSERT_EQ(dive.exitCode, 0) << dive.output;
  ASSERT_FALSE(jump.dumps.empty());
  const double ground = Y(jump.dumps.front());
  const auto landing = [&](const test::RunResult& r) {
    const auto* up = First(r, 6, [&](const platform::data::Json& d) { return Y(d) > ground + 0.5; });
    if (!up) return -1.0;
    const auto* down = First(r, T(*up), [&](const platform::data::Json& d) { return Y(d) < ground + 0.05; });
    return down ? T(*down) : -1.0;
  };
  const double jumpLands = landing(jump), diveLands = landing(dive);
  ASSERT_GT(jumpLands, 0);
  ASSERT_GT(diveLands, 0);
  EXPECT_LT(diveLands, jumpLands - 0.2) << "the dive brings the runner down sooner";
  const auto* rolling = First(dive, diveLands - 0.02, [](const platform::data::Json&) { return true; });
  ASSERT_NE(rolling, nullptr);
  EXPECT_TRUE((*rolling)["hero"]["isDown"].get<bool>()) << "the dive ends in a roll";
  EXPECT_LT((*rolling)["hero"]["colliderScaleY"].get<double>(), 1.0) << "rolling halves the runner's volume";
  EXPECT_EQ(Status(*rolling), kPlayStatus);
}

// Where, ahead of the runner, the road of a dump has a segment of `code`; its start z, or nothing.
std::vector<double> SegmentsAhead(const platform::data::Json& dump, const std::string& code) {
  std::vector<double> at;
  for (const auto& s : dump["track"]["segments"]) {
    if (s["code"] == code) at.push_back(s["z"].get<double>());
  }
  return at;
}

TEST_F(RunnerScenarioTest, ARollPassesUnderAHighBarrier) {
  // Left alone on the middle lane, the runner crashes; "C06" carries a high barrier on that lane
  // 7.8 m into the segment, and the probe checks that the crash is there.
  const auto probe = Run("", 6, 40, 0.05);
  ASSERT_EQ(probe.exitCode, 0) << probe.output;
  const auto* crash = First(probe, 6, [](const platform::data::Json& d) { return Status(d) == kOverStatus; });
  ASSERT_NE(crash, nullptr) << "the runner crashed";
  EXPECT_EQ((*crash)["hero"]["typeCollider"], 4) << "a frontal hit";
  bool atHighBarrier = false;
  for (double z : SegmentsAhead(*crash, "C06")) {
    const double ahead = z + 7.8 - (*crash)["hero"]["position"][2].get<double>();
    atHighBarrier |= ahead > -1 && ahead < 4;
  }
  ASSERT_TRUE(atHighBarrier) << "the crash is at the high barrier of C06";
  const double crashed = T(*crash);

  const auto roll = Run(At(crashed - 0.6, "swipe down"), crashed - 0.6, crashed + 1, 0.05);
  ASSERT_EQ(roll.exitCode, 0) << roll.output;
  ASSERT_FALSE(roll.dumps.empty());
  bool rolledAtTheBarrier = false;
  for (const auto& d : roll.dumps) {
    EXPECT_EQ(Status(d), kPlayStatus) << "at " << T(d);
    if (std::abs(T(d) - crashed) < 0.06) {
      rolledAtTheBarrier = d["hero"]["isDown"].get<bool>() && d["hero"]["colliderScaleY"].get<double>() < 1.0;
    }
  }
  EXPECT_TRUE(rolledAtTheBarrier) << "the runner was rolling, with half its height, where it had crashed";
}

TEST_F(RunnerScenarioTest, TheRunnerDropsOffTheEndOfATrainRoofOntoTheRoad) {
  // On the middle lane a ramp leads onto a train ("C03"); the runner runs along its roof and, at its
  // end, drops onto the road. The ground is within 5.5 m, so this is a plain drop, not a free fall.
  const auto r = Run("", 6, 16, 1.0 / 60.0);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto* onRoof = First(r, 6, [](const platform::data::Json& d) { return Y(d) > 4; });
  ASSERT_NE(onRoof, nullptr) << "the runner climbed the ramp onto the train";
  double roof = 0;
  const platform::data::Json* edge = nullptr;
  for (const auto& d : r.dumps) {
    if (T(d) < T(*onRoof)) continue;
    roof = std::max(roof, Y(d));
    if (Y(d) < roof - 0.1) {
      edge = &d;
      break;
    }
  }
  ASSERT_NE(edge, nullptr) << "the runner left the roof";
  const auto* landed = First(r, T(*edge), [](const platform::data::Json& d) { return Y(d) < 0.02; });
  ASSERT_NE(landed, nullptr) << "and landed";
  EXPECT_LT(T(*landed) - T(*edge), 0.8) << "a drop of about 4.5 m";
  double last = roof, fastest = 0;
  for (const auto& d : r.dumps) {
    if (T(d) < T(*edge) - 1e-6 || T(d) > T(*landed) + 1e-6) continue;
    EXPECT_LE(Y(d), last + 1e-6) << "the runner only goes down";
    EXPECT_FALSE(d["hero"]["mesStartJump"].get<bool>()) << "no jump";
    EXPECT_FALSE(d["hero"]["checkFalling"].get<bool>()) << "the ground is near";
    EXPECT_EQ(d["hero"]["numberLaneOld"], 0);
    fastest = std::max(fastest, last - Y(d));
    last = Y(d);
  }
  EXPECT_GT(fastest, 0.1) << "it drops faster than 6 m/s by the end";
  const auto* after = First(r, T(*landed) + 0.3, [](const platform::data::Json&) { return true; });
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(Status(*after), kPlayStatus);
  EXPECT_EQ((*after)["hero"]["statusHero"], 1) << "running on the road";
  EXPECT_NEAR(Y(*after), 0, 0.02);
}

TEST_F(RunnerScenarioTest, StumblesBringTheChaserCloseAndASecondWithinFiveSecondsIsTheCatch) {
  // On lane +1 a swipe right is a side hit on the wall: a stumble. The probes find when the chaser of
  // the run start has fallen back, and where lane +1 is blocked after the stumble.
  const auto probe = Run(At(6, "swipe right"), 6, 15, 0.05);
  ASSERT_EQ(probe.exitCode, 0) << probe.output;
  const double far = ChaserFar(probe);
  ASSERT_GT(far, 6.5);
  const std::string stumble = At(6, "swipe right") + At(far + 0.05, "swipe right");
  const auto blocked = Run(stumble, far, far + 10, 0.05);
  ASSERT_EQ(blocked.exitCode, 0) << blocked.output;
  const auto* near = First(blocked, far, [](const platform::data::Json& d) { return d["Modules"]["distanceEnemy"] == 1; });
  ASSERT_NE(near, nullptr) << "the stumble brought the chaser close";
  const double stumbled = T(*near);
  EXPECT_EQ(Status(*near), kPlayStatus) << "one stumble does not end the run";
  EXPECT_EQ((*near)["hero"]["typeCollider"], 2) << "a hit on the runner's right";
  const auto* crash = First(blocked, stumbled, [](const platform::data::Json& d) { return Status(d) == kOverStatus; });
  ASSERT_NE(crash, nullptr);
  ASSERT_LT(T(*crash), stumbled + 5) << "lane +1 is blocked before the chaser falls back";

  // Leaving lane +1 just before it is blocked, the run goes on and the chaser falls back 5 s after the stumble.
  const auto once = Run(stumble + At(T(*crash) - 0.8, "swipe left"), far, stumbled + 6, 0.05);
  ASSERT_EQ(once.exitCode, 0) << once.output;
  const auto* closeBy = First(once, stumbled + 1, [](const platform::data::Json&) { return true; });
  ASSERT_NE(closeBy, nullptr);
  EXPECT_EQ((*closeBy)["Modules"]["distanceEnemy"], 1);
  EXPECT_LT((*closeBy)["enemy"]["position"][2].get<double>(), (*closeBy)["hero"]["position"][2].get<double>())
      << "the chaser is behind the runner";
  const auto* fellBack = First(once, stumbled, [](const platform::data::Json& d) { return d["Modules"]["distanceEnemy"] == 2; });
  ASSERT_NE(fellBack, nullptr) << "the chaser falls back";
  EXPECT_NEAR(T(*fellBack) - stumbled, 5.0, 0.1) << "5 s after the stumble";
  EXPECT_EQ(Status(*fellBack), kPlayStatus);

  // A second stumble on the same wall, well within the 5 s: the chaser catches the runner.
  const double second = stumbled + 0.5;
  const auto twice = Run(stumble + At(second, "swipe right"), far, second + 5, 0.05);
  ASSERT_EQ(twice.exitCode, 0) << twice.output;
  const auto* caught = First(twice, stumbled, [](const platform::data::Json& d) { return Status(d) == kOverStatus; });
  ASSERT_NE(caught, nullptr) << "the second stumble ends the run";
  EXPECT_LT(T(*caught) - second, 0.5);
  EXPECT_EQ((*caught)["Modules"]["distanceEnemy"], 0) << "caught";
  EXPECT_EQ((*caught)["hero"]["clip"], "DieCatch");
  const auto* offer = First(twice, T(*caught), [](const platform::data::Json& d) {
    return d.contains("saveMe") && d["saveMe"]["mesShow"].get<bool>();
  });
  ASSERT_NE(offer, nullptr) << "the continuation is offered";
  EXPECT_NEAR(T(*offer) - T(*caught), 3.0, 0.1) << "3 s after the catch";
  const auto* ended = First(twice, T(*offer), [](const platform::data::Json&) { return true; });
  ASSERT_NE(ended, nullptr);
  EXPECT_EQ((*ended)["enemy"]["overGame"], true) << "the chaser played its catch";
}

}  // namespace
}  // namespace app::test
