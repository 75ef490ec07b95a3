#pragma once
// The world of one camera as a few vertex arrays: every mesh placed in world space on the CPU, its
// material colour baked into the vertex colour, so that meshes sharing a texture and a render queue
// draw together in one call. Storage is kept between frames: once the arrays have grown to the size
// of a run frame, rebuilding them allocates nothing.

#include "platform/engine/Color.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/render/Color32.h"

#include <cstdint>
#include <vector>

namespace engine {
class Mesh;
class Texture2D;
}

namespace gl {

struct WorldVertex {
  float position[3];
  float normal[3];
  engine::Color32 color;
  float uv[2];
};

// An object's placement: world point = position + rotation * (scale * local).
struct Placement {
  engine::Vector3 position;
  engine::Quaternion rotation = engine::Quaternion::Identity();
  engine::Vector3 scale = engine::Vector3::One();

  engine::Vector3 Apply(engine::Vector3 local) const;
};

// Indices [firstIndex, firstIndex + indexCount) drawn with one texture (nullptr: plain white).
struct WorldRange {
  const engine::Texture2D* texture = nullptr;
  int renderQueue = 2000;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

class WorldBatch {
 public:
  void Clear();
  // Meshes go into the range of (texture, queue): callers add them sorted by that key so that a range
  // is not cut into pieces. Invalid meshes are skipped (false).
  bool AddMesh(const engine::Mesh& mesh, const Placement& placement, engine::Color tint,
               const engine::Texture2D* texture, int renderQueue);
  // A box of full size 2 * halfExtents around `center`, cut along its own z into slices of at most
  // `sliceLength` so that the world bend can curve it (one long box would not bend).
  void AddSlicedBox(engine::Vector3 center, engine::Quaternion rotation, engine::Vector3 halfExtents,
                    engine::Color color, float sliceLength);

  const std::vector<WorldVertex>& Vertices() const { return vertices; }
  const std::vector<std::uint32_t>& Indices() const { return indices; }
  const std::vector<WorldRange>& Ranges() const { return ranges; }

  static constexpr int kMaxSlices = 256;  // per box: a very long box is cut into longer slices

 private:
  void BeginRange(const engine::Texture2D* texture, int renderQueue);
  void AddUnitBox(const Placement& placement, engine::Color32 color);

  std::vector<WorldVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<WorldRange> ranges;
};

}  // namespace gl
