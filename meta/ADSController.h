#pragma once
// Interstitials between runs and rewarded videos, over the platform's advertising service: the
// load-and-show state of each, auto-show once a load completes, and the result handler of the
// current rewarded request (true = the reward was earned). One instance lives with the main scene.
//
// A loaded ad that has expired by the time it is asked for is loaded again rather than left
// standing as loaded. The handler of a rewarded request hears false when the video has loaded (it
// is about to play), and then its final answer once: true when the video ran to its reward, false
// when it failed to load or was closed before its end; after that it is let go.

#include "platform/engine/Behaviour.h"

#include <functional>
#include <string>

namespace platform::ads {
class AdsService;
enum class AdEvent;
}  // namespace platform::ads

namespace meta {
enum class AdsState : int { None = 0, Created = 1, Loading = 2, Loaded = 3, Error = 4 };

class ADSController : public platform::engine::Behaviour<ADSController> {
 public:
  static constexpr const char* kClassName = "ADSController";
  static void Register(platform::engine::ClassBuilder<ADSController>& b);

  // The service ads go through (the game session sets up house ads); without one, every load fails.
  static void SetService(platform::ads::AdsService* service);
  static platform::ads::AdsService& Service();

  void Awake() override;
  void Start() override;
  void Update() override;  // delivers the service's events
  void OnDestroy() override;

  void RequestInterstitial(bool autoShow);
  void ShowInterstitial();
  void RequestRewardBasedVideo(bool autoShow, std::function<void(bool)> handler);
  void ShowRewardBasedVideo();

  void HandleInterstitialEvent(platform::ads::AdEvent event);
  void HandleRewardBasedVideoEvent(platform::ads::AdEvent event);

  static inline ADSController* Instance = nullptr;

  std::string interstitialAndroid = "plovantix-interstitial";  // ad unit ids: settings of the build
  std::string interstitialIOS = "plovantix-interstitial";
  std::string rewardAndroid = "plovantix-rewarded";
  std::string rewardIOS = "plovantix-rewarded";
  bool interstitialAutoShow = false;
  AdsState interstitialState = AdsState::None;
  bool rewardVideoAutoShow = false;
  AdsState rewardState = AdsState::None;
  std::function<void(bool)> callBack;
  int interstitialsShown = 0;  // shown since the scene began (the dump reads it)

 private:
  bool hasInterstitial = false;  // an interstitial has been asked for
};
}  // namespace meta
