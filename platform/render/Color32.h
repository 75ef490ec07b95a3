#pragma once
// Four bytes r, g, b, a: texture pixels and interface vertex colours.

#include "platform/engine/Color.h"

#include <cmath>
#include <cstdint>

namespace platform::render {

struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t rv, std::uint8_t gv, std::uint8_t bv, std::uint8_t av = 255)
      : r(rv), g(gv), b(bv), a(av) {}
  constexpr bool operator==(const Color32&) const = default;

  // Channels are clamped to 0..1 and rounded to the nearest byte.
  static Color32 FromColor(engine::Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
  constexpr engine::Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
  static Color32 Lerp(Color32 x, Color32 y, float t) { return FromColor(engine::Color::Lerp(x.ToColor(), y.ToColor(), t)); }

 private:
  static std::uint8_t ToByte(float v) {
    if (!(v > 0)) return 0;  // also NaN
    if (v >= 1) return 255;
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);  // rounds to nearest, as lround does here
  }
};

}  // namespace platform::render
