#pragma once
// Named physics and render layers (0..31). The game's own layers are known from the start.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Layers {
 public:
  static constexpr int kDefault = 0;
  static constexpr int kIgnoreRaycast = 2;

  static int NameToLayer(std::string_view name);       // -1 when no layer has that name
  static std::string LayerToName(int layer);           // "" for an unnamed layer
  static bool Define(int layer, std::string name);     // names a free layer; false when taken or out of range
  static std::uint32_t Mask(std::string_view name);    // bit of one layer, 0 when unknown
  static constexpr std::uint32_t kEverything = 0xffffffffu;
  static constexpr std::uint32_t kDefaultRaycastMask = ~(1u << kIgnoreRaycast);
};

}  // namespace engine
