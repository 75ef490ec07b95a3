#pragma once
// The box on the online result scene: its button settles the run the way the pause dialog's home
// button does and goes back to the menu.

#include "platform/engine/Behaviour.h"

namespace platform::ui {
class Text;
}  // namespace platform::ui

namespace online {
class MessageResultOnline : public platform::engine::Behaviour<MessageResultOnline> {
 public:
  static constexpr const char* kClassName = "MessageResultOnline";
  static void Register(platform::engine::ClassBuilder<MessageResultOnline>& b);

  void ShowMessageBox();
  void ButtonOkayClick();

  platform::ui::Text* textButOkay = nullptr;
};
}  // namespace online
