/*
 * Loads an interstitial and a rewarded ad when the button wakes, and turns the service's events
 * into a payout and the next load. The show methods do nothing unless their ad has loaded. The
 * rewarded listener captures this, so OnDestroy has to release the units before the object goes
 * away.
 */
#include "meta/AdFixedReward.h"

#include "meta/ADSController.h"
#include "platform/ads/AdsService.h"

namespace meta {
void AdFixedReward::Register(platform::engine::ClassBuilder<AdFixedReward>& b) {
  b.Method("ShowInterstitial", &AdFixedReward::ShowInterstitial);
  b.Method("ShowRewardedVideo", &AdFixedReward::ShowRewardedVideo);
  b.Field("interstitial_Ad_ID", &AdFixedReward::interstitial_Ad_ID);
  b.Field("rewardedAd_ID", &AdFixedReward::rewardedAd_ID);
  b.Field("rewardsPaid", &AdFixedReward::rewardsPaid);
}

void AdFixedReward::Awake() {
  ADSController::Service().Initialise();
  RequestInterstitial();
  RequestRewardedAd();
}

void AdFixedReward::OnDestroy() {
  ADSController::Service().ReleaseUnitAd(interstitial_Ad_ID);
  ADSController::Service().ReleaseUnitAd(rewardedAd_ID);
}

void AdFixedReward::RequestInterstitial() {
  ADSController::Service().LoadUnitAd(interstitial_Ad_ID, false, [](platform::ads::AdEvent, const std::string&) {});
}

void AdFixedReward::RequestRewardedAd() {
  ADSController::Service().LoadUnitAd(rewardedAd_ID, true,
                                      [this](platform::ads::AdEvent event, const std::string&) { HandleRewardedEvent(event); });
}

void AdFixedReward::ShowInterstitial() {
  platform::ads::AdsService& ads = ADSController::Service();
  if (!ads.UnitAdLoaded(interstitial_Ad_ID)) return;
  ads.ShowUnitAd(interstitial_Ad_ID);
  // The next load is requested right after the show, because the interstitial's listener ignores
  // its events and would not trigger one.
  RequestInterstitial();
}

void AdFixedReward::ShowRewardedVideo() {
  platform::ads::AdsService& ads = ADSController::Service();
  if (ads.UnitAdLoaded(rewardedAd_ID)) ads.ShowUnitAd(rewardedAd_ID);
}

// Rewarded pays but loads nothing; the next video is requested on Closed or FailedToShow, so
// closing early reloads without paying.
void AdFixedReward::HandleRewardedEvent(platform::ads::AdEvent event) {
  switch (event) {
    case platform::ads::AdEvent::Rewarded:
      ++rewardsPaid;
      PayReward();
      break;
    case platform::ads::AdEvent::Closed:
    case platform::ads::AdEvent::FailedToShow: RequestRewardedAd(); break;
    default: break;
  }
}
}  // namespace meta
