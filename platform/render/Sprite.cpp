/*
 * Cuts a sprite's area to its texture on creation and converts that area from texels to texture
 * coordinates on request.
 */
#include "platform/render/Sprite.h"

#include "platform/render/Texture2D.h"

#include <algorithm>

namespace platform::render {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect area, engine::Vector2 pivot) {
  auto sprite = std::make_shared<Sprite>();
  const float w = texture ? static_cast<float>(texture->Width()) : 0.0f;
  const float h = texture ? static_cast<float>(texture->Height()) : 0.0f;
  if (area.width <= 0 || area.height <= 0) area = {0, 0, w, h};
  const float x0 = std::clamp(area.x, 0.0f, w), y0 = std::clamp(area.y, 0.0f, h);
  // The lower bound x0 keeps the width from going negative. In a texture 64 wide, x = 60 with
  // width 10 gives 60 to 64, and x = 80 gives width 0.
  const float x1 = std::clamp(area.XMax(), x0, w), y1 = std::clamp(area.YMax(), y0, h);
  sprite->area = Rect::MinMax({x0, y0}, {x1, y1});
  sprite->texture = std::move(texture);
  sprite->pivot = pivot;
  return sprite;
}

Rect Sprite::UvRect() const {
  // A texture without pixels is caught as well, since the sizes are divisors below.
  if (!texture || texture->Width() == 0 || texture->Height() == 0) return {0, 0, 1, 1};
  const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
  return {area.x / w, area.y / h, area.width / w, area.height / h};
}

}  // namespace platform::render
