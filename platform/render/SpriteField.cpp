#include "platform/render/SpriteField.h"

#include "platform/render/Sprite.h"
#include "platform/render/SpriteLibrary.h"

namespace engine {

platform::Json FieldTraits<std::shared_ptr<Sprite>>::ToJson(const std::shared_ptr<Sprite>& sprite) {
  if (!sprite) return nullptr;
  return sprite->name;
}

bool FieldTraits<std::shared_ptr<Sprite>>::FromJson(const platform::Json& j, std::shared_ptr<Sprite>& out) {
  if (j.is_null()) {
    out = nullptr;
    return true;
  }
  if (!j.is_string()) return false;
  std::shared_ptr<Sprite> found = SpriteLibrary::Shared().Find(j.get<std::string>());
  if (!found) return false;
  out = std::move(found);
  return true;
}

}  // namespace engine
