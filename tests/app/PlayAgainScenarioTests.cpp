// A page asking for the next run to start at once: the main page prepares the run ("TriReset") and
// taps Play for the player ("TriPlay") in the same frame, through the real executable.

#include "Headless.h"

#include <gtest/gtest.h>

#include <string>

namespace app::test {
using test::TempDir;

namespace {

constexpr int kMenu = 0, kPlay = 2;  // statusGame

TEST(PlayAgainScenarioTest, APreparedRunWithAnAutomaticTapStartsWithoutATouch) {
  struct Case {
    const char* name;
    const char* script;  // after the start: how the next run is asked for
    int status;          // statusGame 3 s later
  };
  const Case cases[] = {
      {"auto tap", "4 set Modules.autoTapPlay true\n4 call PageMainGame.ResetGame\n", kPlay},
      {"no tap", "4 call PageMainGame.ResetGame\n", kMenu},
      // A run left for the menu and asked again straight away.
      {"after a run", "3.5 call PageMainGame.ClickPlayGame true\n6 set Modules.autoTapPlay true\n6 call PageMainGame.ResetGame\n",
       kPlay},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir{"play-again"};
    const std::string script = std::string("3.5 set Modules.gameGuide NO\n3.5 set Modules.bonusFirst 1\n") + c.script +
                               "9 dump later\n9 quit\n";
    const auto r = test::RunScript(script, dir);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto* later = r.Dump("later");
    ASSERT_NE(later, nullptr) << r.output;
    EXPECT_EQ((*later)["Modules"]["statusGame"], c.status);
    EXPECT_FALSE((*later)["Modules"]["autoTapPlay"].get<bool>()) << "the automatic tap is used once";
  }
}

}  // namespace
}  // namespace app::test
