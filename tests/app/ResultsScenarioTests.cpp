// After a run, through the real executable on a fresh profile: the crash settles the run, the
// new-best page shows, a tap opens the box page when boxes were picked up, each box is opened with
// taps, the results page lists the player's own row among the country's best (from the embedded
// service the game starts), Play starts the next run and Home goes back to the menu. With no service
// to reach, the lists say they have no content and Play still works.

#include "Headless.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace app::test {
using test::RunPlovantix;
using test::TempDir;

namespace {

// Where the pages' controls are on a 480 x 800 screen (pixels from the bottom-left corner).
constexpr const char* kTapPage = "240 400";  // the new-best and box pages take a tap anywhere
constexpr const char* kPlay = "390 65";
constexpr const char* kHome = "90 65";

class ResultsScenarioTest : public ::testing::Test {
 protected:
  // A free run whose crash (near 16 s with this seed) beats the best score, two boxes picked up on
  // the way; `after` is what the player does from 25 s on. Dumps "t<seconds>" every second to 70 s.
  test::RunResult Run(const std::string& after, std::vector<std::string> extra = {}) {
    std::ostringstream script;
    script << "3.5 set Modules.gameGuide NO\n3.5 set Modules.bonusFirst 1\n3.5 set Modules.totalScore 1\n"
           << "3.5 call PageMainGame.ClickPlayGame true\n10 set Modules.totalMysteryBox 2\n"
           << after;
    for (int t = 20; t <= 70; ++t) script << t << ".01 dump t" << t << "\n";
    std::vector<std::string> args = {"--headless", "--profile", dir.File("profile"), "--device-id", "4f3a9c0d2e",
                                      "--today", "2026-12-22", "--script", dir.Write("script.txt", script.str())};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunPlovantix(args, dir);
  }
  static std::vector<std::string> Pages(const platform::data::Json& dump) { return dump["pages"].get<std::vector<std::string>>(); }

