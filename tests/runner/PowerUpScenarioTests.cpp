// The hoverboard through the real executable: a double tap rides a board from stock, and the guided
// first run, whose last step is that double tap, reaches its end.

#include "tests/app/Headless.h"
#include "tests/core/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace runner::test {
using app::test::RunPlovantix;
using app::test::TempDir;

namespace {

// GoogleTest builds a new fixture for each test, so the two runs do not share dir, nor the profile
// and script kept in it.
class PowerUpScenarioTest : public core::test::GameFixture {
 protected:
  app::test::RunResult Run(const std::string& script) {
    // dir.Write has to run before the launch, as it gives the path that --script takes.
    const std::vector<std::string> args = {"--headless", "--profile", dir.File("profile"), "--device-id", "4f3a9c0d2e",
                                           "--today", "2026-12-22", "--script", dir.Write("script.txt", script)};
    return RunPlovantix(args, dir);
  }
  TempDir dir{"powerups"};
};

TEST_F(PowerUpScenarioTest, ADoubleTapRidesAHoverboardFromStock) {
  // The dump and the double tap share the time mark 6, so the dump has to stand first: it holds
  // the stock as it was before the ride.
  const auto r = Run(
      "3.5 set Modules.gameGuide NO\n"
      "3.5 call PageMainGame.ClickPlayGame true\n"
      "6 dump before\n"
      "6 doubletap\n"
      "6.5 dump riding\n"
      "6.5 quit\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto *before = r.Dump("before"), *riding = r.Dump("riding");
  ASSERT_TRUE(before && riding) << r.output;
  ASSERT_EQ((*before)["Modules"]["statusGame"], 2);
  EXPECT_EQ((*before)["Modules"]["useSkis"], false);
  EXPECT_EQ((*riding)["Modules"]["useSkis"], true);
  // Compared with the earlier dump instead of a fixed number, so the starting stock does not
  // matter as long as it holds a board.
  EXPECT_EQ((*riding)["Modules"]["totalSkis"].get<int>(), (*before)["Modules"]["totalSkis"].get<int>() - 1);
  EXPECT_EQ((*riding)["Modules"]["statusGame"], 2);
}

TEST_F(PowerUpScenarioTest, TheGuidedFirstRunEndsWithItsHoverboardStep) {
  // Without head starts the board's step is the last one.
  const auto r = Run(
      "3.5 set Modules.totalHeadStart 0\n"
      "3.5 call PageMainGame.ClickPlayGame true\n"
      "6 swipe left\n"
      "6.6 swipe right\n"
      "7.2 swipe up\n"
      "8.4 swipe down\n"
      "9.2 dump step4\n"
      "9.2 doubletap\n"
      "9.5 dump board\n"
      "11 dump ended\n"
      "11 quit\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto *step4 = r.Dump("step4"), *board = r.Dump("board"), *ended = r.Dump("ended");
  ASSERT_TRUE(step4 && board && ended) << r.output;
  // The four swipes have brought the guide to step 4. At step 3 a double tap starts no board, so
  // the checks below rest on this one.
  ASSERT_EQ((*step4)["Modules"]["stepGuide"], 4);
  EXPECT_EQ((*board)["Modules"]["stepGuide"], 5);
  EXPECT_EQ((*board)["Modules"]["useSkis"], true);
  EXPECT_EQ((*board)["Modules"]["gameGuide"], "NO");
  EXPECT_EQ((*ended)["Modules"]["gameGuide"], "NO");
  EXPECT_EQ((*ended)["Modules"]["statusGame"], 2) << "the run goes on without the guide";
}

}  // namespace
}  // namespace runner::test
