#pragma once
// The look of a button that can be switched off: its background, and optionally its text and icon,
// take the enabled or disabled colours, and the button stops taking presses while disabled. The
// video-share and pause buttons use it.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"

namespace platform::ui {
class Image;
class Text;
}  // namespace platform::ui

namespace core {
class ButtonStatus : public platform::engine::Behaviour<ButtonStatus> {
 public:
  static constexpr const char* kClassName = "ButtonStatus";
  static void Register(platform::engine::ClassBuilder<ButtonStatus>& b);

  void Enable();   // takes presses; enabled colours
  void Disable();  // takes none; disabled colours
  bool IsEnabledLook() const { return enabledLook; }  // the state last set

  platform::ui::Image* myBackground = nullptr;
  platform::ui::Text* myText = nullptr;   // optional
  platform::ui::Image* myIcon = nullptr;  // optional
  platform::engine::Color enableColorBackground = platform::engine::Color::White();
  platform::engine::Color disableColorBackground{0.5f, 0.5f, 0.5f, 1};
  platform::engine::Color enableColorText = platform::engine::Color::White();
  platform::engine::Color disableColorText{0.7f, 0.7f, 0.7f, 1};

 private:
  void Apply(bool enabled);
  bool enabledLook = true;
};
}  // namespace core
