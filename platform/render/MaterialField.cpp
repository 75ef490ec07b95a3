/*
 * Converts material fields to and from JSON, with the shared material library resolving names. The
 * list versions pass each entry to the single-material ones. Readers change `out` only when they
 * return true, so a refused value leaves the field as it was.
 */
#include "platform/render/MaterialField.h"

#include "platform/render/Material.h"
#include "platform/render/MaterialLibrary.h"

namespace platform::engine {
data::Json FieldTraits<std::shared_ptr<render::Material>>::ToJson(const std::shared_ptr<render::Material>& material) {
  if (!material) return nullptr;
  const render::MaterialLibrary& library = render::MaterialLibrary::Shared();
  // Compares pointers, not just names: a separate material that happens to be called "Gold" is
  // written inline, since its name would read back as the library's one.
  if (!material->name.empty() &&
      (library.Find(material->name) == material || library.Fallback() == material)) {
    return material->name;
  }
  const Color c = material->MainColor();
  return data::Json{{"shader", material->shaderName},
                        {"color", data::Json::array({c.r, c.g, c.b, c.a})},
                        {"renderQueue", material->renderQueue}};
}

bool FieldTraits<std::shared_ptr<render::Material>>::FromJson(const data::Json& j, std::shared_ptr<render::Material>& out) {
  if (j.is_null()) {
    out = nullptr;
    return true;
  }
  if (j.is_string()) {
    const auto& name = j.get_ref<const std::string&>();
    // An empty name is refused here, before the library could answer it with its fallback.
    if (name.empty()) return false;
    out = render::MaterialLibrary::Shared().Get(name);
    return true;
  }
  if (j.is_object()) {
    auto made = render::MaterialLibrary::FromRecord(j);
    if (!made) return false;
    out = std::move(made);
    return true;
  }
  return false;
}

data::Json FieldTraits<std::vector<std::shared_ptr<render::Material>>>::ToJson(
    const std::vector<std::shared_ptr<render::Material>>& list) {
  data::Json a = data::Json::array();
  for (const auto& m : list) a.push_back(FieldTraits<std::shared_ptr<render::Material>>::ToJson(m));
  return a;
}

bool FieldTraits<std::vector<std::shared_ptr<render::Material>>>::FromJson(const data::Json& j,
                                                                   std::vector<std::shared_ptr<render::Material>>& out) {
  // Null for the whole list means no materials, unlike a null entry inside a list, which is
  // refused.
  if (j.is_null()) {
    out.clear();
    return true;
  }
  std::vector<std::shared_ptr<render::Material>> read;
  auto readOne = [&read](const data::Json& e) {
    std::shared_ptr<render::Material> m;
    // The null test is needed because the single reader accepts null as "none". So ["Gold", null]
    // fails as a whole.
    if (e.is_null() || !FieldTraits<std::shared_ptr<render::Material>>::FromJson(e, m)) return false;
    read.push_back(std::move(m));
    return true;
  };
  if (j.is_array()) {
    for (const auto& e : j) {
      if (!readOne(e)) return false;
    }
  } else if (!readOne(j)) {
    return false;
  }
  // Entries are gathered aside and moved in only after the last one fits, so a failure halfway
  // can't leave a mixed list.
  out = std::move(read);
  return true;
}
}  // namespace platform::engine

