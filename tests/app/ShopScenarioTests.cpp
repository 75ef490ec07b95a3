// The shop through the real executable and a finger: a profile with 20,000 coins opens the shop
// from the menu, turns to the upgrades, buys a magnet level and goes home; the purchase is saved, a
// restart of the game on the same profile still has it, and the next run's magnet lasts three
// seconds longer than the same run's magnet on a profile that could not pay. The free key dialog
// opens from the menu, and its view button plays a house ad's video.

#include "Headless.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace app::test {
using test::RunPlovantix;
using test::TempDir;

namespace {

// Where the controls are on a 480 x 800 screen (pixels from the bottom-left corner).
constexpr const char* kMenuShop = "405 498";
constexpr const char* kUpgradesTab = "350 685";
constexpr const char* kBuyMagnet = "410 386";
constexpr const char* kShopHome = "80 50";
constexpr const char* kMenuFreeKeys = "75 432";
constexpr const char* kViewVideo = "240 260";
constexpr const char* kBuyChestBox = "410 444";
constexpr const char* kTapPage = "240 400";
constexpr int kMagnet = 3;            // the magnet's item kind
constexpr int kStepsPerSecond = 50;

test::RunResult Shop(int coins, const TempDir& dir, const std::string& profile) {
  std::ostringstream s;
  s << "3.5 set Modules.totalCoin " << coins << "\n3.5 call Modules.SaveCoin\n"
    << "4 tap " << kMenuShop << "\n4.5 dump shop\n"
    << "5 tap " << kUpgradesTab << "\n5.5 dump upgrades\n"
    << "6 tap " << kBuyMagnet << "\n6.5 dump bought\n"
    << "7 tap " << kShopHome << "\n7.5 dump home\n8 quit\n";
  return RunPlovantix({"--headless", "--profile", profile, "--device-id", "4f3a9c0d2e", "--today", "2026-12-22",
                       "--script", dir.Write("shop.txt", s.str())},
                      dir);
}

// A bot's run on `profile` with `seed`, dumped twice a second; the magnet's length in physics steps
// as its timer panel first shows it, 0 when the run takes none.
int MagnetSteps(int seed, const TempDir& dir, const std::string& profile, test::RunResult* out = nullptr) {
  std::ostringstream s;
  for (int i = 8; i <= 120; ++i) s << i * 0.5 << " dump t" << i << "\n";
  s << "60 quit\n";
  auto r = RunPlovantix({"--headless", "--autoplay", "--seed", std::to_string(seed), "--profile", profile, "--device-id",
                         "4f3a9c0d2e", "--today", "2026-12-22", "--script", dir.Write("run.txt", s.str())},
                        dir);
  int steps = 0;
  for (const auto& d : r.dumps) {
    if (!d.contains("items") || steps) continue;
    for (const auto& p : d["items"]["panels"]) {
      if (p["kind"].get<int>() == kMagnet) steps = p["totalTime"].get<int>();
    }
  }
  if (out) *out = std::move(r);
  return steps;
}

TEST(ShopScenarioTest, AMagnetLevelBoughtWithTapsIsSavedAndTheNextRunsMagnetLastsLonger) {
  TempDir dir{"shop"};
  const auto r = Shop(20000, dir, dir.File("bought"));
  ASSERT_EQ(r.exitCode, 0) << r.output;

  const auto& shop = *r.Dump("shop");
  EXPECT_TRUE(shop["shop"]["shown"].get<bool>()) << "the menu's shop button opens the shop";
  EXPECT_EQ(shop["shop"]["panel"], "buyItem");
  EXPECT_EQ(shop["shop"]["textCoin"], "20000");
  const auto& upgrades = *r.Dump("upgrades");
  EXPECT_EQ(upgrades["shop"]["panel"], "upgrades");
  const auto magnet = [](const platform::data::Json& d) {
    for (const auto& row : d["shop"]["upgrades"]) {
      if (row["code"] == 2) return row;
    }
    return platform::data::Json();
  };
  EXPECT_EQ(magnet(upgrades)["level"], 0);
  EXPECT_EQ(magnet(upgrades)["cost"], "500");
  const auto& bought = *r.Dump("bought");
  EXPECT_EQ(magnet(bought)["level"], 1);
  EXPECT_EQ(magnet(bought)["cost"], "1000") << "the next level's price on show";
  EXPECT_EQ(bought["shop"]["coins"], 19500);
  EXPECT_EQ(bought["shop"]["textCoin"], "19500");
  EXPECT_EQ(bought["store"]["SaveLevelMagnet"], "1");
  EXPECT_EQ(bought["store"]["SaveCoin"], "19500");
  const auto& home = *r.Dump("home");
  EXPECT_FALSE(home["shop"]["shown"].get<bool>());
  EXPECT_EQ(home["pages"], platform::data::Json::array({"MainPage"}));
  EXPECT_EQ(home["Modules"]["statusGame"], 0);

  // The same taps on a profile without coins buy nothing.
  const auto poor = Shop(0, dir, dir.File("poor"));
  ASSERT_EQ(poor.exitCode, 0) << poor.output;
  EXPECT_EQ(magnet(*poor.Dump("bought"))["level"], 0);
  EXPECT_EQ((*poor.Dump("bought"))["shop"]["coins"], 0);

  // Restarts on both profiles: the same seed gives the same road, so the same magnet, whose length
  // differs by the level bought (3 s). The first seed of a few whose run takes a magnet is used.
  int seed = 0, longer = 0;
  for (int s = 1; s <= 12 && !seed; ++s) {
    TempDir run{"shop-run"};
    std::filesystem::copy(dir.File("bought"), run.File("profile"), std::filesystem::copy_options::recursive);
    test::RunResult restart;
    longer = MagnetSteps(s, run, run.File("profile"), &restart);
    ASSERT_EQ(restart.exitCode, 0) << restart.output;
    ASSERT_FALSE(restart.dumps.empty());
    EXPECT_EQ(restart.dumps.front()["Modules"]["levelUpgradeMagnet"], 1) << "the restart keeps the level";
    if (longer) seed = s;
  }
  ASSERT_NE(seed, 0) << "no run of twelve seeds took a magnet";
  TempDir control{"shop-control"};
  std::filesystem::copy(dir.File("poor"), control.File("profile"), std::filesystem::copy_options::recursive);
  const int plain = MagnetSteps(seed, control, control.File("profile"));
  ASSERT_GT(plain, 0) << "seed " << seed << ": the same road takes the same magnet";
  EXPECT_EQ(longer - plain, 3 * kStepsPerSecond) << "seed " << seed << ": one level adds three seconds";
}

// One visit to the menu buys both: a magnet level in the shop and the second character on the
// characters page. The restarted game runs with that character and the longer magnet.
TEST(ShopScenarioTest, AMagnetLevelAndACharacterBoughtInOneVisitBothShapeTheRunsAfterARestart) {
  TempDir dir{"shop-and-hero"};
  constexpr const char* kMenuHero = "405 564";
  constexpr const char* kSecondRow = "170 175";
  constexpr const char* kBuyHero = "240 305";
  std::ostringstream s;
  s << "3.5 set Modules.totalCoin 20000\n3.5 call Modules.SaveCoin\n"
    << "4 tap " << kMenuShop << "\n5 tap " << kUpgradesTab << "\n6 tap " << kBuyMagnet << "\n7 tap " << kShopHome << "\n"
    << "8 tap " << kMenuHero << "\n8.6 tap " << kSecondRow << "\n9.1 tap " << kBuyHero << "\n10 tap " << kShopHome << "\n"
    << "10.5 dump bought\n11 quit\n";
  const auto r = RunPlovantix({"--headless", "--profile", dir.File("bought"), "--device-id", "4f3a9c0d2e", "--today",
                               "2026-12-22", "--script", dir.Write("buy.txt", s.str())},
                              dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto* bought = r.Dump("bought");
  ASSERT_NE(bought, nullptr) << r.output;
  EXPECT_EQ((*bought)["pages"], platform::data::Json::array({"MainPage"})) << "back in the menu";
  EXPECT_EQ((*bought)["store"]["SaveLevelMagnet"], "1");
  const std::string hero = (*bought)["store"]["SaveBodyHero"].get<std::string>();
  EXPECT_NE(hero, "001") << "the second character is in use";
  EXPECT_EQ((*bought)["store"]["SaveHeroUnlock"], "001;" + hero);
  EXPECT_LT((*bought)["Modules"]["totalCoin"].get<int>(), 20000 - 500) << "both were paid for";

  // Restarts on the profile: the character and the level are still there, and on a road that takes a
  // magnet it lasts three seconds longer than on a fresh profile's same road.
  int seed = 0, longer = 0;
  for (int sd = 1; sd <= 12 && !seed; ++sd) {
    TempDir run{"shop-and-hero-run"};
    std::filesystem::copy(dir.File("bought"), run.File("profile"), std::filesystem::copy_options::recursive);
    test::RunResult restart;
    longer = MagnetSteps(sd, run, run.File("profile"), &restart);
    ASSERT_EQ(restart.exitCode, 0) << restart.output;
    ASSERT_FALSE(restart.dumps.empty());
    EXPECT_EQ(restart.dumps.front()["Modules"]["levelUpgradeMagnet"], 1) << "the restart keeps the level";
    EXPECT_EQ(restart.dumps.back()["hero"]["idHero"], hero) << "and the run is run by the character bought";
    if (longer) seed = sd;
  }
  ASSERT_NE(seed, 0) << "no run of twelve seeds took a magnet";
  TempDir control{"shop-and-hero-control"};
  const int plain = MagnetSteps(seed, control, control.File("profile"));
  ASSERT_GT(plain, 0) << "seed " << seed << ": the same road takes the same magnet";
  EXPECT_EQ(longer - plain, 3 * kStepsPerSecond) << "seed " << seed << ": one level adds three seconds";
}

TEST(ShopScenarioTest, AChestBoxBoughtInTheShopIsOpenedOnTheBoxPageWhichLeadsBackToTheShop) {
  TempDir dir{"chest-box"};
  std::ostringstream s;
  s << "3.5 set Modules.totalCoin 2000\n4 tap " << kMenuShop << "\n5 tap " << kBuyChestBox << "\n5.5 dump box\n"
    << "6 tap " << kTapPage << "\n7.5 dump opened\n8 tap " << kTapPage << "\n8.5 dump back\n9 quit\n";
  const auto r = RunPlovantix({"--headless", "--profile", dir.File("profile"), "--device-id", "4f3a9c0d2e", "--today",
                               "2026-12-22", "--script", dir.Write("box.txt", s.str())},
                              dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto& box = *r.Dump("box");
  EXPECT_EQ(box["pages"], platform::data::Json::array({"OpenBox"}));
  EXPECT_EQ(box["shop"]["coins"], 500) << "the chest box's 1500 coins paid";
  EXPECT_EQ(box["store"]["SaveCoin"], "500");
  EXPECT_EQ(box["openBox"]["textStatus"], "Tap to open!");
  EXPECT_TRUE((*r.Dump("opened"))["openBox"]["openDone"].get<bool>());
  const auto& back = *r.Dump("back");
  EXPECT_EQ(back["pages"], platform::data::Json::array({"ShopItem"})) << "the shop again";
  EXPECT_TRUE(back["shop"]["shown"].get<bool>());
  EXPECT_EQ(back["shop"]["textCoin"], std::to_string(back["shop"]["coins"].get<int>())) << "with the coins after the reward";
}

TEST(ShopScenarioTest, TheFreeKeyDialogOpensFromTheMenuAndItsViewButtonPlaysAVideo) {
  TempDir dir{"free-keys"};
  // The first start stores the cooldown's beginning; the game's clock stands at noon of the day, so
  // the cooldown is over only on a later day.
  const auto first = RunPlovantix({"--headless", "--profile", dir.File("profile"), "--device-id", "4f3a9c0d2e", "--today",
                                   "2026-12-22", "--script", dir.Write("first.txt", "4 quit\n")},
                                  dir);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  std::ostringstream s;
  s << "4 tap " << kMenuFreeKeys << "\n5 dump open\n5.1 tap " << kViewVideo << "\n5.6 dump asked\n6 quit\n";
  const auto r = RunPlovantix({"--headless", "--profile", dir.File("profile"), "--device-id", "4f3a9c0d2e", "--today",
                               "2026-12-23", "--script", dir.Write("keys.txt", s.str())},
                              dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto& open = (*r.Dump("open"))["cooldownKey"];
  EXPECT_TRUE(open["shown"].get<bool>());
  EXPECT_EQ(open["title"], "GET KEYS");
  EXPECT_TRUE(open["allowClick"].get<bool>()) << "a day has passed";
  EXPECT_EQ(open["status"], "Click view");
  const auto& asked = *r.Dump("asked");
  EXPECT_TRUE(asked["houseAd"]["showing"].get<bool>()) << "a house ad's video plays";
  EXPECT_TRUE(asked["houseAd"]["rewarded"].get<bool>());
  EXPECT_TRUE(asked["cooldownKey"]["allowClick"].get<bool>()) << "the cooldown has not restarted yet";
  EXPECT_EQ(asked["Modules"]["totalKey"], (*r.Dump("open"))["Modules"]["totalKey"]) << "nothing paid yet";
}

}  // namespace
}  // namespace app::test
