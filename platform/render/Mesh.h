#pragma once
// Triangle geometry: per-vertex positions, normals, colours and texture coordinates, and indices, three
// per triangle. Front faces wind clockwise seen from the front (the engine is left-handed: +z ahead).
// The renderer uploads a mesh again whenever Version() has changed, so code that edits the arrays
// calls MarkChanged() afterwards.

#include "platform/engine/Color.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::render {

class Mesh {
 public:
  static Mesh CreateBox(engine::Vector3 size = engine::Vector3::One());      // centred on the origin, 24 vertices, 12 triangles
  static Mesh CreateQuad(engine::Vector2 size = {1, 1});             // in the xy plane, facing -z (towards a camera at -z)

  // True when every index names a vertex, there are whole triangles, and each optional array
  // (normals, colours, uvs) is empty or has one entry per vertex. The renderer skips invalid meshes.
  bool IsValid() const;
  void RecalculateNormals();                                 // area-weighted face normals per vertex
  void GetBounds(engine::Vector3& min, engine::Vector3& max) const;          // zero box for an empty mesh
  // The radius of the sphere about the mesh's origin that holds every vertex; worked out again only
  // after MarkChanged, so renderers may ask every frame.
  float BoundingRadius() const;
  void MarkChanged() { ++version; }
  std::uint64_t Version() const { return version; }
  size_t TriangleCount() const { return indices.size() / 3; }

  std::string name;                                          // for dumps and logs
  std::vector<engine::Vector3> vertices;                             // positions in the object's space
  std::vector<engine::Vector3> normals;                              // one per vertex, or none
  std::vector<engine::Color> colors;                                 // one per vertex, or none (white)
  std::vector<engine::Vector2> uvs;                                  // one per vertex, or none
  std::vector<std::uint32_t> indices;                        // three per triangle
  // A detail (rails and sleepers, say) is not drawn farther than this from the camera, where it is a
  // pixel or less and deep in the fog; 0 draws it at any distance.
  float detailDistance = 0;

 private:
  std::uint64_t version = 0;                                 // bumped by MarkChanged
  mutable std::uint64_t radiusVersion = ~std::uint64_t{0};   // the version radius was worked out for
  mutable float radius = 0;
};

}  // namespace platform::render
