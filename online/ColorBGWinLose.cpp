/*
 * Tints two graphics from one win flag, each with its own pair of colours. Either graphic may be
 * missing, and the other is still tinted.
 */
#include "online/ColorBGWinLose.h"

#include "platform/ui/Graphic.h"

namespace online {
void ColorBGWinLose::Register(platform::engine::ClassBuilder<ColorBGWinLose>& b) {
  b.Method("SetColor", &ColorBGWinLose::SetColor);
  b.Ref("matBackground", &ColorBGWinLose::matBackground);
  b.Ref("matGlow", &ColorBGWinLose::matGlow);
  b.Field("winBackground", &ColorBGWinLose::winBackground);
  b.Field("loseBackground", &ColorBGWinLose::loseBackground);
  // Registered as fields, so the scene can replace the default colours.
  b.Field("winGlow", &ColorBGWinLose::winGlow);
  b.Field("loseGlow", &ColorBGWinLose::loseGlow);
}

void ColorBGWinLose::SetColor(bool winStatus) {
  if (matBackground) matBackground->SetColor(winStatus ? winBackground : loseBackground);
  if (matGlow) matGlow->SetColor(winStatus ? winGlow : loseGlow);
}
}  // namespace online
