#pragma once
// Whole numbers made from values that come from outside the program (content, scripts, a saved
// profile, a reply): a float out of the target's range, or NaN, is refused or clamped here instead of
// being converted with undefined behaviour.

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>

namespace platform::base {

namespace detail {
// The target's range as exact doubles: [lowest, beyondHighest).
template <std::integral Int>
constexpr double LowestAsDouble() { return static_cast<double>(std::numeric_limits<Int>::min()); }
template <std::integral Int>
constexpr double BeyondHighestAsDouble() { return static_cast<double>(std::numeric_limits<Int>::max() / 2 + 1) * 2.0; }
}  // namespace detail

// `value` truncated toward zero; nullopt when it is NaN or its whole part does not fit `Int`.
template <std::integral Int>
std::optional<Int> CheckedToInt(double value) {
  const double whole = std::trunc(value);
  if (!(whole >= detail::LowestAsDouble<Int>() && whole < detail::BeyondHighestAsDouble<Int>())) return std::nullopt;
  return static_cast<Int>(whole);
}

// `value` truncated toward zero and held to `Int`'s range; NaN gives 0.
template <std::integral Int>
Int ClampedToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value <= detail::LowestAsDouble<Int>()) return std::numeric_limits<Int>::min();
  if (value >= detail::BeyondHighestAsDouble<Int>()) return std::numeric_limits<Int>::max();
  return static_cast<Int>(value);
}

}  // namespace platform::base
