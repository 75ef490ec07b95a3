#pragma once
// Where content sits inside a rectangle: texts align by it, layout groups place their children by it.

namespace platform::ui {

enum class TextAnchor {
  UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
  MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
  LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};

// 0 left, 0.5 centre, 1 right.
constexpr float HorizontalAlignment(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
// 0 top, 0.5 middle, 1 bottom (layout groups count down from the top edge).
constexpr float VerticalAlignmentFromTop(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

}  // namespace platform::ui
