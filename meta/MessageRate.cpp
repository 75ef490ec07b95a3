#include "meta/MessageRate.h"

#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "meta/LanguageText.h"
#include "platform/animation/Animator.h"
#include "platform/device/Device.h"
#include "platform/engine/Input.h"
#include "platform/ui/Text.h"

void MessageRate::Register(engine::ClassBuilder<MessageRate>& b) {
  b.Method("StartShowMessage", &MessageRate::StartShowMessage);
  b.Method("ButtonRateClick", &MessageRate::ButtonRateClick);
  b.Method("ButtonCloseClick", &MessageRate::ButtonCloseClick);
  b.StaticField("closedThisStart", &closedThisStart);
  b.Ref("textTitle", &MessageRate::textTitle);
  b.Ref("textNote", &MessageRate::textNote);
  b.Ref("textButton", &MessageRate::textButton);
}

void MessageRate::StartShowMessage() {
  LanguageText::Set(textTitle, AllLanguages::menuRate, true);
  LanguageText::Set(textNote, AllLanguages::menuNoteRate, false);
  LanguageText::Set(textButton, AllLanguages::menuButtonRate, true);
}

void MessageRate::ButtonRateClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (Modules::device) Modules::device->OpenUrl(Modules::linkChange + Modules::linkStoreGame);
  Modules::clickRate = 1;
  Modules::SaveRateGame();
  Close();
}

void MessageRate::ButtonCloseClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  Close();
}

void MessageRate::Close() {
  closedThisStart = true;
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("TriClose");
}

void MessageRate::Update() {
  if (engine::Input::Current().KeyDown(engine::KeyCode::Escape)) ButtonCloseClick();
}
