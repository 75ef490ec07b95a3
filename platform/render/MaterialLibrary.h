#pragma once
// The game's shared materials by name, read from content (render/materials.json) at start-up:
//
//   { "materials": { "Gold": { "shader": "Standard", "color": [1, 0.8, 0.1], "renderQueue": 2000,
//                              "floats": { "_Glossiness": 0.5 }, "colors": { "_Tint": [1, 1, 1] } } } }
//
// Every renderer that names "Gold" draws the one Gold material, so a change to it shows everywhere and
// the renderer can batch them. A name the library lacks gives the fallback material (loud pink, so a
// missing entry shows on screen) and one logged line. One library serves the process: scene data
// turns names into materials through it without an engine at hand. Single-threaded.

#include "platform/data/Json.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::render {

class Material;

class MaterialLibrary {
 public:
  static MaterialLibrary& Shared();                      // the process's library

  MaterialLibrary();

  // Reads a materials file. A missing, malformed or ill-typed file changes nothing and names the file,
  // the material and the key in `error`. Names already known keep their material objects (renderers
  // holding them see the new values); new names are added.
  bool LoadFile(const std::string& path, std::string* error = nullptr);
  bool LoadJson(const data::Json& document, const std::string& where, std::string* error = nullptr);

  // One material record ({"shader", "color", ...}) as a new material that nothing else shares.
  static std::shared_ptr<Material> FromRecord(const data::Json& record, std::string* error = nullptr);

  std::shared_ptr<Material> Find(const std::string& name) const;   // nullptr when unknown
  std::shared_ptr<Material> Get(const std::string& name) const;    // the fallback when unknown (logged)
  const std::shared_ptr<Material>& Fallback() const { return fallback; }
  bool Has(const std::string& name) const { return materials.count(name) > 0; }
  void Add(const std::string& name, std::shared_ptr<Material> material);  // replaces an entry of that name
  std::vector<std::string> Names() const;
  void Clear();                                          // forgets every entry (tests)

  static constexpr const char* kFallbackName = "Fallback";

 private:
  std::map<std::string, std::shared_ptr<Material>> materials;
  std::shared_ptr<Material> fallback;
};

}  // namespace platform::render
