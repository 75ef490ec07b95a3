#pragma once
// The box on the online result scene: its button settles the run the way the pause dialog's home
// button does and goes back to the menu.

#include "platform/engine/Behaviour.h"

namespace engine {
class Text;
}

class MessageResultOnline : public engine::Behaviour<MessageResultOnline> {
 public:
  static constexpr const char* kClassName = "MessageResultOnline";
  static void Register(engine::ClassBuilder<MessageResultOnline>& b);

  void ShowMessageBox();
  void ButtonOkayClick();

  engine::Text* textButOkay = nullptr;
};
