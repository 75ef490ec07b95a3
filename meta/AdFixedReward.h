#pragma once
// The ad buttons with a fixed reward (Ad1 ... Ad4 are this with their own reward): each keeps an
// interstitial and a rewarded ad of its own ad units, loaded when it wakes. The reward is paid when
// the player has earned it (the video ran to its end), not when the ad closes, so a video closed
// early pays nothing; after a reward, a close or a failed show the next ad is loaded.

#include "platform/engine/Behaviour.h"

#include <string>

namespace platform::ads {
enum class AdEvent;
}  // namespace platform::ads

namespace meta {
class AdFixedReward : public platform::engine::Behaviour<AdFixedReward> {
 public:
  static constexpr const char* kClassName = "AdFixedReward";
  static void Register(platform::engine::ClassBuilder<AdFixedReward>& b);

  void Awake() override;       // loads both ads
  void OnDestroy() override;   // the service forgets this button's listeners

  void ShowInterstitial();     // when loaded: shown, and the next one loaded
  void ShowRewardedVideo();    // when loaded

  std::string interstitial_Ad_ID = "plovantix-button-interstitial";  // ad unit ids: settings of the build
  std::string rewardedAd_ID = "plovantix-button-rewarded";
  int rewardsPaid = 0;         // since the button woke

 protected:
  virtual void PayReward() {}  // the button's fixed reward, saved

 private:
  void RequestInterstitial();
  void RequestRewardedAd();
  void HandleRewardedEvent(platform::ads::AdEvent event);
};
}  // namespace meta
