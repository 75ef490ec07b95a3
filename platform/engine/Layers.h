#pragma once
// Named physics and render layers (0..31). The engine names the usual few ("Default", "Ignore Raycast",
// "UI", ...); a game defines its own at start-up, before the first scene names them, each with the
// colour the desktop's collider view draws its colliders in.

#include "platform/engine/Color.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::engine {

class Layers {
 public:
  static constexpr int kDefault = 0;
  static constexpr int kIgnoreRaycast = 2;

  static int NameToLayer(std::string_view name);       // -1 when no layer has that name
  static std::string LayerToName(int layer);           // "" for an unnamed layer
  // Names a free layer (again with the same name: sets its colour); false when taken or out of range.
  static bool Define(int layer, std::string name, Color colliderColour = Color::Clear());
  static Color ColliderColour(int layer);              // clear (not drawn) unless a definition gave one
  static std::uint32_t Mask(std::string_view name);    // bit of one layer, 0 when unknown
  static constexpr std::uint32_t kEverything = 0xffffffffu;
  static constexpr std::uint32_t kDefaultRaycastMask = ~(1u << kIgnoreRaycast);
};

}  // namespace platform::engine
