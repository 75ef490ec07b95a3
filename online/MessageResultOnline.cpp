/*
 * Shows a result box, labels its button and closes it again on a tap. The tap handler settles the
 * run first, then clears the shared coin count, and resets the main page last, after both result
 * objects are hidden.
 */
#include "online/MessageResultOnline.h"
#include "platform/ui/Text.h"

#include "core/MessagePauseGame.h"
#include "core/Modules.h"
#include "core/PageMainGame.h"
#include "meta/LanguageText.h"
#include "meta/AllLanguages.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"

namespace online {
void MessageResultOnline::Register(platform::engine::ClassBuilder<MessageResultOnline>& b) {
  b.Method("ShowMessageBox", &MessageResultOnline::ShowMessageBox);
  b.Method("ButtonOkayClick", &MessageResultOnline::ButtonOkayClick);
  b.Ref("textButOkay", &MessageResultOnline::textButOkay);
}

void MessageResultOnline::ShowMessageBox() {
  GetObject().SetActive(true);
  if (auto* animator = GetComponent<platform::animation::Animator>()) animator->SetTrigger("TriOpen");
  meta::LanguageText::Set(textButOkay, meta::AllLanguages::playBonusButton, true);
}

void MessageResultOnline::ButtonOkayClick() {
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  // Runs while coinPlayer still holds the run's coins; clearing the count first would leave
  // nothing to settle.
  core::MessagePauseGame::SettleRunForHome();  // the time scale is 1 throughout a race
  core::Modules::coinPlayer = 0;  // banked once, whatever taps follow
  GetObject().SetActive(false);
  if (core::Modules::parentResultOnline) core::Modules::parentResultOnline->SetActive(false);
  core::Modules::autoTapPlay = false;
  // If the engine holds no PageMainGame, the box still closes and just the reset is left out.
  if (auto* page = GetObject().GetEngine().FindComponentOfType<core::PageMainGame>()) page->ResetGame();
}
}  // namespace online
