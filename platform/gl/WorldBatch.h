#pragma once
// The world of one camera as a few vertex arrays: every mesh placed in world space on the CPU, its
// material colour baked into the vertex colour (times the mesh's own vertex colours, which give skies
// and low-poly models their gradients), so that meshes sharing a shading, a texture and a render queue
// draw together in one call; the particles of every system go into one range. Storage is kept between frames: once the arrays have grown to the size
// of a run frame, rebuilding them allocates nothing.

#include "platform/engine/Color.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/render/Color32.h"

#include <cstdint>
#include <vector>

namespace platform::render {
class Mesh;
class Texture2D;
}  // namespace platform::render

namespace platform::gl {

struct WorldVertex {
  float position[3];
  float normal[3];
  render::Color32 color;
  float uv[2];
};

// An object's placement: world point = position + rotation * (scale * local).
struct Placement {
  engine::Vector3 position;
  engine::Quaternion rotation = engine::Quaternion::Identity();
  engine::Vector3 scale = engine::Vector3::One();

  engine::Vector3 Apply(engine::Vector3 local) const;
};

// How a range is shaded. Lit and Unlit surfaces are opaque below render queue 3000 and blended from it;
// shadows and particles are always blended and write no depth.
enum class WorldShading {
  Lit,       // the sun, ambient light, fog and the world bend
  Unlit,     // the surface's own colour, with fog and the bend
  Sky,       // its own colour, no fog, no bend, at the far plane behind everything
  Shadow,    // a blob shadow: unlit, blended, bent, after opaque geometry
  Particle,  // camera-facing particle quads over a soft round dot
};

// True for the shadings and queues that are drawn blended, without writing depth.
bool IsBlended(WorldShading shading, int renderQueue);

// Indices [firstIndex, firstIndex + indexCount) drawn with one texture (nullptr: plain white, or the
// renderer's round dot for particles) and one shading.
struct WorldRange {
  const render::Texture2D* texture = nullptr;
  int renderQueue = 2000;
  WorldShading shading = WorldShading::Lit;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

class WorldBatch {
 public:
  void Clear();
  // Meshes go into the range of (shading, texture, queue): callers add them sorted by that key so that
  // a range is not cut into pieces. Invalid meshes are skipped (false).
  bool AddMesh(const render::Mesh& mesh, const Placement& placement, engine::Color tint,
               const render::Texture2D* texture, int renderQueue, WorldShading shading = WorldShading::Lit);
  // A square particle of full size `size` at `center`, facing the camera whose right and up axes are
  // given, turned by `rotation` degrees about the view axis. Non-finite or empty particles are skipped.
  void AddParticle(engine::Vector3 center, engine::Vector3 cameraRight, engine::Vector3 cameraUp, float size,
                   float rotation, engine::Color color);
  // A box of full size 2 * halfExtents around `center`, cut along its own z into slices of at most
  // `sliceLength` so that the world bend can curve it (one long box would not bend).
  void AddSlicedBox(engine::Vector3 center, engine::Quaternion rotation, engine::Vector3 halfExtents,
                    engine::Color color, float sliceLength);

  const std::vector<WorldVertex>& Vertices() const { return vertices; }
  const std::vector<std::uint32_t>& Indices() const { return indices; }
  const std::vector<WorldRange>& Ranges() const { return ranges; }

  static constexpr int kMaxSlices = 256;  // per box: a very long box is cut into longer slices

 private:
  void BeginRange(const render::Texture2D* texture, int renderQueue, WorldShading shading);
  void AddUnitBox(const Placement& placement, render::Color32 color);

  std::vector<WorldVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<WorldRange> ranges;
};

}  // namespace platform::gl
