#pragma once
// The look of a button that can be switched off: its background, and optionally its text and icon,
// take the enabled or disabled colours, and the button stops taking presses while disabled. The
// video-share and pause buttons use it.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class ButtonStatus : public engine::Behaviour<ButtonStatus> {
 public:
  static constexpr const char* kClassName = "ButtonStatus";
  static void Register(engine::ClassBuilder<ButtonStatus>& b);

  void Enable();   // takes presses; enabled colours
  void Disable();  // takes none; disabled colours
  bool IsEnabledLook() const { return enabledLook; }  // the state last set

  engine::Image* myBackground = nullptr;
  engine::Text* myText = nullptr;   // optional
  engine::Image* myIcon = nullptr;  // optional
  engine::Color enableColorBackground = engine::Color::White();
  engine::Color disableColorBackground{0.5f, 0.5f, 0.5f, 1};
  engine::Color enableColorText = engine::Color::White();
  engine::Color disableColorText{0.7f, 0.7f, 0.7f, 1};

 private:
  void Apply(bool enabled);
  bool enabledLook = true;
};
