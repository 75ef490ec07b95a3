// The characters page through the real executable and a finger: a profile with 20,000 coins opens
// the page from the menu's HERO button, taps the second character's row, buys it and goes home; the
// next run is run by that character, and a restart of the game on the same profile still has it
// (and the back key leaves the page for the menu). The best score on top has its caption.
// While the catalogue holds one character only, the test's own copy of the content adds a second.

#include "Headless.h"
#include "meta/AllLanguages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace app::test {
using test::RunPlovantix;
using test::TempDir;
namespace fs = std::filesystem;

namespace {

// Where the controls are on a 480 x 800 screen (pixels from the bottom-left corner).
constexpr const char* kMenuHero = "405 564";
constexpr const char* kSecondRow = "170 175";
constexpr const char* kBuy = "240 305";
constexpr const char* kHome = "80 50";
constexpr const char* kBoardsTab = "350 685";

struct Second {
  std::string id;
  int cost = 0;
  std::string model;  // its template's name
};

// A copy of the content whose catalogue has a second character: the catalogue's own when it has one,
// else a copy of the first with the id "002" and the price 10000.
Second ContentWithTwoCharacters(const fs::path& content) {
  fs::copy(PLOVANTIX_TEST_CONTENT, content, fs::copy_options::recursive);
  const fs::path file = content / "scenes/Loading.json";
  platform::data::Json scene = platform::data::Json::parse(std::ifstream(file));
  platform::data::Json& characters = scene["prefabs"]["Characters"];
  platform::data::Json& list = characters["components"][0]["listHeroUse"];
  platform::data::Json& templates = characters["children"][0]["children"];
  const auto heroOf = [](const platform::data::Json& record) -> const platform::data::Json* {
    for (const auto& c : record["components"]) {
      if (c["type"] == "HeroController") return &c;
    }
    return nullptr;
  };
  if (list.size() >= 2) {
    const std::string path = list[1]["ref"].get<std::string>();
    for (const auto& t : templates) {
      if ("Templates/" + t["name"].get<std::string>() != path) continue;
      const platform::data::Json* hero = heroOf(t);
      return {hero->value("idHero", "001"), hero->value("costHero", 10000), t["name"].get<std::string>()};
    }
    return {};
  }
  platform::data::Json copy = templates[0];
  std::string text = copy.dump();
  for (size_t at = 0; (at = text.find("Templates/Hero001/", at)) != std::string::npos;) text.replace(at, 18, "Templates/Hero002/");
  copy = platform::data::Json::parse(text);
  copy["name"] = "Hero002";
  for (auto& c : copy["components"]) {
    if (c["type"] != "HeroController") continue;
    c["idHero"] = "002";
    c["costHero"] = 10000;
    c["noteHero"] = 1;
  }
  templates.push_back(copy);
  list.push_back({{"ref", "Templates/Hero002"}});
  std::ofstream(file, std::ios::trunc) << scene.dump(1);
  return {"002", 10000, "Hero002"};
}

TEST(CharacterScenarioTest, ACharacterBoughtWithTapsRunsTheNextRunAndSurvivesARestart) {
  TempDir dir{"hero-page"};
  const fs::path content = dir.path / "content";
  const Second second = ContentWithTwoCharacters(content);
  ASSERT_FALSE(second.id.empty());
  ASSERT_GT(second.cost, 0);
  ASSERT_LE(second.cost, 20000) << "the test's profile holds 20,000 coins";
  const std::string contentDir = content.string();
  const auto withContent = [&contentDir] { ::setenv("PLOVANTIX_CONTENT", contentDir.c_str(), 1); };
  const std::string profile = dir.File("profile");

  std::ostringstream s;
  s << "3.5 set Modules.totalCoin 20000\n3.5 call Modules.SaveCoin\n"
    << "4 tap " << kMenuHero << "\n4.5 dump page\n"
    << "4.6 tap " << kSecondRow << "\n5 dump looked\n"
    << "5.1 tap " << kBuy << "\n5.5 dump bought\n"
    << "5.6 tap " << kBuy << "\n5.8 dump again\n"
    << "6 tap " << kHome << "\n6.5 dump home\n"
    << "6.6 set Modules.gameGuide NO\n6.6 set Modules.bonusFirst 1\n6.6 call PageMainGame.ClickPlayGame true\n"
    << "9 dump run\n9.5 quit\n";
  const auto r = RunPlovantix({"--headless", "--profile", profile, "--device-id", "4f3a9c0d2e", "--today", "2026-12-22",
                               "--script", dir.Write("hero.txt", s.str())},
                              dir, withContent);
  ASSERT_EQ(r.exitCode, 0) << r.output;

  const auto& page = (*r.Dump("page"))["heroPage"];
  EXPECT_TRUE(page["shown"].get<bool>()) << "the menu's HERO button opens the page";
  EXPECT_EQ(page["tab"], "characters");
  EXPECT_EQ(page["codeHeroChoose"], "001");
  EXPECT_EQ(page["textValueHero"], "SELECTED");
  EXPECT_EQ(page["textCoin"], "20000");
  EXPECT_EQ(page["preview"]["model"], "Hero001");
  ASSERT_GE(page["rowsHero"].size(), 2u) << "one row per physics step: built within half a second";
  EXPECT_TRUE(page["rowsHero"][0]["highlighted"].get<bool>());

  const auto& looked = (*r.Dump("looked"))["heroPage"];
  EXPECT_EQ(looked["codeHeroChoose"], second.id);
  EXPECT_EQ(looked["textValueHero"], std::to_string(second.cost)) << "its price on the button";
  EXPECT_TRUE(looked["rowsHero"][1]["highlighted"].get<bool>());
  EXPECT_FALSE(looked["rowsHero"][0]["highlighted"].get<bool>());

  const auto& bought = *r.Dump("bought");
  EXPECT_EQ(bought["heroPage"]["textValueHero"], "SELECTED");
  EXPECT_EQ(bought["heroPage"]["textCoin"], std::to_string(20000 - second.cost));
  EXPECT_EQ(bought["store"]["SaveCoin"], std::to_string(20000 - second.cost));
  EXPECT_EQ(bought["store"]["SaveBodyHero"], second.id);
  EXPECT_EQ(bought["store"]["SaveHeroUnlock"], "001;" + second.id);
  EXPECT_EQ(bought["hero"]["codeHeroUse"], second.id);
  EXPECT_EQ(bought["Modules"]["statusGame"], 5) << "the menu will be prepared afresh";
  EXPECT_EQ((*r.Dump("again"))["Modules"]["totalCoin"], 20000 - second.cost) << "a second press charges nothing";

  const auto& home = *r.Dump("home");
  EXPECT_EQ(home["pages"], platform::data::Json::array({"MainPage"}));
  EXPECT_EQ(home["Modules"]["statusGame"], 0);
  EXPECT_EQ(home["hero"]["idHero"], second.id) << "the menu shows the new character";
  const auto& run = *r.Dump("run");
  EXPECT_EQ(run["Modules"]["statusGame"], 2) << "the run is under way";
  EXPECT_EQ(run["hero"]["idHero"], second.id) << "and run by the new character";

  // A restart of the game on the same profile keeps the character and the coins.
  const auto again = RunPlovantix({"--headless", "--profile", profile, "--device-id", "4f3a9c0d2e", "--today",
                                   "2026-12-22", "--script", dir.Write("again.txt", "4 dump start\n4.1 tap " +
                                   std::string(kMenuHero) + "\n4.6 tap " + kBoardsTab + "\n5 dump boards\n5.2 key escape\n5.5 dump back\n6 quit\n")},
                                  dir, withContent);
  ASSERT_EQ(again.exitCode, 0) << again.output;
  const auto& start = *again.Dump("start");
  EXPECT_EQ(start["hero"]["idHero"], second.id);
  EXPECT_EQ(start["hero"]["listHeroUnlock"], platform::data::Json::array({"001", second.id}));
  EXPECT_EQ(start["Modules"]["totalCoin"], 20000 - second.cost);
  const auto& boards = (*again.Dump("boards"))["heroPage"];
  EXPECT_EQ(boards["tab"], "boards");
  EXPECT_EQ(boards["textValueSkis"], "SELECTED") << "the starter board is in use";
  EXPECT_EQ(boards["preview"]["model"], second.model) << "the character in use rides the board";
  const auto& back = *again.Dump("back");
  EXPECT_EQ(back["pages"], platform::data::Json::array({"MainPage"})) << "the back key goes home";
  EXPECT_EQ(back["Modules"]["statusGame"], 0) << "nothing changed: the prepared menu stays";
  EXPECT_FALSE(back["heroPage"]["shown"].get<bool>());
}

// The best score at the top of the page carries its caption, in the device's language.
TEST(CharacterScenarioTest, TheBestScoreIsCaptionedInThePlayersLanguage) {
  ASSERT_TRUE(meta::AllLanguages::Load(PLOVANTIX_TEST_CONTENT, 300, nullptr));
  struct Case {
    const char* device;
    int language;
  };
  for (const Case c : {Case{"English", 0}, Case{"Japanese", 7}}) {
    SCOPED_TRACE(c.device);
    TempDir dir{"hero-caption"};
    const auto r = RunPlovantix({"--headless", "--profile", dir.File("profile"), "--device-language", c.device, "--device-id",
                                 "4f3a9c0d2e", "--today", "2026-12-22", "--script",
                                 dir.Write("s.txt", std::string("3.5 set Modules.totalScore 4321\n4 tap ") + kMenuHero +
                                                        "\n5 dump page\n5 quit\n")},
                                dir);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_NE(r.Dump("page"), nullptr) << r.output;
    const auto& texts = (*r.Dump("page"))["texts"];
    EXPECT_EQ(texts.value("MainGame/Canvas/HeroConstruct/HighScoreTitle", ""),
              meta::AllLanguages::Pick(meta::AllLanguages::playHighScore, c.language));
    EXPECT_EQ(texts.value("MainGame/Canvas/HeroConstruct/HighScore", ""), "4321") << "beside the counted-up score";
  }
}

}  // namespace
}  // namespace app::test
