/*
 * Counts down the offer to continue a crashed run and turns its outcome into a rebirth or the end
 * of the run. StartShowMessage fills in the texts and arms the count, FixedUpdate moves tunTime
 * towards totalTime, and the count running out, a touch outside or a press of the buy button
 * closes the offer. mesShow is the gate between them: whichever comes first clears it, and the
 * others then do nothing.
 */
#include "core/MessageSaveMe.h"

#include "core/MessageBuyKeys.h"
#include "core/Modules.h"
#include "core/PageMainGame.h"
#include "meta/AllLanguages.h"
#include "meta/LanguageText.h"
#include "platform/animation/Animator.h"
#include "platform/engine/StateReport.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <string>

namespace core {
void MessageSaveMe::Register(platform::engine::ClassBuilder<MessageSaveMe>& b) {
  b.Method("StartShowMessage", &MessageSaveMe::StartShowMessage);
  b.Method("ButtonSaveMeClick", &MessageSaveMe::ButtonSaveMeClick);
  b.Method("PanelOutsideClick", &MessageSaveMe::PanelOutsideClick);
  b.Field("timeCooldown", &MessageSaveMe::timeCooldown);
  b.Field("totalTime", &MessageSaveMe::totalTime);
  b.Field("tunTime", &MessageSaveMe::tunTime);
  b.Field("mesShow", &MessageSaveMe::mesShow);
  b.Ref("iconCooldown", &MessageSaveMe::iconCooldown);
  b.Ref("textKey", &MessageSaveMe::textKey);
  b.Ref("totalTextKey", &MessageSaveMe::totalTextKey);
  b.Ref("textSaveMe", &MessageSaveMe::textSaveMe);
  b.Ref("textButUpVideo", &MessageSaveMe::textButUpVideo);
  b.Ref("butShareVideo", &MessageSaveMe::butShareVideo);
}

void MessageSaveMe::Awake() {
  platform::engine::StateReport::SetSection("saveMe", [this] {
    return platform::data::Json{{"shown", GetObject().ActiveInHierarchy()}, {"mesShow", mesShow}, {"tunTime", tunTime},
                          {"totalTime", totalTime}, {"price", Price()}};
  });
}

// The section's lambda holds this, so it must not outlive the object.
void MessageSaveMe::OnDestroy() { platform::engine::StateReport::RemoveSection("saveMe"); }

// No continuation yet gives 1 key, one gives 2, three give 8. The clamp keeps the shift inside a
// 32-bit int: 1 << 30 is 1073741824, and one doubling more would not fit.
int MessageSaveMe::Price() { return 1 << std::clamp(Modules::timeSaveMe, 0, 30); }

void MessageSaveMe::StartShowMessage() {
  PageMainGame::SetStatusButShareVideo(butShareVideo);
  meta::LanguageText::Set(textSaveMe, meta::AllLanguages::playSaveMe, true);
  meta::LanguageText::Set(textButUpVideo, meta::AllLanguages::menuUpVideo, true);
  if (totalTextKey) totalTextKey->SetText(std::to_string(Modules::totalKey));
  if (textKey) textKey->SetText(std::to_string(Price()));
  if (iconCooldown) iconCooldown->SetFillAmount(1);
  // The count is kept in physics steps: 3 seconds at 0.02 a step make 150, and after 75 of them
  // the icon is half full.
  totalTime = Modules::SecondsToTimePerFrame(timeCooldown);
  tunTime = 0;
  mesShow = true;
}

void MessageSaveMe::FixedUpdate() {
  if (!mesShow) return;
  if (tunTime < totalTime) {
    ++tunTime;
    if (iconCooldown) {
      const float left = totalTime > 0 ? 1.0f - static_cast<float>(tunTime) / static_cast<float>(totalTime) : 0.0f;
      iconCooldown->SetFillAmount(std::clamp(left, 0.0f, 1.0f));
    }
    return;
  }
  // Reached one step after tunTime meets totalTime; in that gap ButtonSaveMeClick already refuses,
  // by its own test of the two.
  mesShow = false;
  EndRun();
  GetObject().SetActive(false);
}

void MessageSaveMe::ButtonSaveMeClick() {
  // Only an offer still counting can be bought: never twice, never from a dialog on its way out.
  if (!mesShow || tunTime >= totalTime) return;
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // A payment that fails passes the run on to the buy-keys dialog, which tries again or ends it,
  // so EndRun is not called here.
  if (!Modules::HandleReborn() && Modules::mesNotEnoughKey) {
    Modules::mesNotEnoughKey->SetActive(true);
    if (auto* dialog = Modules::mesNotEnoughKey->GetComponent<MessageBuyKeys>()) dialog->StartShowMessage();
    if (auto* animator = Modules::mesNotEnoughKey->GetComponent<platform::animation::Animator>()) animator->SetTrigger("TriOpen");
  }
  if (auto* animator = GetComponent<platform::animation::Animator>()) animator->SetTrigger("TriClose");
  tunTime = 0;
  mesShow = false;
  // The dialog goes at once: left on screen over the run it would swallow the swipes, settle the run
  // on a tap and sell another continuation.
  GetObject().SetActive(false);
}

void MessageSaveMe::PanelOutsideClick() {
  if (!mesShow) return;  // a run that goes on is not settled by a stray tap
  mesShow = false;
  EndRun();
  GetObject().SetActive(false);
}

void MessageSaveMe::EndRun() {
  if (Modules::bonusFirst < 1) {
    Modules::ShowBonusFirst();
  } else {
    Modules::HandleGameOver();
  }
}
}  // namespace core
