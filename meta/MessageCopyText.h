#pragma once
// The dialog a share falls back to when nothing on the device took the text: the text itself, for
// the player to copy by hand. Its close button and the back key close it.

#include "platform/engine/Behaviour.h"

#include <string>

namespace platform::ui {
class Text;
}  // namespace platform::ui

namespace meta {
class MessageCopyText : public platform::engine::Behaviour<MessageCopyText> {
 public:
  static constexpr const char* kClassName = "MessageCopyText";
  static void Register(platform::engine::ClassBuilder<MessageCopyText>& b);

  void Update() override;  // the back key closes the dialog

  void StartShowMessage(const std::string& text);  // the texts in the current language, and `text`
  void ButtonCloseClick();

  platform::ui::Text *textTitle = nullptr, *textNote = nullptr, *textCopy = nullptr;
};
}  // namespace meta
