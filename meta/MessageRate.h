#pragma once
// The rate-the-game dialog: its button opens the game's store page and remembers for good that the
// player rated; closing it keeps the menu from offering it again until the game is started again
// (the menu's rate button still opens it at any time). Beside rating, the dialog offers to share the
// game's address (ShareAndRate).

#include "platform/engine/Behaviour.h"

namespace platform::ui {
class Text;
}  // namespace platform::ui

namespace meta {
class MessageRate : public platform::engine::Behaviour<MessageRate> {
 public:
  static constexpr const char* kClassName = "MessageRate";
  static void Register(platform::engine::ClassBuilder<MessageRate>& b);

  void Update() override;  // the back key closes the dialog

  void StartShowMessage();   // the texts in the current language
  void ButtonRateClick();
  void ButtonCloseClick();

  static inline bool closedThisStart = false;  // closed since the game started: not offered again

  platform::ui::Text *textTitle = nullptr, *textNote = nullptr, *textButton = nullptr;
  platform::ui::Text* textShare = nullptr;  // the label of the dialog's button that shares the game's address

 private:
  void Close();
};
}  // namespace meta
