// Interstitial pacing and the load-and-show states of interstitials and rewarded videos, over a
// scripted ad network; and the game's own build without one.

#include "core/Modules.h"
#include "meta/ADSController.h"
#include "platform/ads/AdsService.h"
#include "platform/ads/NoAdNetwork.h"
#include "platform/engine/Engine.h"
#include "tests/core/GameFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace meta::test {
using platform::ads::AdEvent;

namespace {

// Loads finish on the poll after they were asked for, with the result the test sets.
class ScriptedAdNetwork : public platform::ads::AdsService {
 public:
  void Initialise() override { ++initialised; }
  void LoadInterstitial(const std::string&, Listener listener) override {
    // A new request drops any ad loaded earlier: nothing counts as loaded until the next Poll
    // settles this request.
    interstitialListener = std::move(listener);
    interstitialLoaded = false;
    ++interstitialLoads;
    interstitialDue = true;
  }
  bool InterstitialLoaded() const override { return interstitialLoaded; }
  void ShowInterstitial() override {
    ++interstitialShows;
    // Showing uses the ad up, so another show needs another load.
    interstitialLoaded = false;
  }
  void SetRewardedVideoListener(Listener listener) override { rewardedListener = std::move(listener); }
  void LoadRewardedVideo(const std::string&) override {
    ++rewardedLoads;
    rewardedDue = true;
  }
  bool RewardedVideoLoaded() const override { return rewardedLoaded; }
  void ShowRewardedVideo() override {
    ++rewardedShows;
    rewardedLoaded = false;
  }
  // Each due flag is cleared before its listener runs, so a listener that asks for the same kind
  // of ad again sets the flag anew and that load is settled on the following poll.
  void Poll() override {
    if (interstitialDue) {
      interstitialDue = false;
      interstitialLoaded = loadsSucceed;
      if (interstitialListener) interstitialListener(loadsSucceed ? AdEvent::Loaded : AdEvent::FailedToLoad, "");
    }
    if (rewardedDue) {
      rewardedDue = false;
      rewardedLoaded = loadsSucceed;
      if (rewardedListener) rewardedListener(loadsSucceed ? AdEvent::Loaded : AdEvent::FailedToLoad, "");
    }
  }
  // Poll only reports Loaded or FailedToLoad, so tests send Rewarded and Closed by hand through
  // here. Only the rewarded listener hears them.
  void Send(AdEvent event) {
    if (rewardedListener) rewardedListener(event, "");
  }

  // Read when Poll settles a load, not when the load is asked for, so a change between the two
  // still decides the result.
  bool loadsSucceed = true;
  bool interstitialLoaded = false, rewardedLoaded = false, interstitialDue = false, rewardedDue = false;
  int initialised = 0, interstitialLoads = 0, interstitialShows = 0, rewardedLoads = 0, rewardedShows = 0;
  Listener interstitialListener, rewardedListener;
};

// The network is declared before the engine and so is destroyed after it. The controller is made
// once per test and reaches the network through the static service pointer.
class AdsTest : public core::test::GameFixture {
 protected:
  void SetUp() override {
    // The service is static and goes in before the controller is created; TearDown sets it back to
    // null so that no later test uses this fixture's network after it is gone.
    ADSController::SetService(&network);
    ads = e.CreateObject("Ads")->AddComponent<ADSController>();
    Frame();
    // These counters are static and outlive a test, so each test starts them afresh. With a limit
    // of 2, the first CheckShowAds takes the count from 0 to 1 and the second shows the ad and
    // returns it to 0.
    core::Modules::runTimeShowInterstitial = 0;
    core::Modules::timeShowInterstitial = 2;
  }
  void TearDown() override {
    // The controller is destroyed while its service is still set; the pointer is cleared only
    // afterwards.
    e.Destroy(&ads->GetObject());
    e.FinishFrame();
    ADSController::SetService(nullptr);
  }
  // An engine frame also gets the network polled: a load asked for before the call is settled when
  // it returns.
  void Frame() { e.Frame(1.0 / 60); }