  TempDir dir{"results"};
};

// The taps from the new-best page to the results page: on, open, next box, open, on.
const std::string kThroughTheBoxes = std::string("25 tap ") + kTapPage + "\n27 tap " + kTapPage + "\n29 tap " +
                                     kTapPage + "\n31 tap " + kTapPage + "\n33 tap " + kTapPage + "\n";

TEST_F(ResultsScenarioTest, NewBestThenBoxesThenTheResultsWithTheOwnRowThenPlay) {
  const auto r = Run(kThroughTheBoxes + "45 tap " + kPlay + "\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;

  const auto& best = *r.Dump("t24");
  EXPECT_EQ(Pages(best), std::vector<std::string>{"HighScore"});
  EXPECT_EQ(best["highScore"]["title"], "NEW HIGH SCORE");
  EXPECT_EQ(best["highScore"]["tapToContinue"], "Tap to continue");
  const int score = best["highScore"]["score"].get<int>();
  EXPECT_GT(score, 1);
  EXPECT_EQ(best["store"]["SaveScore"], std::to_string(score)) << "the new best is saved";
  // The character in use ran onto the page's stage and keeps running on the spot.
  EXPECT_EQ(best["highScore"]["hero"]["model"], "Hero001");
  EXPECT_EQ(best["highScore"]["hero"]["clip"], "Run");
  EXPECT_EQ(best["highScore"]["hero"]["position"], (platform::data::Json::array({0.0, 0.0, 0.0})));
  int running = 0;  // dumps in which it was still on its way
  for (const auto& d : r.dumps) {
    if (d.contains("highScore") && d["highScore"]["shown"].get<bool>() && d["highScore"]["hero"]["position"] != best["highScore"]["hero"]["position"]) ++running;
  }
  EXPECT_GE(running, 1) << "it came from its starting point";

  const auto& box = *r.Dump("t26");
  EXPECT_EQ(Pages(box), std::vector<std::string>{"OpenBox"});
  EXPECT_EQ(box["openBox"]["textStatus"], "Tap to open!");
  EXPECT_EQ(box["openBox"]["textBox"], "2");
  const auto& opened = *r.Dump("t28");
  EXPECT_TRUE(opened["openBox"]["openDone"].get<bool>());
  EXPECT_EQ(opened["openBox"]["boxesLeft"], 1);
  EXPECT_EQ(opened["openBox"]["textStatus"], "Tap to continue");
  EXPECT_NE(opened["openBox"]["textTitleItem"], "") << "the reward is named";
  EXPECT_EQ(Pages(*r.Dump("t30")), std::vector<std::string>{"OpenBox"}) << "the second box";
  EXPECT_EQ((*r.Dump("t30"))["openBox"]["textBox"], "1");
  EXPECT_EQ((*r.Dump("t32"))["openBox"]["boxesLeft"], 0);

  const auto& results = *r.Dump("t44");
  EXPECT_EQ(Pages(results), std::vector<std::string>{"Achievement"});
  const auto& page = results["achievement"];
  EXPECT_TRUE(page["statusPost"].get<bool>()) << "the record was uploaded";
  EXPECT_EQ(page["country"], "shown");
  EXPECT_EQ(page["score"], std::to_string(score)) << "the run's score";
  EXPECT_EQ(page["play"], "PLAY");
  EXPECT_EQ(page["home"], "HOME");
  EXPECT_EQ(page["doubleCoin"], "Double coins");
  EXPECT_TRUE(page["loginOffer"].get<bool>()) << "no social login: the friends tab offers one";
  EXPECT_TRUE(page["shopButton"].get<bool>()) << "the shop is a tap away";
  EXPECT_EQ(page["hero"]["model"], "Hero001Stun") << "after a run the character stands stunned";
  EXPECT_EQ(page["hero"]["clip"], "IdleStun");
  ASSERT_TRUE(results.contains("results"));
  EXPECT_EQ(results["results"]["country"], (platform::data::Json::array({{1, "No name", score}})));

  const auto& next = *r.Dump("t47");  // the run from the resume point ends soon after
  EXPECT_EQ(Pages(next), std::vector<std::string>{"MainPage"});
  const int status = next["Modules"]["statusGame"].get<int>();
  EXPECT_TRUE(status == 1 || status == 2) << "Play starts the next run without another tap; statusGame " << status;
}

TEST_F(ResultsScenarioTest, HomeAndTheBackKeyGoBackToTheMenu) {
  const auto r = Run(kThroughTheBoxes + "45 tap " + kHome + "\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Pages(*r.Dump("t44")), std::vector<std::string>{"Achievement"});
  const auto& menu = *r.Dump("t47");
  EXPECT_EQ(Pages(menu), std::vector<std::string>{"MainPage"});
  EXPECT_EQ(menu["Modules"]["statusGame"], 0) << "a fresh run waits in the menu";
  EXPECT_EQ(menu["Modules"]["autoTapPlay"], false);

  // The back key on the new-best and box pages goes on as a tap does, and on the results page as
  // Home does.
  const auto keys = Run("25 key escape\n27 key escape\n29 key escape\n31 key escape\n33 key escape\n45 key escape\n");
  ASSERT_EQ(keys.exitCode, 0) << keys.output;
  EXPECT_EQ(Pages(*keys.Dump("t44")), std::vector<std::string>{"Achievement"});
  EXPECT_EQ(Pages(*keys.Dump("t47")), std::vector<std::string>{"MainPage"});
  EXPECT_EQ((*keys.Dump("t47"))["Modules"]["statusGame"], 0);
}

TEST_F(ResultsScenarioTest, WithNoServiceTheListsHaveNoContentAndPlayStillWorks) {
  const auto r = Run(kThroughTheBoxes + "45 tap " + kPlay + "\n", {"--service", "http://127.0.0.1:1/"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto& results = *r.Dump("t44");
  EXPECT_EQ(Pages(results), std::vector<std::string>{"Achievement"});
  EXPECT_FALSE(results["achievement"]["statusPost"].get<bool>());
  EXPECT_EQ(results["achievement"]["country"], "noContent");
  EXPECT_EQ(results["achievement"]["multiplayer"], "noContent");
  EXPECT_FALSE(results.contains("results") && !results["results"].is_null()) << "no list was received";
  const auto& next = *r.Dump("t47");  // the run from the resume point ends soon after
  EXPECT_EQ(Pages(next), std::vector<std::string>{"MainPage"});
  const int status = next["Modules"]["statusGame"].get<int>();
  EXPECT_TRUE(status == 1 || status == 2) << "Play starts the next run; statusGame " << status;
}

TEST_F(ResultsScenarioTest, TheNextStartOnTheSameProfileListsTheStoredBest) {
  const auto first = Run(kThroughTheBoxes);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  // The second start runs on the same profile and the same embedded service's data; its results
  // page (after the new-best page, if the run beats the first) lists the player's stored best.
  std::ostringstream script;
  script << "3.5 set Modules.gameGuide NO\n3.5 set Modules.bonusFirst 1\n3.5 call PageMainGame.ClickPlayGame true\n"
         << "25 tap " << kTapPage << "\n";
  for (int t = 20; t <= 40; ++t) script << t << ".01 dump t" << t << "\n";
  const auto second = RunPlovantix({"--headless", "--profile", dir.File("profile"), "--device-id", "4f3a9c0d2e", "--today",
                                    "2026-12-22", "--script", dir.Write("again.txt", script.str())},
                                   dir);
  ASSERT_EQ(second.exitCode, 0) << second.output;
  const auto& last = *second.Dump("t40");
  EXPECT_EQ(Pages(last), std::vector<std::string>{"Achievement"});
  const int best = std::stoi(last["store"]["SaveScore"].get<std::string>());
  EXPECT_GE(best, (*first.Dump("t24"))["highScore"]["score"].get<int>()) << "the first start's best was kept";
  ASSERT_TRUE(last.contains("results"));
  EXPECT_EQ(last["results"]["country"], (platform::data::Json::array({{1, "No name", best}})));
}

}  // namespace
}  // namespace app::test
