#pragma once
// Component fields of picture type, set from scene data by the name of a picture of the sprite
// library ("Pause"), or null for none. An unknown name or anything else does not fit, and the field
// keeps its value. Written back as the picture's name.

#include "platform/engine/FieldTraits.h"

#include <memory>

namespace engine {

class Sprite;

template <>
struct FieldTraits<std::shared_ptr<Sprite>> {
  static constexpr bool kSupported = true;
  static platform::Json ToJson(const std::shared_ptr<Sprite>& sprite);
  static bool FromJson(const platform::Json& j, std::shared_ptr<Sprite>& out);
};

}  // namespace engine
