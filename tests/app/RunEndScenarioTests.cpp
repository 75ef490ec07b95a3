// The end of a run through the real executable: the runner, left to itself, crashes into the road's
// obstacles; each crash opens the continuation offer, which costs 1, then 2, then 4 keys; declining
// it settles the run. The same seed gives the same run, so a probe run finds when each offer opens
// and the next run answers it then.

#include "Headless.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <algorithm>
#include <string>
#include <vector>

namespace app::test {
using test::RunPlovantix;
using test::TempDir;

namespace {

class RunEndScenarioTest : public ::testing::Test {
 protected:
  // The start of every run: keys to spend, the guide and the welcome bonus behind us.
  static constexpr const char* kStart =
      "3.5 set Modules.gameGuide NO\n"
      "3.5 set Modules.bonusFirst 1\n"
      "3.5 set Modules.totalKey 7\n"
      "3.5 call Modules.SaveKey\n"
      "3.5 call PageMainGame.ClickPlayGame true\n";

  test::RunResult Run(const std::string& answers, double until, const char* start = kStart) {
    TempDir dir{"runend"};
    std::ostringstream script;
    script << start << answers;
    for (int tenth = 40; tenth <= static_cast<int>(until * 10); ++tenth) script << tenth / 10.0 << " dump t" << tenth << "\n";
    return RunPlovantix({"--headless", "--profile", dir.File("profile"), "--device-id", "4f3a9c0d2e", "--today", "2026-12-22",
                         "--script", dir.Write("script.txt", script.str())},
                        dir);
  }
  // What the day's mission and challenge of the embedded service paid in reward kind `kind` (0 coins,
  // 1 keys) when the run completed them: a completed record is the stored old one.
  static int PaidByRecords(const platform::data::Json& d, int kind) {
    auto fields = [](const std::string& record) {
      std::vector<std::string> out(1);
      for (char c : record) {
        if (c == ';') out.emplace_back();
        else out.back() += c;
      }
      return out;
    };
    auto coins = [](int amount) {  // at least 100, to the nearest hundred, a half to the even one
      const int a = std::max(amount, 100), hundreds = a / 100, rest = a % 100;
      return (hundreds + ((rest > 50 || (rest == 50 && hundreds % 2 == 1)) ? 1 : 0)) * 100;
    };
    int paid = 0;
    const auto mission = fields(d["store"].value("SaveDataMissionsOld", std::string()));
    if (mission.size() == 6 && std::stoi(mission[4]) == kind) paid += kind == 0 ? coins(std::stoi(mission[5])) : std::stoi(mission[5]);
    const auto challenge = fields(d["store"].value("SaveDataChallengeOld", std::string()));
    if (challenge.size() == 5 && std::stoi(challenge[3]) == kind) {
      const int drawn = d["Modules"]["totalBonusChallenge"].get<int>();
      paid += kind == 0 ? coins(drawn) : drawn;
    }
    return paid;
  }
  // The first time after `after` at which the offer is counting down, or -1.
  static double OfferOpens(const test::RunResult& r, double after) {
    for (const auto& d : r.dumps) {
      const double t = d["time"]["unscaledTime"].get<double>();
      if (t > after && d.contains("saveMe") && d["saveMe"]["mesShow"].get<bool>()) return t;
    }
    return -1;
  }
};

TEST_F(RunEndScenarioTest, EachCrashOffersAContinuationAtTwiceThePriceAndADeclineSettles) {
  std::string answers;
  double last = 0;
  for (int price : {1, 2, 4}) {
    const auto probe = Run(answers, last + 60);
    ASSERT_EQ(probe.exitCode, 0) << probe.output;
    const double opens = OfferOpens(probe, last);
    ASSERT_GT(opens, 0) << "the runner crashed and the offer opened (price " << price << ")";
    const auto& at = *probe.Dump("t" + std::to_string(static_cast<int>(std::lround(opens * 10))));
    EXPECT_EQ(at["Modules"]["statusGame"], 5) << "the run is over while the offer is open";
    EXPECT_EQ(at["saveMe"]["price"], price);
    std::ostringstream click;
    click << opens + 0.5 << " call MessageSaveMe.ButtonSaveMeClick\n";
    answers += click.str();
    last = opens + 0.5;
  }
  // Three continuations bought: 7 - 1 - 2 - 4 keys. The next offer asks 8 and is declined.
  const auto probe = Run(answers, last + 60);
  ASSERT_EQ(probe.exitCode, 0) << probe.output;
  const double opens = OfferOpens(probe, last);
  ASSERT_GT(opens, 0) << "a fourth crash";
  std::ostringstream decline;
  decline << opens + 0.5 << " call MessageSaveMe.PanelOutsideClick\n" << opens + 0.6 << " dump settled\n";
  const auto r = Run(answers + decline.str(), opens + 1);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto* offered = r.Dump("t" + std::to_string(static_cast<int>(std::lround(opens * 10))));
  ASSERT_NE(offered, nullptr);
  EXPECT_EQ((*offered)["saveMe"]["price"], 8);
  const int keysPaid = PaidByRecords(*offered, 1);
  EXPECT_EQ((*offered)["Modules"]["totalKey"], keysPaid);
  EXPECT_EQ((*offered)["store"]["SaveKey"], std::to_string(keysPaid));
  const auto* settled = r.Dump("settled");
  ASSERT_NE(settled, nullptr);
  const auto& m = (*settled)["Modules"];
  EXPECT_FALSE((*settled)["saveMe"]["shown"].get<bool>());
  EXPECT_TRUE(m["showScorePlay"].get<bool>()) << "the run was settled";
  const int coins = m["coinPlayer"].get<int>() + PaidByRecords(*settled, 0);
  EXPECT_EQ(m["totalCoin"], coins) << "the run's coins are banked";
  EXPECT_EQ((*settled)["store"]["SaveCoin"], std::to_string(coins));
  const double score = m["scorePlayer"].get<double>();
  ASSERT_GT(score, 100) << "a run this long beats the first best of 100";
  EXPECT_EQ((*settled)["store"]["SaveScore"], std::to_string(std::lround(score)));
  EXPECT_EQ(m["timeSaveMe"], 3);
}

TEST_F(RunEndScenarioTest, TheFirstRunEverPaysTheWelcomeBonusBeforeItIsSettled) {
  const char* firstStart = "3.5 set Modules.gameGuide NO\n3.5 call PageMainGame.ClickPlayGame true\n";
  const auto probe = Run("", 60, firstStart);
  ASSERT_EQ(probe.exitCode, 0) << probe.output;
  const double opens = OfferOpens(probe, 0);
  ASSERT_GT(opens, 0);
  std::ostringstream answers;
  answers << opens + 0.5 << " call MessageSaveMe.PanelOutsideClick\n" << opens + 0.6 << " dump bonus\n"
          << opens + 1.0 << " call MessageBonusFirst.ButtonCloseBox\n" << opens + 1.1 << " dump settled\n";
  const auto r = Run(answers.str(), opens + 1.5, firstStart);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto *bonus = r.Dump("bonus"), *settled = r.Dump("settled");
  ASSERT_TRUE(bonus && settled) << r.output;
  EXPECT_EQ((*bonus)["Modules"]["totalCoin"], 5000);
  EXPECT_EQ((*bonus)["Modules"]["bonusFirst"], 1);
  EXPECT_EQ((*bonus)["Modules"]["listSkisUnlock"], (platform::data::Json{"001", "002"}));
  EXPECT_FALSE((*bonus)["Modules"]["showScorePlay"].get<bool>()) << "settled only when the welcome dialog closes";
  EXPECT_TRUE((*settled)["Modules"]["showScorePlay"].get<bool>());
  EXPECT_EQ((*settled)["Modules"]["totalCoin"], 5000 + (*settled)["Modules"]["coinPlayer"].get<int>());
}

}  // namespace

namespace {

TEST_F(RunEndScenarioTest, AHoverboardAbsorbsACrashAndTheRunGoesOn) {
  const auto probe = Run("", 60);
  ASSERT_EQ(probe.exitCode, 0) << probe.output;
  double crash = -1;  // the first moment the run is over
  for (const auto& d : probe.dumps) {
    if (d.contains("Modules") && d["Modules"]["statusGame"] == 5) {
      crash = d["time"]["unscaledTime"].get<double>();
      break;
    }
  }
  ASSERT_GT(crash, 8) << "the runner, left to itself, crashes";
  std::ostringstream answers;
  answers << crash - 3 << " doubletap\n";
  const auto r = Run(answers.str(), crash + 2);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto* riding = r.Dump("t" + std::to_string(static_cast<int>(std::lround((crash - 2) * 10))));
  const auto* after = r.Dump("t" + std::to_string(static_cast<int>(std::lround((crash + 1) * 10))));
  ASSERT_TRUE(riding && after) << r.output;
  EXPECT_TRUE((*riding)["Modules"]["useSkis"].get<bool>()) << "a double tap rides a board from stock";
  EXPECT_EQ((*riding)["Modules"]["totalSkis"], 4);
  EXPECT_EQ((*after)["Modules"]["statusGame"], 2) << "the board took the crash: still in play";
  EXPECT_FALSE((*after)["Modules"]["useSkis"].get<bool>()) << "and is gone";
  EXPECT_FALSE(after->contains("saveMe") && (*after)["saveMe"]["shown"].get<bool>()) << "no continuation offered";
}

}  // namespace
}  // namespace app::test
