/*
 * Runs a dialog whose reward is unlocked by elapsed time and paid after a rewarded video. Opening
 * it starts a one-second tick; each tick compares the stored time with the clock and sets the
 * progress bar, the status text and allowClick, which gates the view button. A click hands the
 * advertising part a callback that ends in CallReward, where a paid reward stores a new start
 * time. Everything that differs between rewards comes from kind, which a derived constructor
 * replaces before Awake uses its section name.
 */
#include "meta/CooldownDialog.h"

#include "core/Modules.h"
#include "meta/ADSController.h"
#include "meta/AllLanguages.h"
#include "meta/LanguageText.h"
#include "platform/animation/Animator.h"
#include "platform/device/Clock.h"
#include "platform/engine/StateReport.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace meta {
namespace {
void NoSave() {}
// Gives kind.stock a valid target until SetKind supplies a real one, since UpdateTime writes
// through that pointer without a null check.
int noStock = 0;
}  // namespace

CooldownDialog::CooldownDialog()
    : kind{"GetKey", "Key", "cooldownKey", &AllLanguages::menuGetKeys, &AllLanguages::menuNoteKeys, &noStock, &NoSave} {}

void CooldownDialog::Register(platform::engine::ClassBuilder<CooldownDialog>& b) {
  b.Method("ShowMessageBox", &CooldownDialog::ShowMessageBox);
  b.Method("UpdateTime", &CooldownDialog::UpdateTime);
  b.Method("ButtonCloseClick", &CooldownDialog::ButtonCloseClick);
  b.Method("ButtonViewAdsClick", &CooldownDialog::ButtonViewAdsClick);
  b.Method("CallReward", &CooldownDialog::CallReward);
  b.Field("secondsCooldown", &CooldownDialog::secondsCooldown);
  b.Ref("runProgress", &CooldownDialog::runProgress);
  b.Ref("textNumMenu", &CooldownDialog::textNumMenu);
  b.Ref("messageBox", &CooldownDialog::messageBox);
  b.Field("allowClick", &CooldownDialog::allowClick);
  b.Ref("textTitle", &CooldownDialog::textTitle);
  b.Ref("textInfo", &CooldownDialog::textInfo);
  b.Ref("textStatus", &CooldownDialog::textStatus);
}

void CooldownDialog::Awake() {
  // The callback captures this, so the section has to be removed in OnDestroy under the same name;
  // kind.section must not change in between.
  platform::engine::StateReport::SetSection(kind.section, [this] {
    const platform::engine::Object* box = messageBox ? messageBox : &GetObject();
    return platform::data::Json{{"shown", box->ActiveInHierarchy()},
                          {"allowClick", allowClick},
                          {"fill", fill},
                          {"waitingForVideo", waitingForVideo},
                          {"elapsed", ElapsedSeconds(kind.prefix)},
                          {"title", textTitle ? textTitle->GetText() : ""},
                          {"status", textStatus ? textStatus->GetText() : ""}};
  });
}

void CooldownDialog::OnDestroy() {
  platform::engine::StateReport::RemoveSection(kind.section);
  // The advertising part must not answer a dialog that has gone.
  if (waitingForVideo && ADSController::Instance) ADSController::Instance->callBack = nullptr;
}

long long CooldownDialog::ElapsedSeconds(const std::string& prefix) {
  const core::Modules::DateTime then = core::Modules::LoadOldDateTime(prefix);
  const core::Modules::Today now = core::Modules::LocalNow();
  const auto moment = [](int y, int mo, int d, int h, int mi, int s, int offset) {
    platform::device::LocalDateTime t;
    t.year = y, t.month = mo, t.day = d, t.hour = h, t.minute = mi, t.second = s, t.utcOffsetSeconds = offset;
    return platform::device::UtcSeconds(t);
  };
  // Each side carries its own offset: 10:00:00 stored at +7200 and 10:00:10 read at +3600 are 3610
  // seconds apart, not 10.
  return moment(now.year, now.month, now.day, now.hour, now.minute, now.second, now.utcOffsetSeconds) -
         moment(then.year, then.month, then.day, then.hour, then.minute, then.second, then.utcOffsetSeconds);
}

