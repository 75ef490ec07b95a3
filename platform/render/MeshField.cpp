/*
 * Stores a mesh field as the mesh's name and turns a name back into the library's shared mesh,
 * which may build that mesh on the spot.
 */
#include "platform/render/MeshField.h"

#include "platform/render/Mesh.h"
#include "platform/render/MeshLibrary.h"

namespace platform::engine {
data::Json FieldTraits<std::shared_ptr<render::Mesh>>::ToJson(const std::shared_ptr<render::Mesh>& mesh) {
  if (!mesh) return nullptr;
  return mesh->name;
}

bool FieldTraits<std::shared_ptr<render::Mesh>>::FromJson(const data::Json& j, std::shared_ptr<render::Mesh>& out) {
  if (j.is_null()) {
    out = nullptr;
    return true;
  }
  // An empty name is refused here, before Get could answer it with the fallback box.
  if (!j.is_string() || j.get_ref<const std::string&>().empty()) return false;
  out = render::MeshLibrary::Shared().Get(j.get<std::string>());
  return true;
}
}  // namespace platform::engine

