#pragma once
// Colours the online result scene: its background and its glow, green-tinted for a win, red for a loss.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"

namespace platform::ui {
class Graphic;
}  // namespace platform::ui

namespace online {
class ColorBGWinLose : public platform::engine::Behaviour<ColorBGWinLose> {
 public:
  static constexpr const char* kClassName = "ColorBGWinLose";
  static void Register(platform::engine::ClassBuilder<ColorBGWinLose>& b);

  void SetColor(bool winStatus);

  platform::ui::Graphic* matBackground = nullptr;  // the scene's backdrop
  platform::ui::Graphic* matGlow = nullptr;        // the light behind the runner
  platform::engine::Color winBackground{0.16f, 0.45f, 0.22f, 1}, loseBackground{0.45f, 0.14f, 0.14f, 1};
  platform::engine::Color winGlow{0.55f, 1, 0.55f, 0.8f}, loseGlow{1, 0.5f, 0.45f, 0.8f};
};
}  // namespace online
