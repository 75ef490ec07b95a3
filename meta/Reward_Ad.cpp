#include "meta/Reward_Ad.h"

#include "core/Modules.h"
#include "meta/ADSController.h"
#include "platform/ads/AdsService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

void Reward_Ad::Register(engine::ClassBuilder<Reward_Ad>& b) {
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

void Reward_Ad::OnDestroy() { ADSController::Service().ReleaseUnitAd(idReward); }

void Reward_Ad::RequestRewardAd() {
  ADSController::Service().LoadUnitAd(idReward, true, [this](platform::AdEvent event, const std::string&) { HandleEvent(event); });
}

void Reward_Ad::ShowRewardAd() {
  platform::AdsService& ads = ADSController::Service();
  if (ads.UnitAdLoaded(idReward)) ads.ShowUnitAd(idReward);
}

void Reward_Ad::OnGetMorePointsClicked() {
  SetButton(false, "Loading...");
  showWhenLoaded = true;
  if (ADSController::Service().UnitAdLoaded(idReward)) {
    showWhenLoaded = false;
    ShowRewardAd();
    return;
  }
  RequestRewardAd();
}

void Reward_Ad::HandleEvent(platform::AdEvent event) {
  switch (event) {
    case platform::AdEvent::Loaded:
      if (showWhenLoaded) {
        showWhenLoaded = false;
        ShowRewardAd();
      }
      break;
    case platform::AdEvent::Rewarded: Modules::Reward_Key(); break;
    case platform::AdEvent::Closed:
    case platform::AdEvent::FailedToLoad:
    case platform::AdEvent::FailedToShow:
      showWhenLoaded = false;
      SetButton(true, "More Keys");
      if (event == platform::AdEvent::Closed) RequestRewardAd();  // the next tap finds one loaded
      break;
    default: break;
  }
}

void Reward_Ad::SetButton(bool pressable, const char* label) {
  if (!BtnReward) return;
  BtnReward->SetInteractable(pressable);
  if (auto* text = BtnReward->GetComponentInChildren<engine::Text>(true)) text->SetText(label);
}
