// House ads against the real web service: the catalogue and the pictures come from a pages folder
// of the test's own; a picture that is no picture, too large or missing leaves its card without one;
// the service down gives the carried copy. Shown cards follow a clock the test moves: an
// interstitial keeps its close button back, a video pays once at its end and pays nothing when
// closed before it, and a loaded card expires.

#include "platform/ads/HouseAdNetwork.h"
#include "platform/net/HttpClient.h"
#include "platform/services/EmbeddedService.h"
#include "tests/platform/testing/TestPictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform::ads::test {
namespace {

using ads::AdEvent;

// The fixture builds a HouseAdNetwork over a temporary folder, fed by a real service process or by
// a carried file, and records the events it reports. The tests load a card, poll until it has
// arrived, show it and close it, checking the screen between the steps. Ad time is the fixture's
// own number, read through the clock setting, so close delays, video lengths and expiry pass
// without waiting. Loading still takes real time, because the polling loop waits for HTTP work.
std::string PngOf(int width, int height) {
  return platform::test::PngBytes(width, height, std::vector<std::uint8_t>(static_cast<size_t>(width) * height * 4, 90));
}

class HouseAdNetworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run side by side out of each other's
    // folders.
    dir = std::filesystem::temp_directory_path() /
          ("plovantix-ads-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    // The pages folder must exist before Write is called, since opening an output file does not
    // create its parent folders.
    std::filesystem::create_directories(dir / "pages");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // The stream is a temporary, so it is flushed and closed by the end of the statement, before the
  // service or the network reads the file.
  void Write(const std::filesystem::path& path, const std::string& bytes) const { std::ofstream(path, std::ios::binary) << bytes; }

  std::unique_ptr<services::EmbeddedService> StartService() {
    services::EmbeddedService::Options options;
    options.executable = PLOVANTIX_SERVICES_EXE;
    options.dataDir = (dir / "service").string();
    options.logFile = (dir / "service.log").string();
    options.extraArgs = {"--pages", (dir / "pages").string()};
    std::string error;
    auto service = services::EmbeddedService::Start(options, error);
    // An ASSERT cannot be used in a function that returns a value, so a failed start is recorded
    // here and the caller must still check the pointer.
    EXPECT_TRUE(service) << error;
    return service;
  }

  // The callbacks capture the fixture, so the network must not outlive it; each test holds its
  // network in a local variable. An empty catalogue address means that the carried copy is used.
  std::unique_ptr<ads::HouseAdNetwork> Network(const std::string& catalogue) {
    ads::HouseAdNetwork::Settings settings;
    settings.catalogueAddress = catalogue;
    settings.fallbackFile = (dir / "carried.json").string();
    settings.clock = [this] { return now; };
    settings.openUrl = [this](const std::string& url) {
      opened.push_back(url);
      return true;
    };
    settings.expirySeconds = 600;
    auto network = std::make_unique<ads::HouseAdNetwork>(std::move(settings));
    // Video events go to this one listener for the life of the network, while an interstitial
    // takes its callback with each load.
    network->SetRewardedVideoListener([this](AdEvent event, const std::string&) { videoEvents.push_back(event); });
    network->Initialise();
    return network;
  }

  // Polls (moving the clock by `seconds` first) until `done` or about five seconds of waiting.
  template <class Done>
  bool PollUntil(ads::HouseAdNetwork& network, Done done, double seconds = 0) {
    // The clock jumps once, before the first poll, and not on each round. With a predicate that is
    // true at once, a call therefore means exactly one poll after the jump.
    now += seconds;
    for (int i = 0; i < 250; ++i) {
      network.Poll();
      if (done()) return true;
      net::HttpClient::FinishAll(20);
    }
    return false;
  }

  std::filesystem::path dir;
  // Seconds on the ad clock, moved by PollUntil or directly by a test; real time never changes it.
  double now = 100;
  std::vector<std::string> opened;
  std::vector<AdEvent> videoEvents, interstitialEvents;
};

TEST_F(HouseAdNetworkTest, CardsComeInTurnWithTheirPicturesWhenTheyAreGoodOnes) {
  Write(dir / "pages" / "good.png", PngOf(120, 80));
  Write(dir / "pages" / "text.png", "this is not a picture");
  Write(dir / "pages" / "wide.png", PngOf(1500, 10));
  // At 64 by 64 this picture is smaller than the accepted 120 by 80, so the 300 KiB added behind
  // it are what set it apart. The wide one is the opposite case: few bytes but 1500 pixels across.
  std::string heavy = PngOf(64, 64);
  heavy.append(300 * 1024, '\0');
  Write(dir / "pages" / "heavy.png", heavy);
  Write(dir / "pages" / "sponsors.json", R"({"closeAfterSeconds": 3, "cards": [
      {"id": "good", "title": "Good", "picture": "good.png", "link": "https://good.example/"},
      {"id": "text", "title": "Text", "picture": "text.png"},
      {"id": "wide", "title": "Wide", "picture": "wide.png"},
      {"id": "heavy", "title": "Heavy", "picture": "heavy.png"},
      {"id": "gone", "title": "Gone", "picture": "gone.png"}]})");
  const auto service = StartService();
  ASSERT_TRUE(service);
  auto network = Network(service->BaseUrl() + "sponsors.json");
  // Five cards and six loads: the last load wraps round to the first card, whose picture must be
  // there again.
  const std::pair<const char*, bool> expected[] = {{"good", true}, {"text", false}, {"wide", false}, {"heavy", false},
                                                   {"gone", false}, {"good", true}};
  for (const auto& [id, picture] : expected) {
    // The check below expects Loaded alone, so anything the previous round's show and close
    // reported is dropped first.
    interstitialEvents.clear();
    network->LoadInterstitial("unit", [this](AdEvent event, const std::string&) { interstitialEvents.push_back(event); });
    ASSERT_TRUE(PollUntil(*network, [&] { return !interstitialEvents.empty(); })) << id;
    EXPECT_EQ(interstitialEvents, std::vector<AdEvent>{AdEvent::Loaded}) << id;
    EXPECT_EQ(network->CatalogueSource(), "service");
    ASSERT_TRUE(network->InterstitialLoaded());
    network->ShowInterstitial();
    ASSERT_NE(network->Screen(), nullptr);
    EXPECT_EQ(network->Screen()->card->id, id);
    // A refused or missing picture does not fail the load: the Loaded event still comes and the
    // card is shown with an empty picture.
    EXPECT_EQ(!network->Screen()->picture.empty(), picture) << id;
    // The close button waits three seconds.
    network->CloseScreen();
    // The clock has not moved since the card was shown, so this close request must leave the
    // screen up.
    EXPECT_NE(network->Screen(), nullptr) << "too early to close";
    // Exactly the three seconds from the catalogue are enough, and it takes a poll for canClose to
    // follow the clock.
    ASSERT_TRUE(PollUntil(*network, [&] { return network->Screen()->canClose; }, 3.0));
    // Only this card has a link. The click ends in the fixture's openUrl, which records the
    // address instead of opening it.
    if (std::string(id) == "good") {
      network->ClickScreen();
      ASSERT_FALSE(opened.empty());
      EXPECT_EQ(opened.back(), "https://good.example/");
    }
    network->CloseScreen();
    EXPECT_EQ(network->Screen(), nullptr);
    network->Poll();
  }
}

