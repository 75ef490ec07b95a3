#pragma once
// Checks of a mesh's shape shared by the mesh tests: face normals, closed surfaces, signed volume.

#include "platform/render/Mesh.h"

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <utility>

namespace platform::render::test {

// Positions rounded to a tenth of a millimetre, so that coincident corners of different triangles meet.
using Key = std::tuple<long, long, long>;
inline Key Quantise(engine::Vector3 v) {
  return {std::lround(v.x * 1e4f), std::lround(v.y * 1e4f), std::lround(v.z * 1e4f)};
}

inline engine::Vector3 FaceNormal(const Mesh& m, size_t t) {
  const engine::Vector3 a = m.vertices[m.indices[t]], b = m.vertices[m.indices[t + 1]], c = m.vertices[m.indices[t + 2]];
  return engine::Vector3::Cross(b - a, c - a).Normalized();
}

// Every edge met once in each direction: a closed surface whose faces all wind the same way.
inline std::string OpenEdges(const Mesh& m) {
  std::map<std::pair<Key, Key>, int> edges;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    for (int k = 0; k < 3; ++k) {
      const Key a = Quantise(m.vertices[m.indices[t + k]]), b = Quantise(m.vertices[m.indices[t + (k + 1) % 3]]);
      ++edges[{a, b}];
      --edges[{b, a}];
    }
  }
  int open = 0;
  for (const auto& [edge, balance] : edges) open += balance != 0;
  return open == 0 ? std::string() : std::to_string(open / 2) + " unmatched edges";
}

inline float SignedVolume(const Mesh& m) {
  double v = 0;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const engine::Vector3 a = m.vertices[m.indices[t]], b = m.vertices[m.indices[t + 1]], c = m.vertices[m.indices[t + 2]];
    v += engine::Vector3::Dot(a, engine::Vector3::Cross(b, c)) / 6.0;
  }
  return static_cast<float>(v);
}

}  // namespace platform::render::test
