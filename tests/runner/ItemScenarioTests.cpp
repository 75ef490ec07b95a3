// Coins through the real executable: a run collects the coins on its road, with the loading scene's
// pools for the flight trail and the pickup effects in place.

#include "tests/app/Headless.h"
#include "tests/core/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace runner::test {
using app::test::RunPlovantix;
using app::test::TempDir;

namespace {

class ItemScenarioTest : public core::test::GameFixture {
 protected:
  app::test::RunResult Run(const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--headless", "--profile", dir.File("profile"), "--device-id", "4f3a9c0d2e",
                                     "--today", "2026-12-22"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunPlovantix(args, dir);
  }
  TempDir dir{"items"};
};

TEST_F(ItemScenarioTest, ARunCollectsTheCoinsOfItsRoad) {
  const auto r = Run({"--script", dir.Write("script.txt",
                                            "3.5 set Modules.gameGuide NO\n"
                                            "3.5 set Modules.bonusFirst 1\n"
                                            "3.5 call PageMainGame.ClickPlayGame true\n"
                                            "5 dump start\n"
                                            "25 dump later\n"
                                            "25 quit\n")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto *start = r.Dump("start"), *later = r.Dump("later");
  ASSERT_TRUE(start && later) << r.output;
  EXPECT_EQ((*start)["Modules"]["coinPlayer"], 0);
  EXPECT_GT((*later)["Modules"]["coinPlayer"].get<int>(), 0) << r.output;
}

}  // namespace
}  // namespace runner::test
