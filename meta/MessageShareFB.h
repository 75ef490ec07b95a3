#pragma once
// The share dialog the menu opens while the share reward's character is not owned yet: it tells the
// player that sharing the game unlocks the character; its button shares the best score (the character
// follows whatever the outcome) and closes it, as do its close button and the back key.

#include "platform/engine/Behaviour.h"

namespace platform::ui {
class Text;
}  // namespace platform::ui

namespace meta {
class MessageShareFB : public platform::engine::Behaviour<MessageShareFB> {
 public:
  static constexpr const char* kClassName = "MessageShareFB";
  static void Register(platform::engine::ClassBuilder<MessageShareFB>& b);

  void Update() override;  // the back key closes the dialog

  void StartShowMessage();  // the texts in the current language
  void ButtonShareClick();
  void ButtonCloseClick();

  platform::ui::Text *textTitle = nullptr, *textNote = nullptr, *textButton = nullptr;

 private:
  void Close();
};
}  // namespace meta
