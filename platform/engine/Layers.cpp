/*
 * Keeps two process-wide tables of 32 entries, names and collider colours, both indexed by layer
 * number and built on first use. An empty name marks a free layer; Define fills both tables
 * together, and the lookups read them.
 */
#include "platform/engine/Layers.h"

#include <array>

namespace platform::engine {
namespace {
std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}

std::array<Color, 32>& ColliderColours() {
  static std::array<Color, 32> colours = [] {
    std::array<Color, 32> c;
    c.fill(Color::Clear());
    return c;
  }();
  return colours;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  const auto& names = Names();
  for (int i = 0; i < 32; ++i) {
    // Free slots are skipped, so looking up "" gives -1 and not the first unnamed layer.
    if (!names[i].empty() && names[i] == name) return i;
  }
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return {};
  return Names()[layer];
}

bool Layers::Define(int layer, std::string name, Color colliderColour) {
  if (layer < 0 || layer >= 32 || name.empty()) return false;
  auto& slot = Names()[layer];
  // A taken layer keeps its name: defining 5 as "UI" again only updates the colour, any other name
  // fails.
  if (!slot.empty() && slot != name) return false;
  slot = std::move(name);
  ColliderColours()[layer] = colliderColour;
  return true;
}

Color Layers::ColliderColour(int layer) {
  if (layer < 0 || layer >= 32) return Color::Clear();
  return ColliderColours()[layer];
}

std::uint32_t Layers::Mask(std::string_view name) {
  const int layer = NameToLayer(name);
  // Shifting by -1 would be undefined; "UI" on layer 5 gives 32.
  return layer < 0 ? 0u : (1u << layer);
}

}  // namespace platform::engine
