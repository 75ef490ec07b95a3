/*
 * Fills a dialog with a text given by the caller, beside a title and a note in the current
 * language, and closes it by firing an animator trigger. StartShowMessage is the one place here
 * that writes the labels.
 */
#include "meta/MessageCopyText.h"

#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "meta/LanguageText.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Input.h"
#include "platform/ui/Text.h"

namespace meta {
void MessageCopyText::Register(platform::engine::ClassBuilder<MessageCopyText>& b) {
  b.Method("ButtonCloseClick", &MessageCopyText::ButtonCloseClick);
  b.Ref("textTitle", &MessageCopyText::textTitle);
  b.Ref("textNote", &MessageCopyText::textNote);
  b.Ref("textCopy", &MessageCopyText::textCopy);
}

void MessageCopyText::StartShowMessage(const std::string& text) {
  LanguageText::Set(textTitle, AllLanguages::menuShare, true);
  LanguageText::Set(textNote, AllLanguages::shareCopyByHand, false);
  // The title and note are set by now, so they show even when no copy label is attached.
  if (!textCopy) return;
  textCopy->SetText(text);
  LanguageText::SetFont(textCopy, false, core::Modules::indexLanguage);  // the post is in the player's language
}

void MessageCopyText::ButtonCloseClick() {
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  if (auto* animator = GetComponent<platform::animation::Animator>()) animator->SetTrigger("TriClose");
}

void MessageCopyText::Update() {
  // Escape runs the button's own handler, so both give the same sound and trigger.
  if (platform::engine::Input::Current().KeyDown(platform::engine::KeyCode::Escape)) ButtonCloseClick();
}
}  // namespace meta
