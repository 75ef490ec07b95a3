// Where a run left with Home is taken up again, through the real executable: the menu right after
// and the next start of the game on the same profile show the stretch of road the run was on, with
// the runner and the chaser standing on it.

#include "Headless.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app::test {
using test::TempDir;

namespace {

std::vector<std::string> Codes(const platform::data::Json& dump) {
  std::vector<std::string> out;
  for (const auto& s : dump["track"]["segments"]) out.push_back(s["code"].get<std::string>());
  return out;
}

double Height(const platform::data::Json& dump, const char* section) { return dump[section]["position"][1].get<double>(); }

TEST(ResumePointScenarioTest, ARunLeftInTheAirResumesOnTheRoadAtTheNextStart) {
  struct Case {
    const char* name;
    const char* leave;  // what the finger does before Escape and Home
    bool airborne;
  };
  const Case cases[] = {
      {"running", "", false},
      {"at the top of a jump", "8.6 swipe up\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir{"resume-point"};
    const auto run = [&](const std::string& script) { return test::RunScript(script, dir); };
    const auto first = run(std::string("3.5 set Modules.gameGuide NO\n3.5 call Modules.SaveGameGuide\n"
                                       "3.5 set Modules.bonusFirst 1\n3.5 call PageMainGame.ClickPlayGame true\n") +
                           c.leave + "8.95 dump left\n8.95 key escape\n9.25 tap 240 330\n9.55 dump menu\n9.55 quit\n");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const auto *left = first.Dump("left"), *menu = first.Dump("menu");
    ASSERT_TRUE(left && menu) << first.output;
    ASSERT_EQ((*left)["Modules"]["statusGame"], 2);
    if (c.airborne) ASSERT_GT(Height(*left, "hero"), 2.5) << "left in the air";
    ASSERT_EQ((*menu)["Modules"]["statusGame"], 0) << "Home reached the menu";
    EXPECT_EQ((*menu)["store"]["SavePointHeroTerrain"], "0") << "the road's height, not the runner's";
    EXPECT_NEAR(Height(*menu, "hero"), 0, 0.05) << "standing on the road";
    EXPECT_NEAR(Height(*menu, "enemy"), 0, 0.05);

    const auto next = run("4 dump start\n4 quit\n");
    ASSERT_EQ(next.exitCode, 0) << next.output;
    const auto* start = next.Dump("start");
    ASSERT_NE(start, nullptr) << next.output;
    EXPECT_EQ((*start)["Modules"]["indexRunTerrain"], (*menu)["Modules"]["indexRunTerrain"]);
    EXPECT_EQ(Codes(*start), Codes(*menu)) << "the road on which the last run ended";
    EXPECT_NEAR(Height(*start, "hero"), 0, 0.05);
    EXPECT_NEAR(Height(*start, "enemy"), 0, 0.05);
  }
}

}  // namespace
}  // namespace app::test
