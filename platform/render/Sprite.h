#pragma once
// A picture for the interface: a texture and the rectangle of it that the sprite shows, in texels
// from the bottom-left, with a pivot and nine-slice borders (left, bottom, right, top) for sliced images.

#include "platform/engine/Vector2.h"
#include "platform/render/Rect.h"

#include <memory>
#include <string>

namespace platform::render {

class Texture2D;

struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;   // texels kept unstretched on each side
};

class Sprite {
 public:
  Sprite() = default;
  // The whole texture when `area` is empty; the rectangle is cut to the texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect area = {}, engine::Vector2 pivot = {0.5f, 0.5f});

  const std::shared_ptr<Texture2D>& Texture() const { return texture; }
  Rect Area() const { return area; }
  engine::Vector2 Pivot() const { return pivot; }
  Rect UvRect() const;          // the area in 0..1 texture coordinates; the unit square without a texture

  std::string name;             // for dumps and scene data
  SpriteBorder border;          // nine-slice borders in texels

 private:
  std::shared_ptr<Texture2D> texture;
  Rect area;                    // in texels
  engine::Vector2 pivot{0.5f, 0.5f};    // 0..1 within the area
};

}  // namespace platform::render
