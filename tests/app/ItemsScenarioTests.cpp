// The items of a real run through the executable: the bot plays, the state is dumped twice a second,
// and the "items" section shows what lies on the road, the coins a magnet pulls and the timer panels.
// The road of a seed is always the same, so the first seed whose run takes a magnet is the one read.

#include "Headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace app::test {
using test::RunPlovantix;
using test::TempDir;

namespace {

constexpr int kMagnet = 3;           // the magnet's kind
constexpr int kStepsPerSecond = 50;  // physics steps
constexpr int kPlay = 2;             // statusGame

struct Sample {
  double time = 0;
  int status = 0, coinPlayer = 0, pulled = 0, coins = 0;
  bool flying = false;
  const platform::data::Json* magnetPanel = nullptr;  // the magnet's timer, while it is on show
  bool magnetPull = false;                     // a pull of kind 0 is at work
  const platform::data::Json* items = nullptr;
};

std::vector<Sample> Samples(const test::RunResult& r) {
  std::vector<Sample> out;
  for (const auto& d : r.dumps) {
    if (d.value("label", "").rfind('t', 0) != 0 || !d.contains("items")) continue;
    Sample s;
    s.time = d["time"]["unscaledTime"].get<double>();
    const auto& m = d["Modules"];
    s.status = m["statusGame"].get<int>();
    s.coinPlayer = m["coinPlayer"].get<int>();
    s.flying = m["useRocket"].get<bool>() || m["useCable"].get<bool>() || m["useJumper"].get<bool>();
    s.items = &d["items"];
    s.pulled = (*s.items)["pulled"].get<int>();
    s.coins = (*s.items)["coins"].get<int>();
    for (const auto& p : (*s.items)["panels"]) {
      if (p["kind"].get<int>() == kMagnet) s.magnetPanel = &p;
    }
    for (const auto& g : (*s.items)["magnets"]) s.magnetPull |= g["typeMagnet"].get<int>() == 0;
    out.push_back(s);
  }
  return out;
}

test::RunResult Play(int seed, const TempDir& dir) {
  std::ostringstream script;
  for (int i = 8; i <= 180; ++i) script << i * 0.5 << " dump t" << i << "\n";
  script << "90 quit\n";
  return RunPlovantix({"--headless", "--autoplay", "--seed", std::to_string(seed), "--profile", dir.File("profile"),
                       "--device-id", "4f3a9c0d2e", "--today", "2026-12-22", "--script",
                       dir.Write("script.txt", script.str())},
                      dir);
}

TEST(ItemsScenarioTest, AMagnetInARunPullsCoinsWhileItsTimerCountsAndStopsWithIt) {
  std::vector<Sample> run;
  test::RunResult result;
  int seed = 0;
  // The first seed whose run holds a magnet for two seconds of dumps and is still running when its
  // timer ends (at game over the panels go, not the power-ups).
  for (int s = 1; s <= 12 && seed == 0; ++s) {
    TempDir dir{"items-scenario"};
    result = Play(s, dir);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    run = Samples(result);
    int withMagnet = 0;
    bool endedInPlay = false;
    for (size_t i = 0; i < run.size(); ++i) {
      withMagnet += run[i].magnetPanel && run[i].status == kPlay ? 1 : 0;
      if (withMagnet > 0 && !run[i].magnetPanel) {
        endedInPlay = run[i].status == kPlay;
        break;
      }
    }
    if (withMagnet >= 4 && endedInPlay) seed = s;
  }
  ASSERT_NE(seed, 0) << "no run of twelve seeds took a magnet and ran past its end";
  ASSERT_FALSE(run.empty());

  // Every dump carries the section, whole.
  for (const Sample& x : run) {
    for (const char* key : {"coins", "items", "pulled", "magnets", "panels"}) {
      ASSERT_TRUE(x.items->contains(key)) << "seed " << seed << " at " << x.time << ": " << key;
    }
  }
  size_t first = 0;
  while (first < run.size() && !run[first].magnetPanel) ++first;
  ASSERT_LT(first, run.size());
  EXPECT_FALSE(run[0].magnetPull) << "no magnet before one is taken";
  EXPECT_EQ(run[0].pulled, 0);

  const Sample& start = run[first];
  const platform::data::Json& panel = *start.magnetPanel;
  const int total = panel["totalTime"].get<int>();
  EXPECT_EQ(total % kStepsPerSecond, 0) << "whole seconds";
  EXPECT_GE(total, 5 * kStepsPerSecond) << "a magnet without upgrades lasts 5 to 10 s";
  EXPECT_LE(total, 10 * kStepsPerSecond);
  EXPECT_LE(panel["runTimeCool"].get<int>(), total);
  EXPECT_GE(panel["slot"].get<int>(), 0);

  // While it lasts: the pull is on the magnet model, coins fly in and count, and the timer counts.
  size_t last = first;
  int maxPulled = 0, previousCount = -1;
  bool counted = false;
  for (size_t i = first; i < run.size() && run[i].magnetPanel; ++i) {
    last = i;
    const Sample& x = run[i];
    EXPECT_TRUE(x.magnetPull) << "seed " << seed << " at " << x.time << ": the magnet model pulls";
    maxPulled = std::max(maxPulled, x.pulled);
    const int count = (*x.magnetPanel)["runTimeCool"].get<int>();
    if (previousCount >= 0 && x.status == kPlay && !x.flying) counted |= count > previousCount;
    previousCount = count;
  }
  EXPECT_GT(maxPulled, 0) << "seed " << seed << ": coins on their way to the magnet";
  EXPECT_TRUE(counted) << "the timer counts while the runner runs";
  EXPECT_GT(run[last].coinPlayer, start.coinPlayer) << "pulled coins count";

  // Once the timer has gone the pull goes with the model, and no coin is left flying.
  ASSERT_LT(last + 1, run.size());
  EXPECT_EQ(run[last + 1].status, kPlay);
  for (size_t i = last + 1; i < run.size(); ++i) {
    if (run[i].time < run[last].time + 1.0) continue;  // the 0.3 s close and the coins' last flight
    if (run[i].magnetPanel || run[i].status != kPlay) break;  // a new magnet, or the run is over
    EXPECT_FALSE(run[i].magnetPull) << "seed " << seed << " at " << run[i].time;
    EXPECT_EQ(run[i].pulled, 0) << "seed " << seed << " at " << run[i].time;
    break;
  }
}

// The sneakers' pull rides on the left shoe and the board's on the board: in play each is at work
// only while its power-up is on (and the board, hidden during a flight until the landing, pulls
// nothing meanwhile).
TEST(ItemsScenarioTest, TheSneakerAndBoardPullsWorkOnlyWhileTheirPowerUpsAreOn) {
  int boardDumps = 0;
  for (int seed : {1, 2, 3}) {
    TempDir dir{"items-pulls"};
    const auto r = Play(seed, dir);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const auto& d : r.dumps) {
      if (!d.contains("items") || d["Modules"]["statusGame"].get<int>() != kPlay) continue;
      const auto& m = d["Modules"];
      const bool flying = m["useRocket"].get<bool>() || m["useCable"].get<bool>() || m["useJumper"].get<bool>();
      const bool sneakers = m["usePower"].get<bool>(), board = m["useSkis"].get<bool>();
      bool sneakerPull = false, boardPull = false;
      for (const auto& g : d["items"]["magnets"]) {
        sneakerPull |= g["typeMagnet"].get<int>() == 1;
        boardPull |= g["typeMagnet"].get<int>() == 2;
      }
      const std::string at = "seed " + std::to_string(seed) + " " + d.value("label", "");
      EXPECT_TRUE(!sneakerPull || sneakers) << at;
      EXPECT_TRUE(!sneakers || flying || sneakerPull) << at;
      EXPECT_TRUE(!boardPull || board) << at;
      boardDumps += boardPull ? 1 : 0;
    }
  }
  EXPECT_GT(boardDumps, 0) << "the guided first run rides a board, and its pull works";
}

}  // namespace
}  // namespace app::test
