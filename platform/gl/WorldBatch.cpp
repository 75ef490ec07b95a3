/*
 * Gathers meshes, boxes and camera-facing quads into one shared vertex and index array, split into
 * ranges that each hold one texture, queue and shading. Each public add call first opens or
 * continues a range through BeginRange, then appends vertices and indices offset to match, and
 * last sets the final range's indexCount from the total number of indices. Only the last range can
 * therefore grow, and a change of key between two adds starts a new one. Input that is rejected
 * returns before BeginRange and leaves the arrays untouched.
 */
#include "platform/gl/WorldBatch.h"

#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace platform::gl {
namespace {

render::Color32 ToColor32(engine::Color c) { return render::Color32::FromColor(c); }

// Multiplies channel by channel with 255 standing for one; adding 127 rounds to nearest instead of
// down. 255 leaves the other value unchanged, and 128 times 128 gives (16384 + 127) / 255 = 64.
render::Color32 Multiply(render::Color32 a, render::Color32 b) {
  auto m = [](std::uint8_t x, std::uint8_t y) { return static_cast<std::uint8_t>((x * y + 127) / 255); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// A unit cube's six faces: outward normal and two axes seen from outside (clockwise from the front).
struct Face {
  engine::Vector3 normal, right, up;
};
constexpr Face kFaces[6] = {
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
};

}  // namespace

// For Lit, Unlit and Sky the queue alone decides: 2999 is opaque, 3000 is blended.
bool IsBlended(WorldShading shading, int renderQueue) {
  return renderQueue >= 3000 || shading == WorldShading::Shadow || shading == WorldShading::Particle;
}

// Scaling comes first, along the object's own axes, so a turned object is not skewed. AddMesh
// writes out the same formula as three axes, so the two must change together.
engine::Vector3 Placement::Apply(engine::Vector3 local) const {
  return position + rotation * engine::Vector3::Scale(scale, local);
}

// The three arrays are emptied together because ranges point into indices and indices into
// vertices.
void WorldBatch::Clear() {
  vertices.clear();
  indices.clear();
  ranges.clear();
}

void WorldBatch::BeginRange(const render::Texture2D* texture, int renderQueue, WorldShading shading) {
  const auto first = static_cast<std::uint32_t>(indices.size());
  // A range that received no indices, such as one opened for a mesh without triangles, is dropped.
  // The range before it then becomes the last again and can be continued, with no gap since
  // nothing was added in between.
  if (!ranges.empty() && ranges.back().indexCount == 0) ranges.pop_back();
  if (!ranges.empty() && ranges.back().texture == texture && ranges.back().renderQueue == renderQueue &&
      ranges.back().shading == shading) {
    return;
  }
  ranges.push_back({texture, renderQueue, shading, first, 0});
}

bool WorldBatch::AddMesh(const render::Mesh& mesh, const Placement& placement, engine::Color tint,
                         const render::Texture2D* texture, int renderQueue, WorldShading shading) {
  if (!mesh.IsValid() || mesh.vertices.empty()) return false;
  BeginRange(texture, renderQueue, shading);
  // Mesh indices count from the mesh's own first vertex, so they are shifted by the vertices
  // already stored: with 24 present, index 2 becomes 26.
  const auto base = static_cast<std::uint32_t>(vertices.size());
  const render::Color32 tint32 = ToColor32(tint);
  // The placement as three scaled axes, worked out once for the mesh instead of a turn per vertex.
  const engine::Vector3 axisX = placement.rotation * engine::Vector3{1, 0, 0};
  const engine::Vector3 axisY = placement.rotation * engine::Vector3{0, 1, 0};
  const engine::Vector3 axisZ = placement.rotation * engine::Vector3{0, 0, 1};
  const engine::Vector3 sx = axisX * placement.scale.x, sy = axisY * placement.scale.y, sz = axisZ * placement.scale.z;
  // Normals follow the inverse scale, so that a flattened box keeps upright faces upright.
  auto safeInverse = [](float s) { return std::fabs(s) > 1e-6f ? 1.0f / s : 0.0f; };
  // An axis scaled to almost zero gets factor 0, which avoids a division by zero and removes that
  // axis from the normal.
  const engine::Vector3 nx = axisX * safeInverse(placement.scale.x), ny = axisY * safeInverse(placement.scale.y),
                        nz = axisZ * safeInverse(placement.scale.z);
  const bool hasNormals = !mesh.normals.empty(), hasColors = !mesh.colors.empty(), hasUvs = !mesh.uvs.empty();
  const size_t count = mesh.vertices.size();
  vertices.resize(base + count);
  // Taken only after the resize, which may move the storage.
  WorldVertex* out = vertices.data() + base;
  for (size_t i = 0; i < count; ++i) {
    const engine::Vector3 v = mesh.vertices[i];
    const engine::Vector3 p = placement.position + sx * v.x + sy * v.y + sz * v.z;
    // A mesh without normals is lit as if it faced up in its own space; this direction is then
    // turned with the object like a real normal.
    const engine::Vector3 m = hasNormals ? mesh.normals[i] : engine::Vector3::Up();
    engine::Vector3 n = nx * m.x + ny * m.y + nz * m.z;
    const float length = n.Magnitude();
    // The inverse scale changes the length, so it is brought back to one; a vanishing normal stays
    // as it is instead of being divided by zero.
    if (length > 1e-6f) n = n * (1.0f / length);
    const render::Color32 c = hasColors ? Multiply(ToColor32(mesh.colors[i]), tint32) : tint32;
    const engine::Vector2 uv = hasUvs ? mesh.uvs[i] : engine::Vector2{0, 0};
    out[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, c, {uv.x, uv.y}};
  }
  const size_t firstIndex = indices.size();
  indices.resize(firstIndex + mesh.indices.size());
  std::uint32_t* index = indices.data() + firstIndex;
  for (size_t i = 0; i < mesh.indices.size(); ++i) index[i] = base + mesh.indices[i];
  // Counted from the range's start, so the same line serves a new range and one that already holds
  // other meshes.
  ranges.back().indexCount = static_cast<std::uint32_t>(indices.size()) - ranges.back().firstIndex;
  return true;
}

// Appends 24 vertices and 36 indices, four corners per face so that each face has its own flat
// normal. It leaves the ranges alone: the caller opens one before and updates its indexCount
// afterwards.
void WorldBatch::AddUnitBox(const Placement& placement, render::Color32 color) {
  for (const Face& f : kFaces) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const engine::Vector3 n = placement.rotation * f.normal;
    const engine::Vector3 corners[4] = {f.normal - f.right - f.up, f.normal - f.right + f.up,
                                        f.normal + f.right + f.up, f.normal + f.right - f.up};
    const float uv[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
      // Corners lie at plus or minus 1 on each axis, so halving them gives a cube of side 1 and
      // the placement's scale becomes the full size.
      const engine::Vector3 p = placement.Apply(corners[i] * 0.5f);
      vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, color, {uv[i][0], uv[i][1]}});
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
  }
}

