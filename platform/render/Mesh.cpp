/*
 * Makes simple box and quad meshes and works out facts about any mesh: whether its arrays agree,
 * its normals, its box and its radius. The arrays are public and edited directly, so the version
 * counter is what ties things together: BoundingRadius keeps its result until the counter moves,
 * and RecalculateNormals moves it itself.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace platform::render {

// Corners aren't shared between faces, because each needs its own face's normal: 6 faces of 4
// corners make 24 vertices.
Mesh Mesh::CreateBox(engine::Vector3 size) {
  Mesh mesh;
  mesh.name = "Box";
  const engine::Vector3 h = size * 0.5f;
  // Each face: its outward normal and two axes (right, up) seen from outside, so that the corners
  // bottom-left, top-left, top-right, bottom-right wind clockwise from the front.
  struct Face { engine::Vector3 normal, right, up; };
  const Face faces[6] = {
      {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},   // front (towards -z)
      {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},   // back
      {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // left
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},    // right
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},    // top
      {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},  // bottom
  };
  for (const Face& f : faces) {
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    // Each component here is -1 or 1, and Scale then stretches it by the half size. For size (2,
    // 4, 6) the front's first corner (-1, -1, -1) lands at (-1, -2, -3).
    const engine::Vector3 corners[4] = {f.normal - f.right - f.up, f.normal - f.right + f.up, f.normal + f.right + f.up,
                                f.normal + f.right - f.up};
    const engine::Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
      mesh.vertices.push_back(engine::Vector3::Scale(corners[i], h));
      mesh.normals.push_back(f.normal);
      mesh.uvs.push_back(uv[i]);
    }
    // Two triangles share the diagonal from corner 0 to corner 2; the second face, with base 4,
    // adds 4, 5, 6 and 4, 6, 7.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + i);
  }
  return mesh;
}

Mesh Mesh::CreateQuad(engine::Vector2 size) {
  Mesh mesh;
  mesh.name = "Quad";
  const float hx = size.x * 0.5f, hy = size.y * 0.5f;
  mesh.vertices = {{-hx, -hy, 0}, {-hx, hy, 0}, {hx, hy, 0}, {hx, -hy, 0}};
  mesh.normals.assign(4, engine::Vector3{0, 0, -1});
  mesh.uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  mesh.indices = {0, 1, 2, 0, 2, 3};
  return mesh;
}

bool Mesh::IsValid() const {
  const size_t n = vertices.size();
  if (indices.size() % 3 != 0) return false;
  if (!normals.empty() && normals.size() != n) return false;
  if (!colors.empty() && colors.size() != n) return false;
  if (!uvs.empty() && uvs.size() != n) return false;
  return std::all_of(indices.begin(), indices.end(), [n](std::uint32_t i) { return i < n; });
}

void Mesh::RecalculateNormals() {
  // Sizing the array first means old normals of the wrong length can't fail the check below, which
  // guards the indexing in the loop.
  normals.assign(vertices.size(), engine::Vector3::Zero());
  if (!IsValid()) return;
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const engine::Vector3 a = vertices[indices[t]], b = vertices[indices[t + 1]], c = vertices[indices[t + 2]];
    // Clockwise winding in a left-handed space: (b - a) x (c - a) points out of the front face.
    const engine::Vector3 n = engine::Vector3::Cross(b - a, c - a);
    // The cross product is added at full length, twice the triangle's area, so larger triangles
    // pull harder on a shared corner.
    for (size_t k = 0; k < 3; ++k) normals[indices[t + k]] += n;
  }
  for (engine::Vector3& n : normals) n = n.Normalized();
  ++version;
}

void Mesh::GetBounds(engine::Vector3& min, engine::Vector3& max) const {
  if (vertices.empty()) {
    min = max = engine::Vector3::Zero();
    return;
  }
  // Starting from a real vertex, not zero, keeps the origin out of the box when the mesh lies away
  // from it.
  min = max = vertices[0];
  for (const engine::Vector3& v : vertices) {
    min = {std::min(min.x, v.x), std::min(min.y, v.y), std::min(min.z, v.z)};
    max = {std::max(max.x, v.x), std::max(max.y, v.y), std::max(max.z, v.z)};
  }
}

float Mesh::BoundingRadius() const {
  // `radiusVersion` starts at the largest value, so the first call on a new mesh does the work.
  // The distance is from the origin, not the mesh's middle: vertices between x = 3 and x = 5 on
  // the axis give 5.
  if (radiusVersion == version) return radius;
  float squared = 0;
  for (const engine::Vector3& v : vertices) squared = std::max(squared, engine::Vector3::Dot(v, v));
  radius = std::sqrt(squared);
  radiusVersion = version;
  return radius;
}

}  // namespace platform::render
