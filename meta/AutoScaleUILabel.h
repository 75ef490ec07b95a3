#pragma once
// Widens a label's background to fit its text: a fixed start width plus a width per character.

#include "platform/engine/Behaviour.h"

namespace platform::ui {
class RectTransform;
class Text;
}  // namespace platform::ui

namespace meta {
class AutoScaleUILabel : public platform::engine::Behaviour<AutoScaleUILabel> {
 public:
  static constexpr const char* kClassName = "AutoScaleUILabel";
  static void Register(platform::engine::ClassBuilder<AutoScaleUILabel>& b);

  void Awake() override;
  void Update() override;

  static int Utf16Length(const std::string& text);  // characters as the label counts them

  float widthStart = 100;
  float widthPerUnit = 7;
  platform::ui::RectTransform* background = nullptr;
  platform::ui::Text* myText = nullptr;
  float deltaWidth = 0;
};
}  // namespace meta