  ScriptedAdNetwork network;
  platform::engine::Engine e;
  ADSController* ads = nullptr;
};

TEST_F(AdsTest, EverySecondRunEndShowsALoadedInterstitial) {
  ads->RequestInterstitial(false);
  EXPECT_EQ(ads->interstitialState, AdsState::Loading);
  Frame();
  EXPECT_EQ(ads->interstitialState, AdsState::Loaded);
  EXPECT_EQ(network.interstitialShows, 0) << "a preload is not shown";

  core::Modules::CheckShowAds();
  EXPECT_EQ(core::Modules::runTimeShowInterstitial, 1);
  EXPECT_EQ(network.interstitialShows, 0);
  core::Modules::CheckShowAds();
  EXPECT_EQ(core::Modules::runTimeShowInterstitial, 0);
  EXPECT_EQ(network.interstitialShows, 1);
  EXPECT_EQ(ads->interstitialState, AdsState::None);

  // The second of these calls reaches the limit again, but the only ad was used up above, so both
  // counts stay at 1.
  core::Modules::CheckShowAds();
  core::Modules::CheckShowAds();
  EXPECT_EQ(network.interstitialShows, 1) << "nothing loaded: nothing shown, nothing retried";
  EXPECT_EQ(network.interstitialLoads, 1);
}

TEST_F(AdsTest, InterstitialRequestsLoadOnceAndAutoShowWhenAsked) {
  ads->RequestInterstitial(false);
  // A request made while loading changes only the auto-show choice; the load under way serves both
  // requests.
  ads->RequestInterstitial(true);
  EXPECT_EQ(network.interstitialLoads, 1) << "no second load while one is under way";
  EXPECT_TRUE(ads->interstitialAutoShow);
  Frame();
  EXPECT_EQ(network.interstitialShows, 1) << "the last request asked for auto-show";
  EXPECT_EQ(ads->interstitialState, AdsState::None);

  // This is the second load, which fails; the request after it makes the third.
  network.loadsSucceed = false;
  ads->RequestInterstitial(false);
  Frame();
  EXPECT_EQ(ads->interstitialState, AdsState::Error);
  network.loadsSucceed = true;
  ads->RequestInterstitial(false);
  EXPECT_EQ(network.interstitialLoads, 3) << "after an error the next request loads again";
}

TEST_F(AdsTest, RewardedVideosPayOnlyOnTheRewardEventAndAnswerOnce) {
  std::vector<bool> answers;
  auto handler = [&](bool earned) { answers.push_back(earned); };
  // Two requests share one load and get one answer between them: a single false when the load
  // finishes.
  ads->RequestRewardBasedVideo(false, handler);
  ads->RequestRewardBasedVideo(true, handler);
  EXPECT_EQ(network.rewardedLoads, 1);
  Frame();
  EXPECT_EQ(network.rewardedShows, 1) << "shown once loaded, as the last request asked";
  EXPECT_EQ(answers, std::vector<bool>{false}) << "the load itself pays nothing";
  EXPECT_TRUE(ads->callBack) << "the video is about to play: the handler waits for its answer";
  network.Send(AdEvent::Closed);
  EXPECT_EQ(answers, (std::vector<bool>{false, false})) << "closed before its reward: the final answer pays nothing";
  EXPECT_FALSE(ads->callBack);
  // Closed has already given the final answer and released the handler, so a late reward has
  // nobody to pay.
  network.Send(AdEvent::Rewarded);
  EXPECT_EQ(answers.size(), 2u) << "an answered request hears nothing more";

  answers.clear();
  // The load answers false, the first Rewarded answers true, and the repeated Rewarded and the
  // Closed add nothing.
  ads->RequestRewardBasedVideo(true, handler);
  Frame();
  network.Send(AdEvent::Rewarded);
  network.Send(AdEvent::Rewarded);
  network.Send(AdEvent::Closed);
  EXPECT_EQ(answers, (std::vector<bool>{false, true})) << "watched to its end: paid once";

  network.loadsSucceed = false;
  ads->RequestRewardBasedVideo(true, handler);
  Frame();
  EXPECT_EQ(ads->rewardState, AdsState::Error);
  // The last answer before this request was true, so a false here must come from the failed load.
  EXPECT_EQ(answers.back(), false) << "a failed load answers false";
  EXPECT_FALSE(ads->callBack);
}

TEST_F(AdsTest, AnExpiredLoadedAdIsLoadedAgain) {
  ads->RequestInterstitial(false);
  Frame();
  ASSERT_EQ(ads->interstitialState, AdsState::Loaded);
  network.interstitialLoaded = false;  // the network let it expire
  // The controller's own state still says Loaded, so it has to ask the network whether the ad is
  // there before it relies on that state.
  ads->RequestInterstitial(true);
  EXPECT_EQ(ads->interstitialState, AdsState::Loading);
  EXPECT_EQ(network.interstitialLoads, 2);
  Frame();
  EXPECT_EQ(network.interstitialShows, 1) << "the new one shows as asked";

  std::vector<bool> answers;
  ads->RequestRewardBasedVideo(false, [&](bool earned) { answers.push_back(earned); });
  Frame();
  ASSERT_EQ(ads->rewardState, AdsState::Loaded);
  // The same expiry for the rewarded video: the second request must go back to Loading and make
  // load number 2.
  network.rewardedLoaded = false;
  ads->RequestRewardBasedVideo(true, [&](bool earned) { answers.push_back(earned); });
  EXPECT_EQ(ads->rewardState, AdsState::Loading);
  EXPECT_EQ(network.rewardedLoads, 2);
  Frame();
  EXPECT_EQ(network.rewardedShows, 1);
}

TEST_F(AdsTest, AGoneControllerHearsNothingMore) {
  ads->RequestInterstitial(false);
  ads->RequestRewardBasedVideo(true, [](bool) { FAIL() << "no answer after the scene has gone"; });
  // Both loads are still due when the controller goes, so the Poll below has an event for each
  // kind, and the Rewarded sent after it tries the handler once more.
  e.Destroy(&ads->GetObject());
  e.FinishFrame();
  EXPECT_EQ(ADSController::Instance, nullptr);
  network.Poll();
  network.Send(AdEvent::Rewarded);
  ads = e.CreateObject("Ads")->AddComponent<ADSController>();  // for the fixture's tear-down
}

TEST(NoAdNetworkTest, EveryLoadFailsOnTheNextPollAndNothingIsShown) {
  platform::engine::Engine e;
  auto* ads = e.CreateObject("Ads")->AddComponent<ADSController>();
  e.Frame(1.0 / 60);
  ads->RequestInterstitial(true);
  // Starts as true so that the false expected at the end can only have been written by the
  // handler.
  bool answered = false, earned = true;
  ads->RequestRewardBasedVideo(true, [&](bool result) { answered = true, earned = result; });
  // The failure is not reported inside the request: the state stays Loading until the next frame.
  EXPECT_EQ(ads->interstitialState, AdsState::Loading);
  e.Frame(1.0 / 60);
  EXPECT_EQ(ads->interstitialState, AdsState::Error);
  EXPECT_EQ(ads->rewardState, AdsState::Error);
  EXPECT_TRUE(answered);
  EXPECT_FALSE(earned);
  EXPECT_EQ(ads->interstitialsShown, 0);
}

}  // namespace
}  // namespace meta::test