TEST_F(HouseAdNetworkTest, AVideoPaysOnceAtItsEndAndNothingWhenClosedBefore) {
  Write(dir / "carried.json", R"({"cards": [{"id": "video", "title": "Video", "videoSeconds": 15}]})");
  auto network = Network("");  // no service: the carried copy
  // Both rounds use one network, so the second also shows that a finished video leaves nothing
  // behind that would pay the next one.
  for (bool watched : {true, false}) {
    videoEvents.clear();
    network->LoadRewardedVideo("unit");
    ASSERT_TRUE(PollUntil(*network, [&] { return network->RewardedVideoLoaded(); }));
    EXPECT_EQ(network->CatalogueSource(), "content");
    network->ShowRewardedVideo();
    const ads::AdScreen* screen = network->Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->rewarded);
    EXPECT_TRUE(screen->canClose) << "a video may be closed at any time";
    EXPECT_EQ(screen->length, 15);
    // One poll at 14.5 of 15 seconds: the video is nearly over and nothing may be earned yet.
    PollUntil(*network, [] { return true; }, 14.5);
    EXPECT_FALSE(network->Screen()->rewardEarned);
    if (watched) {
      // 14.5 + 0.6 = 15.1 seconds, just past the end, which is where the reward falls due.
      PollUntil(*network, [] { return true; }, 0.6);
      PollUntil(*network, [] { return true; }, 5);  // watching on past the end pays nothing more
    }
    network->CloseScreen();
    network->Poll();
    const std::vector<AdEvent> paid = {AdEvent::Loaded, AdEvent::Opened, AdEvent::Started, AdEvent::Rewarded, AdEvent::Closed};
    const std::vector<AdEvent> unpaid = {AdEvent::Loaded, AdEvent::Opened, AdEvent::Started, AdEvent::Closed};
    // Comparing the whole sequence also catches a second Rewarded, or one that comes after Closed.
    EXPECT_EQ(videoEvents, watched ? paid : unpaid);
  }
}

