/*
 * Turns JSON records into materials and keeps them by name behind shared pointers. Records go
 * through one checker, ReadRecord, which fills a scratch Material: LoadJson puts its batch into
 * the map once the whole document has passed, while FromRecord hands its single material straight
 * to the caller. Loading a known name overwrites the values inside the existing object, whereas
 * Add swaps the pointer, so holders follow a reload but not a replacement. Get builds on Find and
 * answers a miss with a material kept outside the map.
 */
#include "platform/render/MaterialLibrary.h"

#include "platform/base/Log.h"
#include "platform/render/Material.h"

namespace platform::render {
namespace {

// The size is tested before anything is indexed. Three components give alpha 1, so [1, 0.8, 0.1]
// becomes (1, 0.8, 0.1, 1). On failure `out` is left untouched.
bool ReadColor(const data::Json& j, engine::Color& out) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
  for (const auto& e : j) {
    if (!e.is_number()) return false;
  }
  out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
  return true;
}

// Everything a record says, checked before anything is kept.
bool ReadRecord(const data::Json& record, Material& out, std::string& problem) {
  // Stops at the first problem, with `out` perhaps half filled, so callers pass a fresh Material
  // and drop it on false. Keys the record leaves out keep that material's defaults.
  if (!record.is_object()) {
    problem = "must be an object such as {\"shader\": \"Standard\", \"color\": [1, 1, 1]}";
    return false;
  }
  for (const auto& [key, value] : record.items()) {
    if (key == "shader") {
      if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
        problem = "\"shader\" must name a shader";
        return false;
      }
      out.shaderName = value.get<std::string>();
    } else if (key == "color") {
      engine::Color c;
      if (!ReadColor(value, c)) {
        problem = "\"color\" must be [r, g, b] or [r, g, b, a]";
        return false;
      }
      out.SetMainColor(c);
    } else if (key == "renderQueue") {
      if (!value.is_number_integer()) {
        problem = "\"renderQueue\" must be a whole number (opaque 2000, transparent 3000)";
        return false;
      }
      out.renderQueue = value.get<int>();
    } else if (key == "floats") {
      if (!value.is_object()) {
        problem = "\"floats\" must map property names to numbers";
        return false;
      }
      for (const auto& [property, number] : value.items()) {
        if (!number.is_number()) {
          problem = "float property \"" + property + "\" must be a number";
          return false;
        }
        out.SetFloat(property, number.get<float>());
      }
    } else if (key == "colors") {
      if (!value.is_object()) {
        problem = "\"colors\" must map property names to [r, g, b(, a)]";
        return false;
      }
      for (const auto& [property, colour] : value.items()) {
        engine::Color c;
        if (!ReadColor(colour, c)) {
          problem = "colour property \"" + property + "\" must be [r, g, b] or [r, g, b, a]";
          return false;
        }
        out.SetColor(property, c);
      }
    } else if (key != "_comment") {
      // An unknown key fails the whole record, so a misspelling such as "colour" is reported
      // instead of being dropped in silence. "_comment" passes with any value.
      problem = "unknown key \"" + key + "\"";
      return false;
    }
  }
  return true;
}

// Copies what a material shows, keeping the object (and so every renderer's hold on it).
void CopyInto(const Material& from, Material& to) {
  // The name is not copied, because LoadJson found `to` by the name the record carries.
  to.shaderName = from.shaderName;
  to.renderQueue = from.renderQueue;
  to.SetMainColor(from.MainColor());
  for (const auto& [property, value] : from.Floats()) to.SetFloat(property, value);
  for (const auto& [property, value] : from.Colors()) to.SetColor(property, value);
}

}  // namespace

MaterialLibrary& MaterialLibrary::Shared() {
  static MaterialLibrary* library = new MaterialLibrary();  // lives for the whole process
  return *library;
}

// The fallback stays outside `materials`: Find, Has and Names don't see it and Clear leaves it in
// place, so Get has something to return even from an empty library.
MaterialLibrary::MaterialLibrary() : fallback(std::make_shared<Material>("Standard")) {
  fallback->name = kFallbackName;
  fallback->SetMainColor({1.0f, 0.2f, 0.8f, 1});
}

std::shared_ptr<Material> MaterialLibrary::FromRecord(const data::Json& record, std::string* error) {
  auto made = std::make_shared<Material>();
  std::string problem;
  if (!ReadRecord(record, *made, problem)) {
    if (error) *error = problem;
    return nullptr;
  }
  return made;
}

bool MaterialLibrary::LoadFile(const std::string& path, std::string* error) {
  std::string problem;
  const auto document = data::ReadJsonFile(path, &problem);
  if (!document) {
    if (error) *error = problem;
    return false;
  }
  return LoadJson(*document, path, error);
}

bool MaterialLibrary::LoadJson(const data::Json& document, const std::string& where, std::string* error) {
  auto fail = [&](const std::string& problem) {
    if (error) *error = where + ": " + problem;
    return false;
  };
  // The order matters: `contains` must pass before the lookup, since operator[] on a const Json
  // needs the key to exist.
  if (!document.is_object() || !document.contains("materials") || !document["materials"].is_object()) {
    return fail("expected {\"materials\": {NAME: {\"shader\": ..., \"color\": ...}}}");
  }
  // Parsed materials wait here until every record has passed. With a good "Gold" and a bad
  // "Glass", the loop returns at the bad one and the map has seen neither.
  std::vector<std::pair<std::string, Material>> read;
  for (const auto& [name, record] : document["materials"].items()) {
    if (name.empty()) return fail("a material needs a name");
    Material m;
    std::string problem;
    if (!ReadRecord(record, m, problem)) return fail("material '" + name + "': " + problem);
    m.name = name;
    read.emplace_back(name, std::move(m));
  }
  for (auto& [name, m] : read) {
    auto it = materials.find(name);
    if (it != materials.end()) {
      // The pointer needs no null test: Add refuses null and the branch below stores objects it
      // has just made.
      CopyInto(m, *it->second);
    } else {
      materials.emplace(name, std::make_shared<Material>(std::move(m)));
    }
  }
  return true;
}

std::shared_ptr<Material> MaterialLibrary::Find(const std::string& name) const {
  auto it = materials.find(name);
  return it == materials.end() ? nullptr : it->second;
}

std::shared_ptr<Material> MaterialLibrary::Get(const std::string& name) const {
  if (auto found = Find(name)) return found;
  base::LogF(base::LogLevel::Warning, "no material is named '%s': drawn with the fallback", name.c_str());
  return fallback;
}

void MaterialLibrary::Add(const std::string& name, std::shared_ptr<Material> material) {
  if (!material) return;
  // The name is set before the move, which leaves `material` empty. Whoever holds the replaced
  // object keeps it alive, but later loads no longer reach it.
  material->name = name;
  materials[name] = std::move(material);
}

std::vector<std::string> MaterialLibrary::Names() const {
  std::vector<std::string> names;
  names.reserve(materials.size());
  // The map iterates in key order, so the names come out sorted.
  for (const auto& [name, m] : materials) names.push_back(name);
  return names;
}

void MaterialLibrary::Clear() { materials.clear(); }

}  // namespace platform::render
