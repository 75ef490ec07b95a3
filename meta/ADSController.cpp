/*
 * Requests and shows interstitials and rewarded videos through a replaceable ads service, and
 * tracks each kind in its own state. A request either shows an ad that is ready or starts a load;
 * the service's events then move the state on and, if the request asked for autoShow, show the ad
 * as soon as it is loaded. Update polls the service every frame, and OnDestroy detaches this
 * component from it.
 */
#include "meta/ADSController.h"

#include "platform/ads/AdsService.h"
#include "platform/ads/NoAdNetwork.h"

namespace meta {
namespace {
// Set through SetService and not owned here; while it is null, Service() answers with a
// NoAdNetwork, so callers need no null check.
platform::ads::AdsService* current = nullptr;
}  // namespace

void ADSController::Register(platform::engine::ClassBuilder<ADSController>& b) {
  b.Method("RequestInterstitial", &ADSController::RequestInterstitial);
  b.Method("ShowInterstitial", &ADSController::ShowInterstitial);
  b.Method("ShowRewardBasedVideo", &ADSController::ShowRewardBasedVideo);
  b.Field("interstitialAndroid", &ADSController::interstitialAndroid);
  b.Field("interstitialIOS", &ADSController::interstitialIOS);
  b.Field("rewardAndroid", &ADSController::rewardAndroid);
  b.Field("rewardIOS", &ADSController::rewardIOS);
  b.Field("interstitialAutoShow", &ADSController::interstitialAutoShow);
  b.Field("interstitialState", &ADSController::interstitialState);
  b.Field("rewardVideoAutoShow", &ADSController::rewardVideoAutoShow);
  b.Field("rewardState", &ADSController::rewardState);
  b.Field("interstitialsShown", &ADSController::interstitialsShown);
}

void ADSController::SetService(platform::ads::AdsService* service) { current = service; }

platform::ads::AdsService& ADSController::Service() {
  static platform::ads::NoAdNetwork none;
  return current ? *current : none;
}

void ADSController::Awake() { Instance = this; }

void ADSController::Start() {
  Service().Initialise();
  Service().SetRewardedVideoListener(
      [this](platform::ads::AdEvent event, const std::string&) { HandleRewardBasedVideoEvent(event); });
}

void ADSController::Update() { Service().Poll(); }

void ADSController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  // The service outlives the scene: nothing it holds may call into this component any more.
  Service().SetRewardedVideoListener(nullptr);
  // The handler passed by RequestInterstitial holds this component, so a load with a null handler
  // is issued in its place. Without an earlier request there is nothing to detach.
  if (hasInterstitial) Service().LoadInterstitial(interstitialAndroid, nullptr);
}

// With autoShow, an ad that is loaded and still ready is shown at once. While a load is running no
// second one starts; the call only changes interstitialAutoShow, so the latest request decides
// whether the ad shows on arrival.
void ADSController::RequestInterstitial(bool autoShow) {
  platform::ads::AdsService& ads = Service();
  if (interstitialState == AdsState::Loaded && autoShow) {
    if (ads.InterstitialLoaded()) {
      ads.ShowInterstitial();
      ++interstitialsShown;
      interstitialAutoShow = false;
      interstitialState = AdsState::None;
      return;
    }
    interstitialState = AdsState::None;  // it expired: load a new one below
  }
  // An ad that is ready but not to be shown yet is kept: with hasInterstitial set and the service
  // reporting it loaded, no new load starts.
  if (interstitialState != AdsState::Loading && (!hasInterstitial || !ads.InterstitialLoaded())) {
    hasInterstitial = true;
    ads.LoadInterstitial(interstitialAndroid,
                         [this](platform::ads::AdEvent event, const std::string&) { HandleInterstitialEvent(event); });
    interstitialState = AdsState::Loading;
  }
  interstitialAutoShow = autoShow;
}

void ADSController::ShowInterstitial() {
  platform::ads::AdsService& ads = Service();
  // The service is asked rather than interstitialState, because an ad recorded as Loaded may have
  // expired.
  if (!ads.InterstitialLoaded()) return;
  ads.ShowInterstitial();
  ++interstitialsShown;
  interstitialAutoShow = false;
  interstitialState = AdsState::None;
}

void ADSController::HandleInterstitialEvent(platform::ads::AdEvent event) {
  if (event == platform::ads::AdEvent::Loaded) {
    interstitialState = AdsState::Loaded;
    if (interstitialAutoShow) ShowInterstitial();
  } else if (event == platform::ads::AdEvent::FailedToLoad) {
    interstitialState = AdsState::Error;
  }
}

void ADSController::RequestRewardBasedVideo(bool autoShow, std::function<void(bool)> handler) {
  // Replaces the handler of an earlier request, which then hears nothing more. This comes before
  // any showing or loading, so the events that follow reach the new handler.
  callBack = std::move(handler);
  platform::ads::AdsService& ads = Service();
  if (rewardState == AdsState::Loaded && autoShow) {
    if (ads.RewardedVideoLoaded()) {
      ads.ShowRewardedVideo();
      rewardState = AdsState::None;
      rewardVideoAutoShow = false;
      return;
    }
    rewardState = AdsState::None;  // it expired: load a new one below
  }
  if (rewardState != AdsState::Loading) {
    ads.LoadRewardedVideo(rewardAndroid);
    rewardState = AdsState::Loading;
  }
  rewardVideoAutoShow = autoShow;
}

void ADSController::ShowRewardBasedVideo() {
  platform::ads::AdsService& ads = Service();
  if (!ads.RewardedVideoLoaded()) return;
  // callBack is kept here, since the result comes only later, with Rewarded or Closed.
  ads.ShowRewardedVideo();
  rewardState = AdsState::None;
  rewardVideoAutoShow = false;
}

void ADSController::HandleRewardBasedVideoEvent(platform::ads::AdEvent event) {
  // The request's handler hears its final answer once and is let go first, since it may start
  // another request from inside.
  auto finish = [this](bool earned) {
    auto handler = std::move(callBack);
    callBack = nullptr;
    if (handler) handler(earned);
  };
  switch (event) {
    case platform::ads::AdEvent::Loaded:
      rewardState = AdsState::Loaded;
      // Called through a copy, because the handler may make a new request that overwrites callBack
      // while it runs. rewardVideoAutoShow is read afterwards and so reflects such a request.
      if (auto handler = callBack) handler(false);  // not final: the video may play now
      if (rewardVideoAutoShow) ShowRewardBasedVideo();
      break;
    case platform::ads::AdEvent::FailedToLoad:
      rewardState = AdsState::Error;
      finish(false);
      break;
    // finish empties callBack, so a Closed after this one does not report false on top of true, as
    // long as no new request has set another handler.
    case platform::ads::AdEvent::Rewarded: finish(true); break;
    case platform::ads::AdEvent::Closed: finish(false); break;  // closed before its end: nothing earned
    default: break;
  }
}
}  // namespace meta
