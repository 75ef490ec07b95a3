/*
 * Shows the rating dialog's texts and handles its two ways out. Rating opens the store address and
 * saves the shared clickRate mark, while closing saves nothing; both then go through Close, which
 * sets a static flag and fires the closing trigger.
 */
#include "meta/MessageRate.h"

#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "meta/LanguageText.h"
#include "platform/animation/Animator.h"
#include "platform/device/Device.h"
#include "platform/engine/Input.h"
#include "platform/ui/Text.h"

namespace meta {
void MessageRate::Register(platform::engine::ClassBuilder<MessageRate>& b) {
  b.Method("StartShowMessage", &MessageRate::StartShowMessage);
  b.Method("ButtonRateClick", &MessageRate::ButtonRateClick);
  b.Method("ButtonCloseClick", &MessageRate::ButtonCloseClick);
  b.StaticField("closedThisStart", &closedThisStart);
  b.Ref("textTitle", &MessageRate::textTitle);
  b.Ref("textNote", &MessageRate::textNote);
  b.Ref("textButton", &MessageRate::textButton);
  b.Ref("textShare", &MessageRate::textShare);
}

void MessageRate::StartShowMessage() {
  LanguageText::Set(textTitle, AllLanguages::menuRate, true);
  LanguageText::Set(textNote, AllLanguages::menuNoteRate, false);
  LanguageText::Set(textButton, AllLanguages::menuButtonRate, true);
  LanguageText::Set(textShare, AllLanguages::menuShare, true);
}

void MessageRate::ButtonRateClick() {
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  if (core::Modules::device) core::Modules::device->OpenUrl(core::Modules::linkChange + core::Modules::linkStoreGame);
  // The mark is set before SaveRateGame, which takes no argument and so has to find it in the
  // shared record.
  core::Modules::clickRate = 1;
  core::Modules::SaveRateGame();
  Close();
}

void MessageRate::ButtonCloseClick() {
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  Close();
}

void MessageRate::Close() {
  // The flag is static, so it outlasts this dialog object, and nothing here writes it to storage.
  // Close plays no sound itself because both callers have already done so.
  closedThisStart = true;
  if (auto* animator = GetComponent<platform::animation::Animator>()) animator->SetTrigger("TriClose");
}

void MessageRate::Update() {
  if (platform::engine::Input::Current().KeyDown(platform::engine::KeyCode::Escape)) ButtonCloseClick();
}
}  // namespace meta
