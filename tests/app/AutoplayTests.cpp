// The autoplay bot through the real executable: it plays whole runs with swipes of its own, prints
// one line per run and a summary, and the same seed plays the same runs.

#include "Headless.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

using apptest::RunPlovantix;
using apptest::TempDir;

namespace {

// A fresh profile: the first run is the guided one, which the bot plays through as the guide asks.
apptest::RunResult Autoplay(const std::string& seed, const std::string& runs) {
  TempDir dir{"autoplay"};
  return RunPlovantix({"--headless", "--autoplay", "--runs", runs, "--seed", seed, "--profile", dir.File("profile"),
                       "--device-id", "4f3a9c0d2e", "--today", "2026-12-22"},
                      dir);
}

TEST(AutoplayTest, PlaysRunsAndSummarisesThemTheSameWayForTheSameSeed) {
  const auto first = Autoplay("2", "2");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const std::regex line(R"(run (\d+): score (\d+), coins (\d+), (\d+\.\d) s, (.+))");
  int runs = 0;
  std::smatch m;
  const std::regex runLine(R"(run \d+:[^\n]*)");
  for (std::sregex_iterator it(first.output.begin(), first.output.end(), runLine), end; it != end; ++it) {
    const std::string text = it->str();
    ASSERT_TRUE(std::regex_match(text, m, line)) << text;
    EXPECT_EQ(std::stoi(m[1]), ++runs);
    EXPECT_GT(std::stod(m[4]), 5.0) << "the bot steers: " << text;
    EXPECT_GT(std::stoi(m[2]), 0) << "the guide ended and the score counts: " << text;
  }
  EXPECT_GE(runs, 1);
  EXPECT_NE(first.output.find("autoplay: " + std::to_string(runs) + " runs"), std::string::npos) << first.output;

  const auto again = Autoplay("2", "2");
  EXPECT_EQ(again.output, first.output) << "same seed, same runs";
}

TEST(AutoplayTest, ABadRunCountIsRefused) {
  TempDir dir{"autoplay"};
  const auto r = RunPlovantix({"--headless", "--runs", "0"}, dir);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("--runs"), std::string::npos) << r.output;
}

}  // namespace
