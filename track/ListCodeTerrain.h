#pragma once
// The road of one scene: its segment codes in order (a code may appear several times).

#include <string>
#include <vector>

namespace track {
class ListCodeTerrain {
 public:
  ListCodeTerrain() = default;
  explicit ListCodeTerrain(std::vector<std::string> codes) : listTerrain(std::move(codes)) {}

  std::vector<std::string> listTerrain;
};
}  // namespace track
