/*
 * Takes one rewarded ad unit through load, show, reward and reload, with showWhenLoaded
 * remembering a tap between events. Requests go to the ads service, and its answers come back
 * through HandleEvent, which shows an ad that a tap is waiting for, pays the reward and gives the
 * button back.
 */
#include "meta/Reward_Ad.h"

#include "core/Modules.h"
#include "meta/ADSController.h"
#include "platform/ads/AdsService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace meta {
void Reward_Ad::Register(platform::engine::ClassBuilder<Reward_Ad>& b) {
  b.Method("OnGetMorePointsClicked", &Reward_Ad::OnGetMorePointsClicked);
  b.Method("RequestRewardAd", &Reward_Ad::RequestRewardAd);
  b.Method("ShowRewardAd", &Reward_Ad::ShowRewardAd);
  b.Field("idReward", &Reward_Ad::idReward);
  b.Ref("BtnReward", &Reward_Ad::BtnReward);
  b.Ref("TxtPoints", &Reward_Ad::TxtPoints);
  b.Field("showWhenLoaded", &Reward_Ad::showWhenLoaded);
}

void Reward_Ad::Awake() {
  ADSController::Service().Initialise();
  RequestRewardAd();
}

// The listener passed to LoadUnitAd captures this, so it must be released before the object is
// gone.
void Reward_Ad::OnDestroy() { ADSController::Service().ReleaseUnitAd(idReward); }

void Reward_Ad::RequestRewardAd() {
  ADSController::Service().LoadUnitAd(idReward, true, [this](platform::ads::AdEvent event, const std::string&) { HandleEvent(event); });
}

void Reward_Ad::ShowRewardAd() {
  platform::ads::AdsService& ads = ADSController::Service();
  if (ads.UnitAdLoaded(idReward)) ads.ShowUnitAd(idReward);
}

void Reward_Ad::OnGetMorePointsClicked() {
  SetButton(false, "Loading...");
  // Set before the request, so that a Loaded event finds the tap waiting even if it arrives during
  // the call.
  showWhenLoaded = true;
  if (ADSController::Service().UnitAdLoaded(idReward)) {
    showWhenLoaded = false;
    ShowRewardAd();
    return;
  }
  RequestRewardAd();
}

void Reward_Ad::HandleEvent(platform::ads::AdEvent event) {
  switch (event) {
    case platform::ads::AdEvent::Loaded:
      // An ad loaded ahead, with no tap waiting, is not shown; the next tap finds it through
      // UnitAdLoaded.
      if (showWhenLoaded) {
        showWhenLoaded = false;
        ShowRewardAd();
      }
      break;
    // Payment hangs on this event alone; closing the ad pays nothing.
    case platform::ads::AdEvent::Rewarded: core::Modules::Reward_Key(); break;
    case platform::ads::AdEvent::Closed:
    case platform::ads::AdEvent::FailedToLoad:
    case platform::ads::AdEvent::FailedToShow:
      showWhenLoaded = false;
      SetButton(true, "More Keys");
      // A failure requests nothing here, so failing loads cannot chase each other; the next tap
      // asks again.
      if (event == platform::ads::AdEvent::Closed) RequestRewardAd();  // the next tap finds one loaded
      break;
    default: break;
  }
}

void Reward_Ad::SetButton(bool pressable, const char* label) {
  if (!BtnReward) return;
  BtnReward->SetInteractable(pressable);
  if (auto* text = BtnReward->GetComponentInChildren<platform::ui::Text>(true)) text->SetText(label);
}
}  // namespace meta
