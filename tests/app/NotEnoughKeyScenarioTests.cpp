// The not-enough-keys dialog through the real executable: asking for a continuation without the key
// it costs opens the dialog with the keys needed and owned; Apply pays when keys have come in since
// and the run goes on, while Cancel, or an Apply that still cannot pay, ends the run as a declined
// offer does: the welcome bonus on the first run ever, else the settlement.

#include "Headless.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace app::test {
using test::RunPlovantix;
using test::TempDir;

namespace {

class NotEnoughKeyScenarioTest : public ::testing::Test {
 protected:
  static std::string Start(int bonusFirst) {
    return "3.5 set Modules.gameGuide NO\n3.5 set Modules.bonusFirst " + std::to_string(bonusFirst) +
           "\n3.5 call PageMainGame.ClickPlayGame true\n";
  }
  test::RunResult Run(const std::string& script, double until) {
    TempDir dir{"notenoughkey"};
    std::ostringstream s;
    s << script;
    for (int tenth = 40; tenth <= static_cast<int>(until * 10); ++tenth) s << tenth / 10.0 << " dump t" << tenth << "\n";
    return RunPlovantix({"--headless", "--profile", dir.File("profile"), "--device-id", "4f3a9c0d2e", "--today",
                         "2026-12-22", "--script", dir.Write("script.txt", s.str())},
                        dir);
  }
  static double OfferOpens(const test::RunResult& r) {
    for (const auto& d : r.dumps) {
      if (d.contains("saveMe") && d["saveMe"]["mesShow"].get<bool>()) return d["time"]["unscaledTime"].get<double>();
    }
    return -1;
  }
};

TEST_F(NotEnoughKeyScenarioTest, TheDialogShowsTheNeedAndEitherContinuesOrEndsTheRun) {
  struct Case {
    const char* name;
    int bonusFirst;
    const char* before;  // commands between opening the dialog and the button
    const char* button;
    bool continues, welcome;
  };
  const Case cases[] = {
      {"apply after a key came in", 1, "set Modules.totalKey 1", "ButtonApply", true, false},
      {"apply still without keys", 1, "", "ButtonApply", false, false},
      {"cancel", 1, "", "ButtonCancel", false, false},
      {"cancel on the first run ever", 0, "", "ButtonCancel", false, true},
  };
  const auto probe = Run(Start(1), 60);
  ASSERT_EQ(probe.exitCode, 0) << probe.output;
  const double opens = OfferOpens(probe);
  ASSERT_GT(opens, 0) << "the runner crashed and the offer opened";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream answers;
    answers << Start(c.bonusFirst) << opens + 0.5 << " call MessageSaveMe.ButtonSaveMeClick\n"
            << opens + 0.6 << " dump dialog\n";
    if (*c.before) answers << opens + 0.7 << " " << c.before << "\n";
    answers << opens + 0.8 << " call MessageBuyKeys." << c.button << "\n" << opens + 0.9 << " dump answered\n"
            << opens + 1.5 << " dump later\n";
    const auto r = Run(answers.str(), 0);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto *dialog = r.Dump("dialog"), *answered = r.Dump("answered"), *later = r.Dump("later");
    ASSERT_TRUE(dialog && answered && later) << r.output;
    EXPECT_TRUE((*dialog)["notEnoughKey"]["shown"].get<bool>());
    EXPECT_EQ((*dialog)["notEnoughKey"]["textNeedKeys"], "NEED KEYS: 1");
    EXPECT_EQ((*dialog)["notEnoughKey"]["textTotalKeySave"], "0");
    EXPECT_FALSE((*dialog)["saveMe"]["mesShow"].get<bool>()) << "the offer stopped counting";
    EXPECT_EQ((*dialog)["Modules"]["statusGame"], 5) << "nothing paid, the run stays over";
    EXPECT_FALSE((*answered)["notEnoughKey"]["shown"].get<bool>()) << "the dialog closes at either button";
    const auto& m = (*later)["Modules"];
    if (c.continues) {
      EXPECT_EQ(m["statusGame"], 2) << "the run goes on";
      EXPECT_EQ(m["totalKey"], 0);
      EXPECT_EQ(m["timeSaveMe"], 1);
      EXPECT_FALSE(m["showScorePlay"].get<bool>());
    } else if (c.welcome) {
      EXPECT_EQ(m["bonusFirst"], 1);
      EXPECT_EQ(m["totalCoin"], 5000) << "the welcome bonus comes before the settlement";
      EXPECT_FALSE(m["showScorePlay"].get<bool>());
    } else {
      EXPECT_EQ(m["statusGame"], 5);
      EXPECT_TRUE(m["showScorePlay"].get<bool>()) << "the run was settled";
      EXPECT_EQ(m["timeSaveMe"], 0);
      EXPECT_EQ(m["totalCoin"], m["coinPlayer"]);
    }
  }
}

}  // namespace
}  // namespace app::test
