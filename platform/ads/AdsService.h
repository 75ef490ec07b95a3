#pragma once
// The advertising network the game shows interstitials and rewarded videos through. Events arrive
// on the game's thread: an implementation keeps them until `Poll`, which the game calls once a frame.

#include <functional>
#include <string>

namespace platform::ads {

enum class AdEvent { Loaded, FailedToLoad, Opened, Started, Rewarded, Closed, LeftApplication };

class AdsService {
 public:
  using Listener = std::function<void(AdEvent event, const std::string& message)>;

  virtual ~AdsService() = default;

  virtual void Initialise() = 0;
  // The interstitial of one ad unit: a new load replaces the previous one and its listener.
  virtual void LoadInterstitial(const std::string& unitId, Listener listener) = 0;
  virtual bool InterstitialLoaded() const = 0;
  virtual void ShowInterstitial() = 0;
  // The one shared rewarded video; its listener is set once and kept.
  virtual void SetRewardedVideoListener(Listener listener) = 0;
  virtual void LoadRewardedVideo(const std::string& unitId) = 0;
  virtual bool RewardedVideoLoaded() const = 0;
  virtual void ShowRewardedVideo() = 0;

  virtual void Poll() = 0;
};

}  // namespace platform::ads
