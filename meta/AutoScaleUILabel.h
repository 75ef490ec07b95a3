#pragma once
// Widens a label's background to fit its text: a fixed start width plus a width per character.

#include "platform/engine/Behaviour.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class AutoScaleUILabel : public engine::Behaviour<AutoScaleUILabel> {
 public:
  static constexpr const char* kClassName = "AutoScaleUILabel";
  static void Register(engine::ClassBuilder<AutoScaleUILabel>& b);

  void Awake() override;
  void Update() override;

  static int Utf16Length(const std::string& text);  // characters as the label counts them

  float widthStart = 100;
  float widthPerUnit = 7;
  engine::RectTransform* background = nullptr;
  engine::Text* myText = nullptr;
  float deltaWidth = 0;
};