TEST_F(HouseAdNetworkTest, TheServiceDownGivesTheCarriedCopyAndNoCopyFailsTheLoad) {
  Write(dir / "carried.json", R"({"cards": [{"id": "carried", "title": "Carried", "link": "page.html", "picture": "a.png"}]})");
  // The test relies on nothing listening on this port, so the fetch fails and the carried file
  // takes over.
  auto network = Network("http://127.0.0.1:9/sponsors.json");
  network->LoadInterstitial("unit", [this](AdEvent event, const std::string&) { interstitialEvents.push_back(event); });
  ASSERT_TRUE(PollUntil(*network, [&] { return !interstitialEvents.empty(); }));
  EXPECT_EQ(interstitialEvents, std::vector<AdEvent>{AdEvent::Loaded});
  EXPECT_EQ(network->CatalogueSource(), "content");
  network->ShowInterstitial();
  ASSERT_NE(network->Screen(), nullptr);
  EXPECT_EQ(network->Screen()->card->title, "Carried");
  EXPECT_EQ(network->Screen()->card->link, "") << "the carried copy has no service to name pages under";

  std::filesystem::remove(dir / "carried.json");
  // A new network is built once the file is gone, so neither source can give it a card.
  auto none = Network("http://127.0.0.1:9/sponsors.json");
  none->LoadRewardedVideo("unit");
  // The first network loaded only an interstitial, so this list is still empty and the first entry
  // must come from the failed video load.
  ASSERT_TRUE(PollUntil(*none, [&] { return !videoEvents.empty(); }));
  EXPECT_EQ(videoEvents, std::vector<AdEvent>{AdEvent::FailedToLoad});
  EXPECT_FALSE(none->RewardedVideoLoaded());
}

TEST_F(HouseAdNetworkTest, ALoadedCardExpires) {
  Write(dir / "carried.json", R"({"cards": [{"id": "a", "title": "A"}]})");
  auto network = Network("");
  network->LoadRewardedVideo("unit");
  ASSERT_TRUE(PollUntil(*network, [&] { return network->RewardedVideoLoaded(); }));
  // One second past the 600 set in Network. No poll follows, so RewardedVideoLoaded has to check
  // the age against the clock itself.
  now += 601;
  EXPECT_FALSE(network->RewardedVideoLoaded());
  network->ShowRewardedVideo();
  EXPECT_EQ(network->Screen(), nullptr) << "an expired card is not shown";
  // The expired card must not block its replacement: a new load is accepted and becomes ready as
  // usual.
  network->LoadRewardedVideo("unit");
  ASSERT_TRUE(PollUntil(*network, [&] { return network->RewardedVideoLoaded(); }));
}

}  // namespace
}  // namespace platform::ads::test
