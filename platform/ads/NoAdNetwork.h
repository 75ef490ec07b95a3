#pragma once
// The advertising service where none is set up (the game sets up house ads; tests may not): every
// load fails, on the next poll, with a message saying so. Nothing is ever shown or paid.

#include "platform/ads/AdsService.h"

#include <map>
#include <vector>

namespace platform::ads {

class NoAdNetwork : public AdsService {
 public:
  static constexpr const char* kMessage = "no advertising network is available on this platform";

  void Initialise() override {}
  void LoadInterstitial(const std::string& unitId, Listener listener) override;
  bool InterstitialLoaded() const override { return false; }
  void ShowInterstitial() override {}
  void SetRewardedVideoListener(Listener listener) override { rewardedListener = std::move(listener); }
  void LoadRewardedVideo(const std::string& unitId) override;
  bool RewardedVideoLoaded() const override { return false; }
  void ShowRewardedVideo() override {}
  void Poll() override;
  void LoadUnitAd(const std::string& unitId, bool video, Listener listener) override;
  void ReleaseUnitAd(const std::string& unitId) override { unitListeners.erase(unitId); }

 private:
  Listener interstitialListener, rewardedListener;
  bool interstitialFailDue = false, rewardedFailDue = false;
  std::map<std::string, Listener> unitListeners;  // loads of unit ads, failed on the next poll
};

}  // namespace platform::ads
