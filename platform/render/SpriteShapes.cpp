/*
 * Computes how far a point lies from the outline of simple shapes, with the sign telling inside
 * from outside, by plain arithmetic without shared state.
 */
#include "platform/render/SpriteShapes.h"

#include <algorithm>
#include <cmath>

namespace platform::render {

float SpriteShapes::Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

float SpriteShapes::Rectangle(float x, float y, float cx, float cy, float hw, float hh) {
  const float dx = std::fabs(x - cx) - hw, dy = std::fabs(y - cy) - hh;
  // With half sizes 10 and 5, the offset (13, 9) gives dx 3, dy 4 and distance 5; the centre gives
  // -5, the nearest side.
  return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f);
}

float SpriteShapes::Triangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
  auto edge = [&](float px, float py, float qx, float qy) {
    const float ex = qx - px, ey = qy - py, len = std::hypot(ex, ey);
    return ((x - px) * ey - (y - py) * ex) / len;
  };
  const float e1 = edge(ax, ay, bx, by), e2 = edge(bx, by, cx, cy), e3 = edge(cx, cy, ax, ay);
  const bool clockwise = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax) < 0;
  // Edge values are negative inside for anticlockwise corners, so clockwise ones are negated.
  return clockwise ? std::max({-e1, -e2, -e3}) : std::max({e1, e2, e3});
}

}  // namespace platform::render
