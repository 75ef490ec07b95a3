#pragma once
// The pool of one scene: one segment instance per code of its code list, same order (an empty slot
// where a code had no template).

#include <vector>

namespace track {
class TerrainInformation;

class ListUseTerrain {
 public:
  ListUseTerrain() = default;
  explicit ListUseTerrain(std::vector<TerrainInformation*> instances) : listTerrain(std::move(instances)) {}

  std::vector<TerrainInformation*> listTerrain;
};
}  // namespace track
