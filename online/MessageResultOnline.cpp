#include "online/MessageResultOnline.h"
#include "platform/ui/Text.h"

#include "core/MessagePauseGame.h"
#include "core/Modules.h"
#include "core/PageMainGame.h"
#include "meta/LanguageText.h"
#include "meta/AllLanguages.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"

void MessageResultOnline::Register(engine::ClassBuilder<MessageResultOnline>& b) {
  b.Method("ShowMessageBox", &MessageResultOnline::ShowMessageBox);
  b.Method("ButtonOkayClick", &MessageResultOnline::ButtonOkayClick);
  b.Ref("textButOkay", &MessageResultOnline::textButOkay);
}

void MessageResultOnline::ShowMessageBox() {
  GetObject().SetActive(true);
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("TriOpen");
  LanguageText::Set(textButOkay, AllLanguages::playBonusButton, true);
}

void MessageResultOnline::ButtonOkayClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  MessagePauseGame::SettleRunForHome();  // the time scale is 1 throughout a race
  Modules::coinPlayer = 0;  // banked once, whatever taps follow
  GetObject().SetActive(false);
  if (Modules::parentResultOnline) Modules::parentResultOnline->SetActive(false);
  Modules::autoTapPlay = false;
  if (auto* page = GetObject().GetEngine().FindComponentOfType<PageMainGame>()) page->ResetGame();
}
