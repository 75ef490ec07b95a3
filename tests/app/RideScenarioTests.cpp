// Rides through the real executable: a head start tapped on its button flies along the coin trail
// and collects it, and a hoverboard from a double tap keeps its rider running for the whole ride.

#include "Headless.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app::test {
using test::TempDir;

namespace {

constexpr const char* kStart =
    "3.5 set Modules.gameGuide NO\n"
    "3.5 set Modules.bonusFirst 1\n"
    "3.5 call PageMainGame.ClickPlayGame true\n";

test::RunResult RunFromStart(const std::string& script, const TempDir& dir) {
  return test::RunScript(std::string(kStart) + script, dir);
}

bool Flying(const platform::data::Json& d) {
  const auto& m = d["Modules"];
  return m["useRocket"].get<bool>() || m["useCable"].get<bool>() || m["useJumper"].get<bool>();
}

std::vector<std::string> RunnerClips(const platform::data::Json& d) {
  for (const auto& p : d["animation"]["players"]) {
    if (p["object"] == "Hero001(Clone)") return p["playing"].get<std::vector<std::string>>();
  }
  return {};
}

TEST(RideScenarioTest, AHeadStartTappedOnItsButtonCollectsTheCoinTrail) {
  TempDir dir{"ride-head-start"};
  std::string script = "6 dump before\n6 tap 420 140\n";  // the head-start button, bottom right
  for (int tenth = 62; tenth <= 200; tenth += 2) script += std::to_string(tenth / 10.0) + " dump t" + std::to_string(tenth) + "\n";
  const auto r = RunFromStart(script + "20 quit\n", dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto* before = r.Dump("before");
  ASSERT_NE(before, nullptr) << r.output;
  ASSERT_EQ((*before)["Modules"]["statusGame"], 2);
  int flewFrom = -1, landed = -1;  // coinPlayer when the flight is first and last seen
  for (const auto& d : r.dumps) {
    if (d.value("label", "").rfind('t', 0) != 0) continue;
    if (Flying(d)) {
      if (flewFrom < 0) flewFrom = d["Modules"]["coinPlayer"].get<int>();
      landed = d["Modules"]["coinPlayer"].get<int>();
    }
  }
  ASSERT_GE(flewFrom, 0) << "the tap started a flight";
  EXPECT_EQ((*before)["Modules"]["totalHeadStart"].get<int>() - 1, r.dumps.back()["Modules"]["totalHeadStart"].get<int>());
  // The trail turns to the side lanes now and then; a runner kept in the middle still takes most of it.
  EXPECT_GE(landed - flewFrom, 15) << "the runner flies through the trail's coins";
}

TEST(RideScenarioTest, AHoverboardRiderKeepsRunningForTheWholeRide) {
  TempDir dir{"ride-board"};
  const auto r = RunFromStart("6 doubletap\n6.5 dump start\n9 dump later\n9 quit\n", dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto *start = r.Dump("start"), *later = r.Dump("later");
  ASSERT_TRUE(start && later) << r.output;
  for (const auto* d : {start, later}) {
    ASSERT_TRUE((*d)["Modules"]["useSkis"].get<bool>()) << "riding";
    EXPECT_EQ(RunnerClips(*d), (std::vector<std::string>{"Run"})) << "the board's run clip plays on";
  }
}

}  // namespace
}  // namespace app::test
