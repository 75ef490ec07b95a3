/*
 * Passes a text to the device's share function and tells the player how it went. A click waits one
 * frame and calls ShareText, whose outcome goes first to the caller's callback and then to
 * ShowOutcome. That picks a timed notice when the text was shared, or a box with the text to copy
 * when it was not. Both are reached through Instance; with no component alive, a failed share is
 * still logged but nothing is shown.
 */
#include "meta/ShareAndRate.h"

#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "meta/LanguageText.h"
#include "meta/MessageCopyText.h"
#include "platform/animation/Animator.h"
#include "platform/base/Log.h"
#include "platform/device/Device.h"
#include "platform/ui/Text.h"

#include <utility>

namespace meta {
namespace {
constexpr const char* kNoShareSheet = "this build has no share sheet";
}  // namespace

void ShareAndRate::Register(platform::engine::ClassBuilder<ShareAndRate>& b) {
  b.Method("OnAndroidTextSharingClick", &ShareAndRate::OnAndroidTextSharingClick);
  b.Method("OniOSTextSharingClick", &ShareAndRate::OniOSTextSharingClick);
  b.Method("RateUs", &ShareAndRate::RateUs);
  b.Field("subject", &ShareAndRate::subject);
  b.Field("body", &ShareAndRate::body);
  b.Ref("panelNotice", &ShareAndRate::panelNotice);
  b.Ref("textNotice", &ShareAndRate::textNotice);
  b.Ref("copyTextBox", &ShareAndRate::copyTextBox);
  b.Field("timeNotice", &ShareAndRate::timeNotice);
}

void ShareAndRate::Awake() { Instance = this; }

void ShareAndRate::OnDestroy() {
  // A newer component may have claimed Instance already, so only the current holder clears it.
  if (Instance == this) Instance = nullptr;
}

// A body set on the component wins; an empty one falls back to the store link, the same address
// that RateUs opens.
std::string ShareAndRate::Body() const { return body.empty() ? core::Modules::linkChange + core::Modules::linkStoreGame : body; }

void ShareAndRate::OnAndroidTextSharingClick() {
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  StartRoutine(ShareNextFrame());
}

platform::engine::Routine ShareAndRate::ShareNextFrame() {
  co_await platform::engine::NextFrame{};
  ShareText(subject, Body());
}

void ShareAndRate::RateUs() {
  if (core::Modules::device) core::Modules::device->OpenUrl(core::Modules::linkChange + core::Modules::linkStoreGame);
}

void ShareAndRate::ShareText(const std::string& subject, const std::string& text, platform::device::ShareDone then) {
  if (!core::Modules::device) {
    // Without a device the outcome is made here, so the callback and the player get an answer just
    // as they would after a real attempt.
    const platform::device::ShareOutcome none{false, platform::device::ShareChannel::None, kNoShareSheet};
    if (then) then(none);
    ShowOutcome(none.shared, none.message, text);
    return;
  }
  // The text is copied and the callback moved into the lambda, because the outcome may arrive
  // after this call has returned and its reference parameters are no longer valid.
  core::Modules::device->ShareText(subject, text, [text, then = std::move(then)](const platform::device::ShareOutcome& outcome) {
    if (then) then(outcome);
    ShowOutcome(outcome.shared, outcome.message, text);
  });
}

std::string ShareAndRate::NoticeText(const std::string& message) {
  const int language = core::Modules::indexLanguage;
  if (message == platform::device::kCopiedMessage) return AllLanguages::Pick(AllLanguages::shareCopied, language);
  if (message == platform::device::kDraftOpenedMessage) return AllLanguages::Pick(AllLanguages::shareDraftOpened, language);
  return message;  // how another way of sharing (a social network's own post) says it went
}

void ShareAndRate::ShowOutcome(bool shared, const std::string& message, const std::string& text) {
  if (!shared) platform::base::LogF(platform::base::LogLevel::Info, "share: %s", message.c_str());
  // Looked up only when the outcome arrives, since the component may have been destroyed or
  // replaced while sharing was under way.
  if (!Instance) return;
  if (shared) Instance->ShowNotice(NoticeText(message));
  else Instance->ShowCopyText(text);
}

void ShareAndRate::ShowNotice(const std::string& text) {
  if (!panelNotice) return;
  if (textNotice) {
    textNotice->SetText(text);
    LanguageText::SetFont(textNotice, true, core::Modules::indexLanguage);
  }
  panelNotice->SetActive(true);
  // The old timer is stopped so that it cannot cut a new notice short: with timeNotice at 2, a
  // second notice 1.5 seconds after the first hides at 3.5, not at 2.
  if (noticeRoutine) StopRoutine(noticeRoutine);
  noticeRoutine = StartRoutine(HideNoticeLater());
}

platform::engine::Routine ShareAndRate::HideNoticeLater() {
  co_await platform::engine::WaitSecondsUnscaled{timeNotice};
  // Reset because this routine is ending; otherwise the next ShowNotice would try to stop one that
  // has already finished.
  noticeRoutine = 0;
  if (panelNotice) panelNotice->SetActive(false);
}

void ShareAndRate::ShowCopyText(const std::string& text) {
  if (!copyTextBox) return;
  copyTextBox->SetActive(true);
  // The dialog and the animator are each optional: a box lacking either is still made active.
  if (auto* dialog = copyTextBox->GetComponent<MessageCopyText>()) dialog->StartShowMessage(text);
  if (auto* animator = copyTextBox->GetComponent<platform::animation::Animator>()) animator->SetTrigger("TriOpen");
}
}  // namespace meta
