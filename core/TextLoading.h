#pragma once
// The animated "Loading" label: the word, then one, two and three full stops, then none again.

#include "platform/engine/Behaviour.h"

#include <string>

namespace platform::ui {
class Text;
}  // namespace platform::ui

namespace core {
class TextLoading : public platform::engine::Behaviour<TextLoading> {
 public:
  static constexpr const char* kClassName = "TextLoading";
  static void Register(platform::engine::ClassBuilder<TextLoading>& b);

  void CallStart();
  void UpdateText();

  platform::ui::Text* textLoading = nullptr;
  std::string originText = "Loading";
  int numDots = 0;
};
}  // namespace core
