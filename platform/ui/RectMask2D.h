#pragma once
// Clips the widgets below it to its rectangle: the renderer cuts them, and presses outside the
// rectangle do not reach them (a scroll list's lines scrolled out of view cannot be pressed).

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector2.h"

namespace platform::ui {

class RectMask2D : public engine::Behaviour<RectMask2D> {
 public:
  static constexpr const char* kClassName = "RectMask2D";

  // True when a live mask above `object` (not on it) leaves `screen` outside its rectangle.
  static bool ClipsPoint(const engine::Object& object, engine::Vector2 screen);
};

}  // namespace platform::ui
