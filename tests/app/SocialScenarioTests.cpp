// The game with its web service's social network: the share for the reward character goes out through
// the client the session makes, its answer comes back in a later frame and pays; without the network
// (--no-social) the share still pays, as a failed share does.

#include "Headless.h"

#include <gtest/gtest.h>

#include <string>

namespace app::test {
namespace {

constexpr const char* kShare =
    "3.5 call Modules.ClickShareFB\n"
    "4 dump shared\n"
    "4.1 quit\n";

TEST(SocialScenario, TheShareForTheRewardCharacterPaysWithAndWithoutTheSocialNetwork) {
  for (const bool social : {true, false}) {
    TempDir dir("social");
    std::string error;
    auto service = StartService(dir, dir.path, error);
    ASSERT_TRUE(service) << error;
    std::vector<std::string> extra = {"--service", service->BaseUrl()};
    if (!social) extra.push_back("--no-social");
    const RunResult run = RunScript(kShare, dir, extra);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto* shared = run.Dump("shared");
    ASSERT_TRUE(shared) << run.output;
    const std::string unlocked = (*shared)["store"].value("SaveHeroUnlock", "");
    EXPECT_NE(unlocked.find("002"), std::string::npos) << "social " << social << ": " << unlocked;

    // The next start on the same profile still has the character.
    const RunResult again = RunScript("1 dump start\n1.1 quit\n", dir, extra);
    ASSERT_TRUE(again.Dump("start"));
    EXPECT_NE((*again.Dump("start"))["store"].value("SaveHeroUnlock", "").find("002"), std::string::npos);
  }
}

}  // namespace
}  // namespace app::test
