#include "platform/render/MeshField.h"

#include "platform/render/Mesh.h"
#include "platform/render/MeshLibrary.h"

namespace engine {

platform::Json FieldTraits<std::shared_ptr<Mesh>>::ToJson(const std::shared_ptr<Mesh>& mesh) {
  if (!mesh) return nullptr;
  return mesh->name;
}

bool FieldTraits<std::shared_ptr<Mesh>>::FromJson(const platform::Json& j, std::shared_ptr<Mesh>& out) {
  if (j.is_null()) {
    out = nullptr;
    return true;
  }
  if (!j.is_string() || j.get_ref<const std::string&>().empty()) return false;
  out = MeshLibrary::Shared().Get(j.get<std::string>());
  return true;
}

}  // namespace engine
