// House ads through the real executable, a finger and the real web service (run by the test with
// a pages folder of its own): the free key dialog's video pays one key when watched to its end and
// nothing when closed before; every second exit from a run shows an interstitial whose close button
// waits; a tap on a card opens the sponsor's page in the browser; with the service down the cards
// the game carries are shown.

#include "Headless.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace app::test {
using test::RunPlovantix;
using test::TempDir;

namespace {

// Where the controls are on a 480 x 800 screen (pixels from the bottom-left corner).
constexpr const char* kMenuFreeKeys = "75 432";
constexpr const char* kViewVideo = "240 260";   // the free key dialog's view button
constexpr const char* kAdClose = "436 762";     // the ad's close button, top right
constexpr const char* kAdAction = "240 192";    // the card's button
constexpr const char* kPauseHome = "240 330";   // the pause dialog's Home button
constexpr const char* kCountdown = "MainGame/Canvas/HouseAd/Countdown";

constexpr const char* kCatalogue = R"({"closeAfterSeconds": 3, "cards": [
    {"id": "test-card", "title": "Test Sponsor", "text": "A card for the tests.", "action": "Visit",
     "link": "https://sponsor.example/offer", "picture": "card.png", "background": [0.2, 0.1, 0.3], "videoSeconds": 15}]})";

class HouseAdScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path pages = dir.path / "pages";
    std::filesystem::create_directories(pages);
    std::ofstream(pages / "sponsors.json") << kCatalogue;
    std::filesystem::copy_file(std::filesystem::path(PLOVANTIX_TEST_CONTENT) / "services" / "pages" / "sponsor-greens.png",
                               pages / "card.png");
    std::string error;
    service = test::StartService(dir, pages, error);
    ASSERT_TRUE(service) << error;
  }

  // A start of the game on the test's profile, on `day`, against `address`.
  test::RunResult Run(const std::string& script, const std::string& day, const std::string& address = "",
                         const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {"--headless", "--profile", dir.File("profile"), "--device-id", "4f3a9c0d2e", "--today",
                                     day, "--service", address.empty() ? service->BaseUrl() : address, "--script",
                                     dir.Write("script.txt", script)};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunPlovantix(args, dir);
  }
  // The free key dialog's cooldown begins at the first start; a day later it is over.
  void FirstStart() {
    const auto first = Run("4 quit\n", "2026-12-22");
    ASSERT_EQ(first.exitCode, 0) << first.output;
  }
  static int Keys(const test::RunResult& r, const std::string& label) {
    const auto* d = r.Dump(label);
    return d ? (*d)["Modules"]["totalKey"].get<int>() : -1;
  }

  TempDir dir{"house-ads"};
  std::unique_ptr<platform::services::EmbeddedService> service;
};

TEST_F(HouseAdScenarioTest, AVideoWatchedToItsEndPaysOneKeyOnce) {
  FirstStart();
  std::ostringstream s;
  s << "4 tap " << kMenuFreeKeys << "\n4.5 dump open\n5 tap " << kViewVideo << "\n6 dump playing\n"
    << "12 tap " << kAdAction << "\n12.5 dump midway\n"  // the card opens the sponsor's page; the video plays on
    << "21.5 dump ended\n22 tap " << kAdClose << "\n22.5 dump closed\n"
    << "23 tap " << kViewVideo << "\n24 dump again\n24 quit\n";
  const std::string browser = dir.Write("browser.sh", "#!/bin/sh\necho \"$1\" >> " + dir.File("opened.txt") + "\n");
  std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
  const auto r = Run(s.str(), "2026-12-23", "", {"--browser", browser});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const int before = Keys(r, "open");
  ASSERT_GE(before, 0) << r.output;

  const auto& playing = *r.Dump("playing");
  ASSERT_TRUE(playing["houseAd"]["showing"].get<bool>()) << playing["houseAd"].dump();
  EXPECT_TRUE(playing["houseAd"]["rewarded"].get<bool>());
  EXPECT_EQ(playing["houseAd"]["title"], "Test Sponsor");
  EXPECT_TRUE(playing["houseAd"]["picture"].get<bool>()) << "the service's picture";
  EXPECT_EQ(playing["texts"].value(kCountdown, ""), "Reward in 15");
  EXPECT_EQ(playing["texts"].value("MainGame/Canvas/HouseAd/Card/Title", ""), "Test Sponsor");

  const auto& midway = *r.Dump("midway");
  EXPECT_TRUE(midway["houseAd"]["showing"].get<bool>());
  EXPECT_FALSE(midway["houseAd"]["rewardEarned"].get<bool>());
  EXPECT_EQ(Keys(r, "midway"), before);
  std::ifstream opened(dir.File("opened.txt"));
  std::string url;
  std::getline(opened, url);
  EXPECT_EQ(url, "https://sponsor.example/offer");

  const auto& ended = *r.Dump("ended");
  EXPECT_TRUE(ended["houseAd"]["rewardEarned"].get<bool>());
  EXPECT_EQ(ended["texts"].value(kCountdown, ""), "Reward earned!");
  EXPECT_EQ(Keys(r, "ended"), before + 1) << "paid when the video reached its end";

  const auto& closed = *r.Dump("closed");
  EXPECT_FALSE(closed["houseAd"]["showing"].get<bool>());
  EXPECT_EQ(Keys(r, "closed"), before + 1) << "closing pays nothing more";
  EXPECT_FALSE(closed["cooldownKey"]["allowClick"].get<bool>()) << "the cooldown restarted";
  EXPECT_FALSE((*r.Dump("again"))["houseAd"]["showing"].get<bool>()) << "no second video while the cooldown runs";
  EXPECT_EQ(Keys(r, "again"), before + 1);

  const auto restart = Run("4 dump start\n4 quit\n", "2026-12-23");
  ASSERT_EQ(restart.exitCode, 0) << restart.output;
  EXPECT_EQ(Keys(restart, "start"), before + 1) << "the key was saved";
}

