// Each character and each board in a run, chosen the way the character page leaves them: saved in
// the profile ("SaveBodyHero", "SaveSkisHero") by one game and read back by the next one on the same
// profile, which builds the menu and the run with that character wearing that board.

#include "Headless.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace app::test {
using test::TempDir;

namespace {

std::string Id(int n) {
  char id[8];
  std::snprintf(id, sizeof id, "%03d", n);
  return id;
}

struct Choice {
  int hero, board;
};
void PrintTo(const Choice& c, std::ostream* os) { *os << "Hero" << Id(c.hero) << "+Board" << Id(c.board); }

class CharacterScenarioTest : public ::testing::TestWithParam<Choice> {};

TEST_P(CharacterScenarioTest, TheSavedCharacterAndBoardRunAfterARestart) {
  const Choice c = GetParam();
  TempDir dir{"character-" + Id(c.hero) + "-" + Id(c.board)};
  const auto saved = test::RunScript("4 set Modules.codeHeroUse \"" + Id(c.hero) + "\"\n4 call Modules.SaveBodyHero\n" +
                                            "4 set Modules.codeSkisUse \"" + Id(c.board) + "\"\n4 call Modules.SaveSkisHero\n" +
                                            "4.1 quit\n",
                                        dir);
  ASSERT_EQ(saved.exitCode, 0) << saved.output;
  const auto r = test::RunScript(std::string("3.4 dump menu\n") + test::kPlay + "8 dump run\n8 quit\n", dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto* menu = r.Dump("menu");
  const auto* run = r.Dump("run");
  ASSERT_NE(menu, nullptr) << r.output;
  ASSERT_NE(run, nullptr) << r.output;
  EXPECT_EQ((*menu)["store"]["SaveBodyHero"], Id(c.hero));
  EXPECT_EQ((*menu)["store"]["SaveSkisHero"], Id(c.board));
  for (const auto* d : {menu, run}) {
    EXPECT_EQ((*d)["hero"]["model"], "Hero" + Id(c.hero));
    EXPECT_EQ((*d)["hero"]["board"], "Board" + Id(c.board));
  }
  EXPECT_EQ((*run)["Modules"]["statusGame"], 2) << "the run is under way with that character";
  EXPECT_GT((*run)["Modules"]["scorePlayer"].get<double>(), 0);
}

// Every character and every board at least once: characters 1 ... 7 then 1 ... 3 again beside boards 1 ... 10.
INSTANTIATE_TEST_SUITE_P(EveryCharacterAndBoard, CharacterScenarioTest,
                         ::testing::Values(Choice{1, 1}, Choice{2, 2}, Choice{3, 3}, Choice{4, 4}, Choice{5, 5},
                                           Choice{6, 6}, Choice{7, 7}, Choice{1, 8}, Choice{2, 9}, Choice{3, 10}));

}  // namespace
}  // namespace app::test