void CooldownDialog::ShowStatus(const std::vector<std::string>& list) { LanguageText::Set(textStatus, list, true); }

void CooldownDialog::ShowMessageBox() {
  videoFailed = false;
  LanguageText::Set(textTitle, *kind.title, true);
  LanguageText::Set(textInfo, *kind.note, false);
  ShowStatus(fill >= 1 ? AllLanguages::menuClickView : AllLanguages::menuPleaseWait);
  // Opening the dialog again without closing it would otherwise leave two ticks running.
  CancelInvoke("UpdateTime");
  InvokeRepeating("UpdateTime", 1.0f, 1.0f);
  UpdateTime();  // may close the dialog at once, which stops the tick again
}

void CooldownDialog::UpdateTime() {
  const long long elapsed = ElapsedSeconds(kind.prefix);
  // Storing the current time here ends the negative state; without it the next opening would find
  // the time still ahead and clear the stock again.
  if (elapsed < 0) {
    *kind.stock = 0;
    kind.saveStock();
    if (textNumMenu) textNumMenu->SetText("0");
    core::Modules::SaveNewDateTime(kind.prefix);
    Close();
    return;
  }
  // With 15 seconds to wait, 6 elapsed give 0.4 and a locked button; 20 give 1.33, which unlocks
  // it while the bar is capped at 1. A cooldown of zero or less counts as passed and avoids the
  // division.
  const double ratio = secondsCooldown > 0 ? static_cast<double>(elapsed) / secondsCooldown : 1.0;
  allowClick = ratio >= 1;
  fill = static_cast<float>(std::min(ratio, 1.0));
  if (runProgress) runProgress->SetFillAmount(fill);
  // The tick rewrites the status each second, so a failed video has to be remembered in a flag for
  // its message to stay.
  if (videoFailed) ShowStatus(AllLanguages::menuNoVideo);
  else ShowStatus(allowClick ? AllLanguages::menuClickView : AllLanguages::menuPleaseWait);
}

void CooldownDialog::ButtonCloseClick() {
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  Close();
}

void CooldownDialog::Close() {
  CancelInvoke("UpdateTime");
  platform::engine::Object* box = messageBox ? messageBox : &GetObject();
  // With an Animator only the trigger is set and the box stays active here; without one it is
  // switched off directly.
  if (auto* animator = box->GetComponent<platform::animation::Animator>()) animator->SetTrigger("TriClose");
  else box->SetActive(false);
}

void CooldownDialog::ButtonViewAdsClick() {
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  if (!allowClick) return;
  videoFailed = false;
  core::Modules::itemBonusViewAds = kind.reward;
  if (!ADSController::Instance) {
    CallReward(false);
    return;
  }
  // Set before the request, because an answer arriving inside the call clears it; setting it
  // afterwards would leave the dialog waiting for a finished request.
  waitingForVideo = true;
  ShowStatus(AllLanguages::menuWaitMoment);
  ADSController::Instance->RequestRewardBasedVideo(true, [this](bool earned) { CallReward(earned); });
}

void CooldownDialog::CallReward(bool obj) {
  if (!obj) {
    // False also comes when a video has loaded and is about to play; a final answer has let go of
    // the handler first.
    ADSController* ads = ADSController::Instance;
    if (ads && ads->callBack) return;
    waitingForVideo = false;
    // A missing advertising part or its Error state means there was nothing to watch. Any other
    // final false leaves the stored time alone, so the cooldown stays passed.
    if (!ads || ads->rewardState == AdsState::Error) {
      videoFailed = true;
      ShowStatus(AllLanguages::menuNoVideo);
    } else {
      UpdateTime();  // closed before its end: nothing paid, and the video may be watched again
    }
    return;
  }
  waitingForVideo = false;
  core::Modules::itemBonusViewAds = kind.reward;  // another request may have changed it meanwhile
  core::Modules::RewardKeysSkis();
  core::Modules::SaveNewDateTime(kind.prefix);    // the cooldown restarts with the reward paid
  // Read after the reward call so the counter shows the stock that call leaves.
  if (textNumMenu) textNumMenu->SetText(std::to_string(*kind.stock));
  // The stored time is now the current one, so this refresh empties the bar and locks the button
  // without waiting for the next tick.
  UpdateTime();
}
}  // namespace meta
