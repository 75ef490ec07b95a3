#pragma once
// The signed distances pictures are drawn from: negative inside, in texels, on a square whose centre
// is the origin (y up). A picture of the sprite library is a list of SpriteLayer: a shape and the
// colour of what it covers, later layers over earlier ones; edges are smoothed over one texel.

#include "platform/render/Color32.h"

#include <functional>
#include <vector>

namespace platform::render {

struct SpriteLayer {
  std::function<float(float x, float y)> shape;  // signed distance in texels: < 0 inside
  Color32 colour;
};
using SpriteRecipe = std::vector<SpriteLayer>;

class SpriteShapes {
 public:
  static float Circle(float x, float y, float cx, float cy, float r);
  static float Rectangle(float x, float y, float cx, float cy, float hw, float hh);  // half width, half height
  // Inside the triangle (a, b, c) given in clockwise or anticlockwise order.
  static float Triangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy);
};

}  // namespace platform::render
