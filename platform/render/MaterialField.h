#pragma once
// Component fields of material type, set from scene data: a material of the library by name
// ("Gold"; an unknown name gives the library's fallback and a logged line), a material of its own
// written inline ({"shader": "Sky", "color": [0.5, 0.7, 1]}, the keys of a materials file), or null
// for none. Anything else does not fit, and the field keeps its value. Written back the same way: a
// library material by its name, any other as its shader, colour and queue.

#include "platform/engine/FieldTraits.h"

#include <memory>
#include <vector>

namespace platform::render {
class Material;
}  // namespace platform::render

namespace platform::engine {
template <>
struct FieldTraits<std::shared_ptr<render::Material>> {
  static constexpr bool kSupported = true;
  static data::Json ToJson(const std::shared_ptr<render::Material>& material);
  static bool FromJson(const data::Json& j, std::shared_ptr<render::Material>& out);
};

// A renderer's list of materials: a list of the forms above, or one of them alone for a list of one.
// One entry that does not fit (or a null entry) leaves the whole list as it was.
template <>
struct FieldTraits<std::vector<std::shared_ptr<render::Material>>> {
  static constexpr bool kSupported = true;
  static data::Json ToJson(const std::vector<std::shared_ptr<render::Material>>& list);
  static bool FromJson(const data::Json& j, std::vector<std::shared_ptr<render::Material>>& out);
};
}  // namespace platform::engine

