// The autoplay bot through the real executable: it plays whole runs with swipes of its own, prints
// one line per run and a summary, and the same seed plays the same runs. Over many seeds its runs
// collect coins, start power-ups and ride boards from stock to take crashes, and get through the
// balloon rides and bonus roads the road brings.

#include "Headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace app::test {
using test::RunPlovantix;
using test::TempDir;

namespace {

// A fresh profile: the first run is the guided one, which the bot plays through as the guide asks.
test::RunResult Autoplay(const std::string& seed, const std::string& runs) {
  TempDir dir{"autoplay"};
  return RunPlovantix({"--headless", "--autoplay", "--runs", runs, "--seed", seed, "--profile", dir.File("profile"),
                       "--device-id", "4f3a9c0d2e", "--today", "2026-12-22"},
                      dir);
}

TEST(AutoplayTest, PlaysRunsAndSummarisesThemTheSameWayForTheSameSeed) {
  const auto first = Autoplay("2", "2");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const std::regex line(
      R"(run (\d+): score (\d+), coins (\d+), power-ups (\d+), boards (\d+), balloons (\d+), bonus roads (\d+), (\d+\.\d) s, (.+))");
  int runs = 0;
  std::smatch m;
  const std::regex runLine(R"(run \d+:[^\n]*)");
  for (std::sregex_iterator it(first.output.begin(), first.output.end(), runLine), end; it != end; ++it) {
    const std::string text = it->str();
    ASSERT_TRUE(std::regex_match(text, m, line)) << text;
    EXPECT_EQ(std::stoi(m[1]), ++runs);
    EXPECT_GT(std::stod(m[8]), 5.0) << "the bot steers: " << text;
    EXPECT_GT(std::stoi(m[2]), 0) << "the guide ended and the score counts: " << text;
  }
  EXPECT_GE(runs, 1);
  EXPECT_NE(first.output.find("autoplay: " + std::to_string(runs) + " runs"), std::string::npos) << first.output;

  const auto again = Autoplay("2", "2");
  EXPECT_EQ(again.output, first.output) << "same seed, same runs";
}

// One line of a run: its counts by name.
struct RunLine {
  int score = 0, coins = 0, powerUps = 0, boards = 0, balloons = 0, bonusRoads = 0;
  double seconds = 0;
  std::string ending, text;
};

std::vector<RunLine> RunLines(const std::string& output) {
  static const std::regex line(
      R"(run \d+: score (\d+), coins (\d+), power-ups (\d+), boards (\d+), balloons (\d+), bonus roads (\d+), (\d+\.\d) s, ([^\n]+))");
  std::vector<RunLine> out;
  for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it) {
    const std::smatch& m = *it;
    out.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]),
                   std::stoi(m[6]), std::stod(m[7]), m[8], m[0]});
  }
  return out;
}

// A free run (the guide done) for each of twenty seeds, four executables at a time.
TEST(AutoplayTest, OverManySeedsTheBotCollectsCoinsStartsPowerUpsRidesBoardsAndTakesBalloonsAndBonusRoads) {
  TempDir base{"autoplay-seeds"};
  const auto made = RunPlovantix({"--headless", "--profile", base.File("profile"), "--device-id", "4f3a9c0d2e", "--today",
                                  "2026-12-22", "--script",
                                  base.Write("guide.txt", "3.5 set Modules.gameGuide NO\n3.5 call Modules.SaveGameGuide\n4 quit\n")},
                                 base);
  ASSERT_EQ(made.exitCode, 0) << made.output;
  constexpr int kSeeds = 20;
  std::vector<std::future<test::RunResult>> plays;
  std::vector<test::RunResult> results;
  std::vector<std::unique_ptr<TempDir>> dirs;  // made here: the folders' counter is not for threads
  for (int seed = 1; seed <= kSeeds; ++seed) {
    dirs.push_back(std::make_unique<TempDir>("autoplay-seed" + std::to_string(seed)));
    std::filesystem::copy(base.File("profile"), dirs.back()->File("profile"), std::filesystem::copy_options::recursive);
    plays.push_back(std::async(std::launch::async, [dir = dirs.back().get(), seed] {
      return RunPlovantix({"--headless", "--autoplay", "--runs", "1", "--seed", std::to_string(seed), "--profile",
                           dir->File("profile"), "--device-id", "4f3a9c0d2e", "--today", "2026-12-22"},
                          *dir);
    }));
    if (plays.size() == 4 || seed == kSeeds) {
      for (auto& p : plays) results.push_back(p.get());
      plays.clear();
    }
  }
  int runs = 0, powerUps = 0, boards = 0, balloons = 0, bonusRoads = 0, runsWithPowerUps = 0;
  for (size_t i = 0; i < results.size(); ++i) {
    const auto& r = results[i];
    ASSERT_EQ(r.exitCode, 0) << "seed " << i + 1 << ": " << r.output;
    const auto lines = RunLines(r.output);
    EXPECT_FALSE(lines.empty()) << "seed " << i + 1 << ": " << r.output;
    for (const RunLine& l : lines) {
      ++runs;
      EXPECT_GT(l.coins, 0) << "seed " << i + 1 << ": " << l.text;
      // The road offers coins all the time: a bot that takes them collects more than one per
      // three seconds of running.
      EXPECT_GT(l.coins, static_cast<int>(l.seconds / 3)) << "seed " << i + 1 << ": " << l.text;
      powerUps += l.powerUps;
      runsWithPowerUps += l.powerUps > 0 ? 1 : 0;
      boards += l.boards;
      balloons += l.balloons;
      bonusRoads += l.bonusRoads;
    }
  }
  EXPECT_GE(runs, kSeeds);
  EXPECT_GT(runsWithPowerUps, 0) << "some run starts a power-up it picked up";
  EXPECT_GT(boards, 0) << "a crash that could not be dodged was taken by a board from stock";
  EXPECT_GT(balloons, 0) << "a balloon lifted the bot over the road and it ran on after the landing";
  EXPECT_GT(bonusRoads, 0) << "the bot ran a bonus road and came back to the normal road";
  RecordProperty("powerUps", powerUps);
  RecordProperty("balloons", balloons);
  RecordProperty("bonusRoads", bonusRoads);
}

TEST(AutoplayTest, ABadRunCountIsRefused) {
  TempDir dir{"autoplay"};
  const auto r = RunPlovantix({"--headless", "--runs", "0"}, dir);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("--runs"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace app::test
