/*
 * Resolves a mesh name in three steps: a mesh already in `built`, then a maker from the list of
 * fixed and registered names, then a numbered shape whose side count is read from the name itself.
 * Find stores what it makes in `built`, so later calls for the same name share one Mesh. Get adds
 * the fallback box for names that Find cannot resolve.
 */
#include "platform/render/MeshLibrary.h"

#include "platform/base/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshModels.h"

#include <charconv>
#include <utility>

namespace platform::render {
namespace {

// "Cylinder8" -> the cylinder of 8 sides; false for any other name.
bool NumberedShape(const std::string& name, Mesh& out) {
  for (const auto& [prefix, make] : {std::pair{std::string("Cylinder"), &MeshModels::Cylinder},
                                     std::pair{std::string("Cone"), &MeshModels::Cone}}) {
    // A bare "Cylinder" is no longer than the prefix and is skipped here; the maker list answers
    // it.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    int sides = 0;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    const auto [end, ec] = std::from_chars(first, last, sides);
    // A leading zero is refused so that each shape has one spelling; "Cylinder08" would otherwise
    // become a second mesh equal to "Cylinder8". "Cylinder8x" fails because parsing stops before
    // the end, and "Cylinder-8" parses but is below 3.
    if (ec != std::errc() || end != last || *first == '0' || sides < 3 || sides > 64) return false;
    out = make(sides);
    out.name = name;
    return true;
  }
  return false;
}

}  // namespace

MeshLibrary::MeshLibrary()
    : makers{{"Box", &MeshModels::Box},
             {"BevelBox", &MeshModels::BevelBox},
             {"Cylinder", [] { return MeshModels::Cylinder(12); }},
             {"Cone", [] { return MeshModels::Cone(12); }},
             {"Sphere", &MeshModels::Sphere},
             {"Disc", &MeshModels::Disc},
             {"Wedge", &MeshModels::Wedge}} {}

MeshLibrary& MeshLibrary::Shared() {
  static MeshLibrary* library = new MeshLibrary();  // lives for the whole process
  return *library;
}

bool MeshLibrary::Register(const std::string& name, Maker make) {
  Mesh numbered;
  // A numbered name counts as taken even before it is built: Find asks the makers first, so a
  // registered "Cone8" would hide the numbered shape.
  if (name.empty() || !make || FindMaker(name) || NumberedShape(name, numbered)) return false;
  makers.emplace_back(name, std::move(make));
  return true;
}

// The pointer leads into `makers`, so it holds only until the next Register, which may move the
// entries.
const MeshLibrary::Maker* MeshLibrary::FindMaker(const std::string& name) const {
  for (const auto& [known, make] : makers) {
    if (name == known) return &make;
  }
  return nullptr;
}

std::shared_ptr<Mesh> MeshLibrary::Find(const std::string& name) {
  if (auto it = built.find(name); it != built.end()) return it->second;
  if (const Maker* make = FindMaker(name)) {
    auto mesh = std::make_shared<Mesh>((*make)());
    // The maker's own name is replaced by the key: the "Cylinder" maker returns a mesh called
    // "Cylinder12", which would be written back to scene data under the wrong name.
    mesh->name = name;
    built.emplace(name, mesh);
    return mesh;
  }
  Mesh numbered;
  if (!NumberedShape(name, numbered)) return nullptr;
  auto mesh = std::make_shared<Mesh>(std::move(numbered));
  built.emplace(name, mesh);
  return mesh;
}

std::shared_ptr<Mesh> MeshLibrary::Get(const std::string& name) {
  if (auto found = Find(name)) return found;
  base::LogF(base::LogLevel::Warning, "no mesh is named '%s': drawn as a box", name.c_str());
  return Fallback();
}

const std::shared_ptr<Mesh>& MeshLibrary::Fallback() {
  // The constructor lists "Box" and Register cannot replace it, so this Find has a maker to call.
  if (!fallback) fallback = Find(kFallbackName);
  return fallback;
}

bool MeshLibrary::Has(const std::string& name) const {
  if (built.count(name) || FindMaker(name)) return true;
  Mesh numbered;
  return NumberedShape(name, numbered);
}

std::vector<std::string> MeshLibrary::Names() const {
  std::vector<std::string> names;
  for (const auto& [known, make] : makers) names.push_back(known);
  return names;
}

}  // namespace platform::render
