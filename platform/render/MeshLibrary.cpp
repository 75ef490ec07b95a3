#include "platform/render/MeshLibrary.h"

#include "platform/base/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshModels.h"

#include <charconv>
#include <utility>

namespace engine {
namespace {

using Maker = Mesh (*)();

const std::vector<std::pair<const char*, Maker>>& Table() {
  static const std::vector<std::pair<const char*, Maker>> table = {
      {"Box", &MeshModels::Box},
      {"BevelBox", &MeshModels::BevelBox},
      {"Cylinder", [] { return MeshModels::Cylinder(12); }},
      {"Cone", [] { return MeshModels::Cone(12); }},
      {"Sphere", &MeshModels::Sphere},
      {"Disc", &MeshModels::Disc},
      {"Dome", &MeshModels::Dome},
      {"Coin", &MeshModels::Coin},
      {"Wedge", &MeshModels::Wedge},
      {"Road", &MeshModels::Road},
      {"Rail", &MeshModels::Rail},
      {"Wall", &MeshModels::Wall},
      {"BarrierLow", &MeshModels::BarrierLow},
      {"BarrierHigh", &MeshModels::BarrierHigh},
      {"Bush", &MeshModels::Bush},
      {"Block", &MeshModels::Block},
      {"Train", [] { return MeshModels::Train(1); }},
      {"Train2", [] { return MeshModels::Train(2); }},
      {"Train3", [] { return MeshModels::Train(3); }},
      {"RampSlope", &MeshModels::RampSlope},
      {"BonusRoad", &MeshModels::BonusRoad},
      {"CityPanel", &MeshModels::CityPanel},
      {"Building", &MeshModels::Building},
      {"LampPost", &MeshModels::LampPost},
      {"SignalLight", &MeshModels::SignalLight},
      {"Tree", &MeshModels::Tree},
      {"Magnet", &MeshModels::Magnet},
      {"Sneaker", &MeshModels::Sneaker},
      {"Jetpack", &MeshModels::Jetpack},
      {"Multiplier", &MeshModels::Multiplier},
      {"Hoverbike", &MeshModels::Hoverbike},
      {"Key", &MeshModels::Key},
      {"MysteryBox", &MeshModels::MysteryBox},
      {"Balloon", &MeshModels::Balloon},
      {"Trampoline", &MeshModels::Trampoline},
      {"Board", &MeshModels::Board},
      {"HeroHead", &MeshModels::HeroHead},
      {"HeroTorso", &MeshModels::HeroTorso},
      {"HeroArm", &MeshModels::HeroArm},
      {"HeroLeg", &MeshModels::HeroLeg},
      {"ChaserHead", &MeshModels::ChaserHead},
      {"ChaserTorso", &MeshModels::ChaserTorso},
      {"ChaserArm", &MeshModels::ChaserArm},
      {"ChaserLeg", &MeshModels::ChaserLeg},
      {"PoliceCar", &MeshModels::PoliceCar},
  };
  return table;
}

// "Cylinder8" -> the cylinder of 8 sides; false for any other name.
bool NumberedShape(const std::string& name, Mesh& out) {
  for (const auto& [prefix, make] : {std::pair{std::string("Cylinder"), &MeshModels::Cylinder},
                                     std::pair{std::string("Cone"), &MeshModels::Cone}}) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    int sides = 0;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    const auto [end, ec] = std::from_chars(first, last, sides);
    if (ec != std::errc() || end != last || *first == '0' || sides < 3 || sides > 64) return false;
    out = make(sides);
    out.name = name;
    return true;
  }
  return false;
}

}  // namespace

MeshLibrary& MeshLibrary::Shared() {
  static MeshLibrary* library = new MeshLibrary();  // lives for the whole process
  return *library;
}

std::shared_ptr<Mesh> MeshLibrary::Find(const std::string& name) {
  if (auto it = built.find(name); it != built.end()) return it->second;
  for (const auto& [known, make] : Table()) {
    if (name != known) continue;
    auto mesh = std::make_shared<Mesh>(make());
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
  platform::LogF(platform::LogLevel::Warning, "no mesh is named '%s': drawn as a box", name.c_str());
  return Fallback();
}

const std::shared_ptr<Mesh>& MeshLibrary::Fallback() {
  if (!fallback) fallback = Find(kFallbackName);
  return fallback;
}

bool MeshLibrary::Has(const std::string& name) const {
  if (built.count(name)) return true;
  for (const auto& [known, make] : Table()) {
    if (name == known) return true;
  }
  Mesh numbered;
  return NumberedShape(name, numbered);
}

std::vector<std::string> MeshLibrary::Names() {
  std::vector<std::string> names;
  for (const auto& [known, make] : Table()) names.emplace_back(known);
  return names;
}

}  // namespace engine
