// The balloon ride and the bonus road through the real executable, on the game's own track, curtain
// and tiles: the bonus road is built behind the curtain while the runner waits hidden at the top of
// its jump, the track turns and the runner drops onto the tiles, the road ends (the tiles drop away or
// the road runs out) without a continuation offer, and the runner lands on a new normal scene; the
// balloon rises to its height, a new scene is built below, and the runner lands on it and runs on.

#include "Headless.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>

namespace app::test {
using test::kPlay;
using test::RunPlovantix;
using test::TempDir;

namespace {

constexpr int kPlayStatus = 2, kFlyScene = 4, kOverStatus = 5, kBonusEffect = 6;

class BonusScenarioTest : public ::testing::Test {
 protected:
  // Plays, takes the ride at `at` with `call`, and dumps every `step` seconds until `until`.
  test::RunResult Run(const std::string& call, double at, double until, double step) {
    TempDir dir{"bonus"};
    std::ostringstream script;
    script << kPlay << at << " call " << call << "\n";
    const int steps = static_cast<int>(std::lround((until - at) / step));
    for (int i = 0; i <= steps; ++i) script << at + i * step << " dump s" << i << "\n";
    auto r = RunPlovantix({"--headless", "--seed", "3", "--profile", dir.File("profile"), "--device-id", "4f3a9c0d2e",
                           "--today", "2026-12-22", "--script", dir.Write("script.txt", script.str())},
                          dir);
    std::erase_if(r.dumps, [](const platform::data::Json& d) { return d.value("label", "").rfind('s', 0) != 0; });
    return r;
  }
  static int Status(const platform::data::Json& d) { return d["Modules"]["statusGame"].get<int>(); }
  static bool Hero(const platform::data::Json& d, const char* field) { return d["hero"][field].get<bool>(); }
  static double Y(const platform::data::Json& d) { return d["hero"]["position"][1].get<double>(); }
  static int RunFront(const platform::data::Json& d) { return d["track"]["runFront"].get<int>(); }
  static int Scene(const platform::data::Json& d) { return d["track"]["indexScenesNow"].get<int>(); }
  // The index of the first dump from `from` on that satisfies `test`, or -1.
  static int Find(const test::RunResult& r, int from, const std::function<bool(const platform::data::Json&)>& test) {
    for (int i = from; i < static_cast<int>(r.dumps.size()); ++i) {
      if (test(r.dumps[static_cast<size_t>(i)])) return i;
    }
    return -1;
  }
};

TEST_F(BonusScenarioTest, TheBonusRoadIsBuiltRunAndLeftForANewSceneWithoutAContinuation) {
  const auto r = Run("HeroController.RunBonusItem 0", 8.0, 24.0, 0.1);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_GT(r.dumps.size(), 100u);
  const int normalScene = Scene(r.dumps.front());

  const int hidden = Find(r, 0, [](const platform::data::Json& d) { return Hero(d, "hideMeshBonus"); });
  ASSERT_GE(hidden, 0) << "the curtain covers the screen and the runner hides";
  EXPECT_EQ(Status(r.dumps[hidden]), kBonusEffect);
  EXPECT_TRUE(r.dumps[hidden]["Modules"]["useBonus"].get<bool>());
  EXPECT_EQ(RunFront(r.dumps[hidden]), -1) << "the bonus scene runs backward behind the curtain";
  EXPECT_NE(Scene(r.dumps[hidden]), normalScene);

  const int onRoad = Find(r, hidden, [](const platform::data::Json& d) { return Status(d) == kPlayStatus; });
  ASSERT_GE(onRoad, 0) << "the track turns and the runner drops onto the road";
  EXPECT_FALSE(Hero(r.dumps[onRoad], "hideMeshBonus"));
  EXPECT_EQ(RunFront(r.dumps[onRoad]), 1);
  for (int i = hidden; i < onRoad; ++i) EXPECT_NEAR(Y(r.dumps[i]), 10.0, 0.5) << "held at the top of the jump";
  const int standing = Find(r, onRoad, [](const platform::data::Json& d) { return std::fabs(Y(d)) < 0.3; });
  ASSERT_GE(standing, 0) << "lands on the bonus tiles";
  EXPECT_TRUE(r.dumps[standing]["Modules"]["useBonus"].get<bool>());

  const int closing = Find(r, standing, [](const platform::data::Json& d) { return Hero(d, "overBonusRoad"); });
  ASSERT_GE(closing, 0) << "the road ends";
  EXPECT_EQ(Status(r.dumps[closing]), kBonusEffect);
  const int back = Find(r, closing, [](const platform::data::Json& d) { return !Hero(d, "overBonusRoad"); });
  ASSERT_GE(back, 0) << "the curtain has covered the screen again";
  for (int i = 0; i < back; ++i) EXPECT_NE(Status(r.dumps[i]), kOverStatus) << "no crash offer on the bonus road";
  EXPECT_EQ(Status(r.dumps[back]), kPlayStatus);
  EXPECT_FALSE(r.dumps[back]["Modules"]["useBonus"].get<bool>());
  EXPECT_GT(Y(r.dumps[back]), 10.0) << "dropped from high up";
  EXPECT_EQ(RunFront(r.dumps[back]), 1);
  EXPECT_NE(Scene(r.dumps[back]), Scene(r.dumps[hidden])) << "a normal scene again";

  const int landed = Find(r, back, [](const platform::data::Json& d) { return std::fabs(Y(d)) < 0.3; });
  ASSERT_GE(landed, 0) << "lands on the new scene";
  EXPECT_EQ(Status(r.dumps[landed]), kPlayStatus) << "the run goes on";
}

TEST_F(BonusScenarioTest, TheBalloonRisesANewSceneIsBuiltBelowAndTheRunnerLandsOnIt) {
  const auto r = Run("HeroController.RunBalloonItem 5", 8.0, 26.0, 0.25);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const int normalScene = Scene(r.dumps.front());
  const int top = Find(r, 0, [](const platform::data::Json& d) { return Hero(d, "isFlying"); });
  ASSERT_GE(top, 0) << "the top is reached";
  EXPECT_EQ(Status(r.dumps[top]), kFlyScene);
  EXPECT_NEAR(Y(r.dumps[top]), 100.0, 1e-3);
  EXPECT_NE(Scene(r.dumps[top]), normalScene) << "a different scene below";
  const int landed = Find(r, top, [](const platform::data::Json& d) { return Status(d) == kPlayStatus; });
  ASSERT_GE(landed, 0) << "the ride ends";
  EXPECT_NEAR(Y(r.dumps[landed]), 0.0, 0.3);
  EXPECT_EQ(Scene(r.dumps[landed]), Scene(r.dumps[top]));
  EXPECT_NEAR(r.dumps[landed]["hero"]["position"][0].get<double>(), 5.0, 1e-3) << "in the balloon's lane";
}

}  // namespace
}  // namespace app::test
