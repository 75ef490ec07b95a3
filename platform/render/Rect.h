#pragma once
// An axis-aligned rectangle: x, y of its lower-left corner, width and height. Screen rectangles are in
// pixels with the origin at the bottom-left; texture rectangles in texels from the bottom row.

#include "platform/engine/Vector2.h"

namespace platform::render {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float xv, float yv, float w, float h) : x(xv), y(yv), width(w), height(h) {}
  static constexpr Rect MinMax(engine::Vector2 min, engine::Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

  constexpr float XMin() const { return x; }
  constexpr float YMin() const { return y; }
  constexpr float XMax() const { return x + width; }
  constexpr float YMax() const { return y + height; }
  constexpr engine::Vector2 Min() const { return {x, y}; }
  constexpr engine::Vector2 Max() const { return {x + width, y + height}; }
  constexpr engine::Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr engine::Vector2 Size() const { return {width, height}; }
  // Edges included, so that neighbouring widgets that share an edge both count a press on it.
  constexpr bool Contains(engine::Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace platform::render
