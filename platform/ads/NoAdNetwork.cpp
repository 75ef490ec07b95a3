/*
 * Answers ad loads with a failure from the next Poll: loading stores a listener or raises a flag,
 * and Poll does the calling back.
 */
#include "platform/ads/NoAdNetwork.h"

namespace platform::ads {

void NoAdNetwork::LoadInterstitial(const std::string&, Listener listener) {
  interstitialListener = std::move(listener);
  interstitialFailDue = true;
}

void NoAdNetwork::LoadRewardedVideo(const std::string&) { rewardedFailDue = true; }

void NoAdNetwork::LoadUnitAd(const std::string& unitId, bool, Listener listener) {
  if (listener) unitListeners[unitId] = std::move(listener);
}

void NoAdNetwork::Poll() {
  // Listeners may load again from their handler: take the flags first.
  if (interstitialFailDue) {
    interstitialFailDue = false;
    if (interstitialListener) interstitialListener(AdEvent::FailedToLoad, kMessage);
  }
  if (rewardedFailDue) {
    rewardedFailDue = false;
    if (rewardedListener) rewardedListener(AdEvent::FailedToLoad, kMessage);
  }
  // Taking the map out first lets a handler load or release units during the loop; what it adds
  // waits for the next Poll.
  auto units = std::move(unitListeners);
  unitListeners.clear();
  for (auto& [unit, listener] : units) listener(AdEvent::FailedToLoad, kMessage);
}

}  // namespace platform::ads