TEST_F(HouseAdScenarioTest, AVideoClosedBeforeItsEndPaysNothing) {
  FirstStart();
  std::ostringstream s;
  s << "4 tap " << kMenuFreeKeys << "\n4.5 dump open\n5 tap " << kViewVideo << "\n6 dump playing\n"
    << "10 tap " << kAdClose << "\n10.5 dump closed\n25 dump later\n25 quit\n";
  const auto r = Run(s.str(), "2026-12-23");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const int before = Keys(r, "open");
  ASSERT_TRUE((*r.Dump("playing"))["houseAd"]["showing"].get<bool>()) << r.output;
  const auto& closed = *r.Dump("closed");
  EXPECT_FALSE(closed["houseAd"]["showing"].get<bool>());
  EXPECT_EQ(Keys(r, "closed"), before);
  EXPECT_EQ(Keys(r, "later"), before) << "nothing is paid after the video's time either";
  EXPECT_TRUE(closed["cooldownKey"]["allowClick"].get<bool>()) << "the cooldown did not restart";
  EXPECT_EQ(closed["cooldownKey"]["status"], "Click view") << "the video may be watched again";
}

TEST_F(HouseAdScenarioTest, EverySecondExitFromARunShowsAnInterstitialThatClosesAfterItsTime) {
  std::ostringstream s;
  s << "3.5 set Modules.gameGuide NO\n3.5 set Modules.bonusFirst 1\n"
    << "3.5 call PageMainGame.ClickPlayGame true\n6.5 key escape\n7 tap " << kPauseHome << "\n7.5 dump first\n"
    << "8.5 call PageMainGame.ClickPlayGame true\n11.5 key escape\n12 tap " << kPauseHome << "\n12.5 dump second\n"
    << "13 tap " << kAdClose << "\n13.5 dump early\n15.5 tap " << kAdClose << "\n16 dump closed\n16 quit\n";
  const auto r = Run(s.str(), "2026-12-22");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto *first = r.Dump("first"), *second = r.Dump("second"), *early = r.Dump("early"), *closed = r.Dump("closed");
  ASSERT_TRUE(first && second && early && closed) << r.output;
  EXPECT_FALSE((*first)["houseAd"]["showing"].get<bool>()) << "the first exit only counts";
  EXPECT_EQ((*first)["Modules"]["runTimeShowInterstitial"], 1);
  ASSERT_TRUE((*second)["houseAd"]["showing"].get<bool>()) << "the second exit shows one";
  EXPECT_FALSE((*second)["houseAd"]["rewarded"].get<bool>());
  EXPECT_EQ((*second)["Modules"]["runTimeShowInterstitial"], 0);
  EXPECT_FALSE((*second)["houseAd"]["canClose"].get<bool>());
  EXPECT_EQ((*second)["texts"].value(kCountdown, ""), "Close in 3");
  EXPECT_TRUE((*early)["houseAd"]["showing"].get<bool>()) << "the close button waits its three seconds";
  EXPECT_FALSE((*closed)["houseAd"]["showing"].get<bool>());
  EXPECT_EQ((*closed)["Modules"]["statusGame"], 0) << "back on the menu";
}

TEST_F(HouseAdScenarioTest, WithTheServiceDownTheCarriedCardsAreShown) {
  FirstStart();
  std::ostringstream s;
  s << "4 tap " << kMenuFreeKeys << "\n5 tap " << kViewVideo << "\n6 dump playing\n6 quit\n";
  const auto r = Run(s.str(), "2026-12-23", "http://127.0.0.1:9/");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto& playing = *r.Dump("playing");
  ASSERT_TRUE(playing["houseAd"]["showing"].get<bool>()) << r.output;
  // The carried cards in turn: the first went to the interstitial loaded when the menu came up.
  EXPECT_EQ(playing["houseAd"]["title"], "Lantern Lane Cafe") << "the second card of content/services/pages/sponsors.json";
  EXPECT_FALSE(playing["houseAd"]["picture"].get<bool>()) << "pictures come from the service only";
}

}  // namespace
}  // namespace app::test
