/*
 * Stores a sprite field as its picture's name and turns a name back into the library's shared
 * instance, so fields with equal names share one sprite.
 */
#include "platform/render/SpriteField.h"

#include "platform/render/Sprite.h"
#include "platform/render/SpriteLibrary.h"

namespace platform::engine {
data::Json FieldTraits<std::shared_ptr<render::Sprite>>::ToJson(const std::shared_ptr<render::Sprite>& sprite) {
  if (!sprite) return nullptr;
  return sprite->name;
}

bool FieldTraits<std::shared_ptr<render::Sprite>>::FromJson(const data::Json& j, std::shared_ptr<render::Sprite>& out) {
  if (j.is_null()) {
    out = nullptr;
    return true;
  }
  if (!j.is_string()) return false;
  // Held in a local so that out changes only once the lookup has succeeded.
  std::shared_ptr<render::Sprite> found = render::SpriteLibrary::Shared().Find(j.get<std::string>());
  if (!found) return false;
  out = std::move(found);
  return true;
}
}  // namespace platform::engine

