#pragma once
// Component fields of mesh type, set from scene data by a name of the mesh library ("Sphere"); an
// unknown name gives the library's fallback box and a logged line, null gives no mesh, anything else
// does not fit and the field keeps its value. Written back as the mesh's name.

#include "platform/engine/FieldTraits.h"

#include <memory>

namespace platform::render {
class Mesh;
}  // namespace platform::render

namespace platform::engine {
template <>
struct FieldTraits<std::shared_ptr<render::Mesh>> {
  static constexpr bool kSupported = true;
  static data::Json ToJson(const std::shared_ptr<render::Mesh>& mesh);
  static bool FromJson(const data::Json& j, std::shared_ptr<render::Mesh>& out);
};
}  // namespace platform::engine

