// A continuation bought the way a player buys it, through the real executable: a tap on the offer's
// Buy button, then the run goes on under the finger (swipes, taps, Escape, the pause dialog's Home).
// The same seed gives the same run, so a probe run finds when the offer opens.

#include "Headless.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace app::test {
using test::TempDir;

namespace {

// Screen points on the 480 x 800 screen (origin bottom-left).
constexpr const char* kBuy = "240 310";       // the offer's Buy button
constexpr const char* kMiddle = "240 400";    // the middle of the screen, under the offer's backdrop
constexpr const char* kPauseHome = "240 330"; // the pause dialog's Home button

constexpr const char* kStart =
    "3.5 set Modules.gameGuide NO\n"
    "3.5 set Modules.bonusFirst 1\n"
    "3.5 set Modules.totalKey 7\n"
    "3.5 call Modules.SaveKey\n"
    "3.5 call PageMainGame.ClickPlayGame true\n";

test::RunResult RunFromStart(const std::string& script, const TempDir& dir) {
  return test::RunScript(std::string(kStart) + script, dir);
}

// The first dump time at which the offer counts down, or -1.
double OfferOpens(const test::RunResult& r) {
  for (const auto& d : r.dumps) {
    if (d.contains("saveMe") && d["saveMe"]["mesShow"].get<bool>()) return d["time"]["unscaledTime"].get<double>();
  }
  return -1;
}

std::vector<std::string> Animated(const platform::data::Json& dump) {
  std::vector<std::string> out;
  for (const auto& a : dump["animation"]["animators"]) out.push_back(a["object"].get<std::string>());
  return out;
}

bool Has(const std::vector<std::string>& list, const std::string& name) {
  for (const auto& s : list) {
    if (s == name) return true;
  }
  return false;
}

TEST(ContinuationScenarioTest, AfterATapOnBuyTheOfferIsGoneAndTheRunAnswersTheFinger) {
  TempDir probeDir{"continuation-probe"};
  std::ostringstream probeScript;
  for (int tenth = 40; tenth <= 600; ++tenth) probeScript << tenth / 10.0 << " dump t" << tenth << "\n";
  const auto probe = RunFromStart(probeScript.str(), probeDir);
  ASSERT_EQ(probe.exitCode, 0) << probe.output;
  const double opens = OfferOpens(probe);
  ASSERT_GT(opens, 0) << "the runner, left to itself, crashes";

  std::ostringstream s;
  const auto at = [&](double after) -> std::ostream& { return s << opens + after << " "; };
  at(0.4) << "dump offered\n";
  at(0.5) << "tap " << kBuy << "\n";
  at(0.6) << "dump bought\n";
  at(0.8) << "tap " << kBuy << "\n";  // where the Buy button was
  at(0.9) << "dump tappedBuy\n";
  at(1.2) << "swipe left\n";
  at(1.7) << "dump swiped\n";
  at(2.0) << "tap " << kMiddle << "\n";
  at(2.2) << "dump tapped\n";
  at(2.5) << "key escape\n";
  at(2.7) << "dump paused\n";
  at(3.0) << "tap " << kPauseHome << "\n";
  at(3.3) << "dump home\n";
  at(3.3) << "quit\n";
  TempDir dir{"continuation"};
  const auto r = RunFromStart(s.str(), dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto *offered = r.Dump("offered"), *bought = r.Dump("bought"), *tappedBuy = r.Dump("tappedBuy"),
             *swiped = r.Dump("swiped"), *tapped = r.Dump("tapped"), *paused = r.Dump("paused"), *home = r.Dump("home");
  ASSERT_TRUE(offered && bought && tappedBuy && swiped && tapped && paused && home) << r.output;
  ASSERT_TRUE((*offered)["saveMe"]["shown"].get<bool>());
  ASSERT_EQ((*offered)["Modules"]["statusGame"], 5);

  // Paid with one key: the run goes on and the dialog has gone.
  EXPECT_EQ((*bought)["Modules"]["statusGame"], 2);
  EXPECT_EQ((*bought)["Modules"]["totalKey"], 6);
  EXPECT_FALSE((*bought)["saveMe"]["shown"].get<bool>());
  EXPECT_FALSE(Has(Animated(*bought), "SaveMe"));
  // A second tap where the button was buys nothing.
  EXPECT_EQ((*tappedBuy)["Modules"]["totalKey"], 6);
  EXPECT_EQ((*tappedBuy)["store"]["SaveKey"], "6");
  EXPECT_EQ((*tappedBuy)["Modules"]["timeSaveMe"], 1);
  // A swipe from the middle of the screen reaches the runner.
  EXPECT_EQ((*swiped)["hero"]["numberLaneOld"], -1);
  // A tap does not settle the run: nothing banked, nothing counted.
  EXPECT_EQ((*tapped)["Modules"]["statusGame"], 2);
  EXPECT_FALSE((*tapped)["Modules"]["showScorePlay"].get<bool>());
  EXPECT_EQ((*tapped)["Modules"]["totalCoin"], 0);
  EXPECT_EQ((*tapped)["Modules"]["runTimeShowInterstitial"], (*offered)["Modules"]["runTimeShowInterstitial"]);
  // Escape pauses, with the pause dialog on top.
  EXPECT_EQ((*paused)["time"]["timeScale"], 0.0);
  EXPECT_TRUE(Has(Animated(*paused), "PauseGame"));
  // Home: a clean menu, no dialog left over it.
  EXPECT_EQ((*home)["Modules"]["statusGame"], 0);
  EXPECT_EQ((*home)["time"]["timeScale"], 1.0);
  EXPECT_FALSE((*home)["saveMe"]["shown"].get<bool>());
  EXPECT_EQ(Animated(*home), (std::vector<std::string>{"Main Camera"}));
}

}  // namespace
}  // namespace app::test
