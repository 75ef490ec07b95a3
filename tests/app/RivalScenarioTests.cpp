// The rival of a run, the way two players on one leaderboard service see it: the first player runs,
// and the next start of the game uploads the best score. The second player, on another device, has
// the same name (neither has a social login), so only the service's mark tells its own row apart.
// Its run shows the first player as the rival to beat, with their picture; a score booster lets
// it overtake them mid-run, a copy of the first player floats off and the next rival (a third
// player far above) takes the panel. The second player's own row is never its rival.

#include "Headless.h"
#include "ServiceScenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace app::test {
using test::PngOf;
using test::Post;
using test::RunPlovantix;
using test::TempDir;

namespace {

constexpr const char* kPanel = "MainGame/Canvas/MainPage/Play/HighScoreNow";
constexpr const char* kMissing = "MainGame/Canvas/MainPage/Play/HighScore";

class RivalScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path pages = dir.path / "pages";
    std::filesystem::create_directories(pages);
    std::ofstream(pages / "first.png", std::ios::binary) << PngOf(40, 30);
    std::string error;
    service = test::StartService(dir, pages, error);
    ASSERT_TRUE(service) << error;
    base = service->BaseUrl();
  }

  // The game on one player's device and profile, with this service.
  test::RunResult Play(const std::string& device, const std::string& script) {
    return RunPlovantix({"--headless", "--profile", dir.File("profile-" + device), "--device-id", device, "--today",
                         "2026-12-22", "--service", base, "--script", dir.Write("script-" + device + ".txt", script)},
                        dir);
  }

  TempDir dir{"rival"};
  std::unique_ptr<platform::services::EmbeddedService> service;
  std::string base;
};

TEST_F(RivalScenarioTest, TheSecondPlayerChasesTheFirstOvertakesThemAndMovesOn) {
  // The first player: a free run that ends in a crash near 16 s, then on from the new-best page to
  // the results page, which uploads the record; the picture address stands in for a social login's.
  const std::string picture = base + "first.png";
  const auto first = Play("a1a1a1a1a1", std::string("3 set Modules.fbLinkAvatar ") + picture + "\n" + test::kPlay +
                                            "20 set Modules.totalMysteryBox 0\n24 dump over\n25 tap 240 400\n30 quit\n");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const auto* over = first.Dump("over");
  ASSERT_NE(over, nullptr);
  // The service keeps the best as the whole number it was sent (halves to even).
  const float best = std::nearbyint((*over)["Modules"]["totalScore"].get<float>());
  ASSERT_GT(best, 50) << "the first run scored";

  // The country both players are in, as the service stored the first one's row.
  std::string country;
  for (const char* code : {"Null", "US"}) {
    const std::string list = Post(base + "GetScoreCountryPlovantix.php", {{"table", "usePlovantix"}, {"limit", "30"}, {"country", code}});
    if (list.find(";" + std::to_string(static_cast<long long>(best))) != std::string::npos) country = code;
  }
  ASSERT_FALSE(country.empty()) << "the first player's best reached the service";
  // A third player far above anything a run here reaches.
  ASSERT_EQ(Post(base + "PostScorePlovantix.php", {{"table", "usePlovantix"}, {"idUser", "z9z9z9z9z9"}, {"name", "Zed"},
                                                    {"avatar", "Null"}, {"score", "900000"}, {"country", country},
                                                    {"win", "0"}, {"lose", "0"}, {"fail", "0"}}),
            "Done");

  // The second player: the same run with a score booster taken at 6 s (the item button, bottom right).
  std::ostringstream script;
  script << "3.5 set Modules.totalScoreBooster 1\n" << test::kPlay << "6 tap 420 140\n";
  for (int tenth = 40; tenth <= 160; tenth += 2) script << tenth / 10 << "." << tenth % 10 << " dump t" << tenth << "\n";
  script << "16.2 quit\n";
  const auto second = Play("b2b2b2b2b2", script.str());
  ASSERT_EQ(second.exitCode, 0) << second.output;

  ASSERT_FALSE(second.dumps.empty()) << second.output;
  const float ownBest = second.dumps.front()["Modules"]["totalScore"].get<float>();  // a fresh profile's best
  ASSERT_LT(ownBest, best);
  bool chased = false, passed = false, pictured = false;
  float lastMissing = -1;
  for (const auto& d : second.dumps) {
    const auto& m = d["Modules"];
    if (!d["texts"].contains(std::string(kPanel) + "/TextHighScore")) continue;  // the panel is not on show
    const std::vector<float> rivals = m["fbHighScore"].get<std::vector<float>>();
    for (float score : rivals) EXPECT_NE(score, ownBest) << "the own row is never a rival: " << d["label"];
    const float target = m["totalScoreNow"].get<float>();
    const std::string missing = d["texts"].value(kMissing, "");
    if (!passed && target == best) {
      chased = true;
      EXPECT_EQ(rivals, (std::vector<float>{900000, best})) << d["label"];
      if (d["pictures"].value(std::string(kPanel) + "/Avatar", "") == "Avatar 40x30") pictured = true;
      if (!missing.empty()) {
        const float now = std::stof(missing);
        if (lastMissing >= 0) {
          EXPECT_LE(now, lastMissing) << "the points missing go down: " << d["label"];
        }
        lastMissing = now;
      }
    } else if (chased && target == 900000) {
      passed = true;
      EXPECT_EQ(rivals, (std::vector<float>{900000})) << d["label"];
      EXPECT_EQ(d["texts"].value(std::string(kPanel) + "/TextHighScore", ""), "ZED") << d["label"];
      EXPECT_GT(m["scorePlayer"].get<float>(), best) << d["label"];
    }
  }
  // The second player's own row was in the list the run was given, under the same name.
  const std::string list = Post(base + "GetScoreCountryPlovantix.php",
                                {{"table", "usePlovantix"}, {"limit", "30"}, {"country", country}});
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 2) << list;
  EXPECT_NE(list.find(";" + std::to_string(static_cast<long long>(ownBest))), std::string::npos) << list;
  EXPECT_TRUE(chased) << "the first player was the rival";
  EXPECT_TRUE(pictured) << "with their picture";
  EXPECT_TRUE(passed) << "and was overtaken mid-run";
}

}  // namespace
}  // namespace app::test
