#pragma once
// Component fields of picture type, set from scene data by the name of a picture of the sprite
// library ("Pause"), or null for none. An unknown name or anything else does not fit, and the field
// keeps its value. Written back as the picture's name.

#include "platform/engine/FieldTraits.h"

#include <memory>

namespace platform::render {
class Sprite;
}  // namespace platform::render

namespace platform::engine {
template <>
struct FieldTraits<std::shared_ptr<render::Sprite>> {
  static constexpr bool kSupported = true;
  static data::Json ToJson(const std::shared_ptr<render::Sprite>& sprite);
  static bool FromJson(const data::Json& j, std::shared_ptr<render::Sprite>& out);
};
}  // namespace platform::engine

