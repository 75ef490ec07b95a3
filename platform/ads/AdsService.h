#pragma once
// The advertising network the game shows interstitials and rewarded videos through. Events arrive
// on the game's thread: an implementation keeps them until `Poll`, which the game calls once a frame.
//
// A network that draws its ads through the game's own interface (house ads) says what is on the
// screen through `Screen`, and takes the player's close and click from the game.

#include "platform/ads/HouseAdCatalogue.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace platform::ads {

enum class AdEvent { Loaded, FailedToLoad, Opened, Started, Rewarded, Closed, LeftApplication, FailedToShow };

// The ad on the screen.
struct AdScreen {
  int serial = 0;                          // counts the showings
  const AdCard* card = nullptr;            // what it shows
  bool rewarded = false;                   // a rewarded video (else an interstitial)
  double elapsed = 0;                      // seconds since it opened
  double length = 0;                       // the video's length, or how long an interstitial keeps its close button back
  bool canClose = false;                   // the close button works
  bool rewardEarned = false;               // the video ran to its end
  std::span<const std::uint8_t> picture;   // the card's picture as fetched (PNG or JPEG, checked); empty without
};

class AdsService {
 public:
  using Listener = std::function<void(AdEvent event, const std::string& message)>;

  virtual ~AdsService() = default;

  virtual void Initialise() = 0;
  // The interstitial of one ad unit: a new load replaces the previous one and its listener.
  virtual void LoadInterstitial(const std::string& unitId, Listener listener) = 0;
  virtual bool InterstitialLoaded() const = 0;  // false once a loaded ad has expired
  virtual void ShowInterstitial() = 0;
  // The one shared rewarded video; its listener is set once and kept.
  virtual void SetRewardedVideoListener(Listener listener) = 0;
  virtual void LoadRewardedVideo(const std::string& unitId) = 0;
  virtual bool RewardedVideoLoaded() const = 0;
  virtual void ShowRewardedVideo() = 0;

  virtual void Poll() = 0;

  // Ads of an ad unit of their own (the fixed-reward buttons), beside the interstitial and the shared
  // video: each unit holds one ad and its listener, a new load replacing both. Rewarded is the
  // player's earned reward; showing one that is not loaded sends FailedToShow. A network without
  // such ads loads none.
  virtual void LoadUnitAd(const std::string& /*unitId*/, bool /*video*/, Listener /*listener*/) {}
  virtual bool UnitAdLoaded(const std::string& /*unitId*/) const { return false; }
  virtual void ShowUnitAd(const std::string& /*unitId*/) {}
  virtual void ReleaseUnitAd(const std::string& /*unitId*/) {}  // its listener hears nothing more

  // House ads: the ad on the screen (null when none or when the network draws its own), and the
  // player's taps on it.
  virtual const AdScreen* Screen() const { return nullptr; }
  virtual void CloseScreen() {}  // closes it once it may close; a video closed early earns nothing
  virtual void ClickScreen() {}  // opens the card's address
};

}  // namespace platform::ads
