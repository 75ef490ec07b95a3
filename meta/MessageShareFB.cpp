/*
 * Fills the three texts of a share dialog and answers its buttons; both buttons and the Escape key
 * end in one shared closing step, which plays a sound and fires an animation trigger.
 */
#include "meta/MessageShareFB.h"

#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "meta/LanguageText.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Input.h"
#include "platform/ui/Text.h"

namespace meta {
void MessageShareFB::Register(platform::engine::ClassBuilder<MessageShareFB>& b) {
  b.Method("StartShowMessage", &MessageShareFB::StartShowMessage);
  b.Method("ButtonShareClick", &MessageShareFB::ButtonShareClick);
  b.Method("ButtonCloseClick", &MessageShareFB::ButtonCloseClick);
  b.Ref("textTitle", &MessageShareFB::textTitle);
  b.Ref("textNote", &MessageShareFB::textNote);
  b.Ref("textButton", &MessageShareFB::textButton);
}

void MessageShareFB::StartShowMessage() {
  // The last argument chooses the font: true for the title and the button, false for the note.
  LanguageText::Set(textTitle, AllLanguages::menuShare, true);
  LanguageText::Set(textNote, AllLanguages::menuNoteShare, false);
  LanguageText::Set(textButton, AllLanguages::menuButtonShare, true);
}

void MessageShareFB::ButtonShareClick() {
  // The outcome of the share call is not looked at, so the dialog closes either way.
  core::Modules::ClickShareFB();
  Close();
}

void MessageShareFB::ButtonCloseClick() { Close(); }

void MessageShareFB::Close() {
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  // The object is neither hidden nor destroyed here; the rest is left to the animator.
  if (auto* animator = GetComponent<platform::animation::Animator>()) animator->SetTrigger("TriClose");
}

void MessageShareFB::Update() {
  if (platform::engine::Input::Current().KeyDown(platform::engine::KeyCode::Escape)) ButtonCloseClick();
}
}  // namespace meta
