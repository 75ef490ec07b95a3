#include "platform/engine/Layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    n[8] = "ZOD-Terrain";
    n[9] = "ZOD-Barrier";
    n[10] = "ZOD-Hero";
    n[11] = "ZOD-Night";
    n[12] = "ZOD-Item";
    n[13] = "ZOD-Enemy";
    return n;
  }();
  return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  const auto& names = Names();
  for (int i = 0; i < 32; ++i) {
    if (!names[i].empty() && names[i] == name) return i;
  }
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return {};
  return Names()[layer];
}

bool Layers::Define(int layer, std::string name) {
  if (layer < 0 || layer >= 32 || name.empty()) return false;
  auto& slot = Names()[layer];
  if (!slot.empty() && slot != name) return false;
  slot = std::move(name);
  return true;
}

std::uint32_t Layers::Mask(std::string_view name) {
  const int layer = NameToLayer(name);
  return layer < 0 ? 0u : (1u << layer);
}

}  // namespace engine