void WorldBatch::AddSlicedBox(engine::Vector3 center, engine::Quaternion rotation, engine::Vector3 halfExtents,
                              engine::Color color, float sliceLength) {
  const engine::Vector3 size = halfExtents * 2.0f;
  // Written as a negated test so that NaN sizes are rejected along with zero and negative ones.
  if (!(size.x > 0 && size.y > 0 && size.z > 0) || !std::isfinite(size.x + size.y + size.z)) return;
  BeginRange(nullptr, 2000, WorldShading::Lit);
  int slices = 1;
  // The clamp happens on floats before the cast, so a huge quotient cannot overflow the int. A
  // depth of 10 with sliceLength 4 gives ceil(2.5) = 3 slices of 3.33 each.
  if (sliceLength > 0) slices = static_cast<int>(std::clamp(std::ceil(size.z / sliceLength), 1.0f,
                                                            static_cast<float>(kMaxSlices)));
  const float step = size.z / static_cast<float>(slices);
  const render::Color32 c = ToColor32(color);
  for (int i = 0; i < slices; ++i) {
    // The middle of slice i along the box's z: for those three slices -3.33, 0 and 3.33.
    const float z = -halfExtents.z + step * (static_cast<float>(i) + 0.5f);
    Placement slice{center + rotation * engine::Vector3{0, 0, z}, rotation, {size.x, size.y, step}};
    AddUnitBox(slice, c);
  }
  ranges.back().indexCount = static_cast<std::uint32_t>(indices.size()) - ranges.back().firstIndex;
}

void WorldBatch::AddParticle(engine::Vector3 center, engine::Vector3 cameraRight, engine::Vector3 cameraUp, float size,
                             float rotation, engine::Color color) {
  if (!(size > 0) || !std::isfinite(size + rotation + center.x + center.y + center.z)) return;
  BeginRange(nullptr, 3000, WorldShading::Particle);
  const float radians = rotation * 3.14159265f / 180.0f;
  // Half the size is folded into the sine and cosine, so the axes below reach from the centre to
  // the edges. At 90 degrees c is about 0 and s is size / 2, which makes right point along the
  // camera's up.
  const float c = std::cos(radians) * size * 0.5f, s = std::sin(radians) * size * 0.5f;
  // The quad's own axes: the camera's, turned about the view axis.
  const engine::Vector3 right = cameraRight * c + cameraUp * s;
  const engine::Vector3 up = cameraUp * c - cameraRight * s;
  const engine::Vector3 normal = engine::Vector3::Cross(cameraRight, cameraUp);
  const render::Color32 c32 = ToColor32(color);
  const auto base = static_cast<std::uint32_t>(vertices.size());
  const engine::Vector3 corners[4] = {center - right - up, center - right + up, center + right + up, center + right - up};
  const float uv[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (int i = 0; i < 4; ++i) {
    vertices.push_back({{corners[i].x, corners[i].y, corners[i].z}, {normal.x, normal.y, normal.z}, c32, {uv[i][0], uv[i][1]}});
  }
  // Two triangles over the corners lower left, upper left, upper right and lower right, sharing
  // the diagonal from 0 to 2.
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
  ranges.back().indexCount = static_cast<std::uint32_t>(indices.size()) - ranges.back().firstIndex;
}

}  // namespace platform::gl
