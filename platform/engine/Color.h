/*
 * A constexpr colour value, opaque white by default. Channels are stored as given, without
 * clamping; only the blend factor of Lerp is limited.
 */
#pragma once
// Four floats r, g, b, a in 0..1.

namespace platform::engine {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float rv, float gv, float bv, float av = 1) : r(rv), g(gv), b(bv), a(av) {}
  constexpr bool operator==(const Color&) const = default;

  static constexpr Color Lerp(Color x, Color y, float t) {
    // At t = 0.5 a channel going from 0.5 to 1 becomes 0.75; t = 3 counts as 1.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace platform::engine
