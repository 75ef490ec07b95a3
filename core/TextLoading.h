#pragma once
// The animated "Loading" label: the word, then one, two and three full stops, then none again.

#include "platform/engine/Behaviour.h"

#include <string>

namespace engine {
class Text;
}

class TextLoading : public engine::Behaviour<TextLoading> {
 public:
  static constexpr const char* kClassName = "TextLoading";
  static void Register(engine::ClassBuilder<TextLoading>& b);

  void CallStart();
  void UpdateText();

  engine::Text* textLoading = nullptr;
  std::string originText = "Loading";
  int numDots = 0;
};
