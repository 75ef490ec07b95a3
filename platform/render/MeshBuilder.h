#pragma once
// Builds flat-shaded low-poly meshes from primitives: every triangle (or flat quad) gets its own
// corners and the normal of its own face, computed from the placed positions, so that any placement (rotation,
// uneven scale) keeps the normals right and the look faceted. Closed primitives wind outwards; parts
// may overlap, each stays closed on its own. Long boxes can be cut into slices along z so that the
// world bend can curve them.
//
//   MeshBuilder b;
//   b.SetColor({0.9f, 0.2f, 0.2f});
//   b.Box({0, 0.5f, 0}, {1, 1, 4}, 4);      // a red box, four slices along z
//   Mesh mesh = b.Build("Crate");

#include "platform/engine/Color.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/render/Mesh.h"

#include <string>

namespace platform::render {

// The faces of a box, to leave out those nothing can see (an underside on the ground, ends that meet
// the next tile, the inner faces of a part set into another): fewer vertices for every frame to shade.
using BoxFaces = unsigned;
constexpr BoxFaces kBoxRight = 1, kBoxLeft = 2, kBoxTop = 4, kBoxBottom = 8;  // +x, -x, +y, -y
constexpr BoxFaces kBoxFront = 16, kBoxBack = 32;                              // -z (towards the camera), +z
constexpr BoxFaces kBoxSides = kBoxRight | kBoxLeft, kBoxEnds = kBoxFront | kBoxBack;
constexpr BoxFaces kBoxAll = kBoxSides | kBoxTop | kBoxBottom | kBoxEnds;

class MeshBuilder {
 public:
  void SetColor(engine::Color c) { color = c; }                                  // of what is added next
  // Bakes a fixed light into the colours of what is added next, by the way each face looks: tops
  // brightest, the two sides alike, undersides darkest. For models drawn unlit, which then keep their
  // facets and look the same on either side of the road.
  void SetFaceShading(bool on) { faceShading = on; }
  static float FaceShade(engine::Vector3 normal);                                // 0.6 .. 1
  // Where the next parts go: point = offset + rotation * (scale * local). Scales must be positive.
  void SetPlacement(engine::Vector3 offset, engine::Quaternion rotation = engine::Quaternion::Identity(), engine::Vector3 scale = engine::Vector3::One());
  void ResetPlacement() { SetPlacement(engine::Vector3::Zero()); }

  // A triangle and a quad whose corners go round clockwise seen from the side they face.
  void Triangle(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c);
  void TriangleColors(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Color ca, engine::Color cb, engine::Color cc);
  void Quad(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 d);

  void Box(engine::Vector3 center, engine::Vector3 size, int slicesZ = 1, BoxFaces faces = kBoxAll);
  void BevelBox(engine::Vector3 center, engine::Vector3 size, float bevel);             // edges and corners cut at 45 degrees
  void Cylinder(engine::Vector3 bottomCenter, float radius, float height, int sides);   // upright (y)
  void Cone(engine::Vector3 bottomCenter, float radius, float height, int sides);
  void Frustum(engine::Vector3 bottomCenter, float bottomRadius, float topRadius, float height, int sides);
  void Sphere(engine::Vector3 center, float radius, int rings, int sides);
  // A ramp on the xz footprint `size`: flat bottom, rising from height 0 at -z to size.y at +z.
  void Wedge(engine::Vector3 center, engine::Vector3 size, int slicesZ = 1);
  // Open surfaces: a disc facing up whose colour goes from `middle` to `edge`, and a dome seen from
  // inside, reaching a little below the horizon, `horizon` coloured up to `bandDegrees` above it and
  // shading to `zenith` above that. Within the band the colour is even, so a dome turning about its
  // axis changes no pixel there, facets and all.
  void Disc(engine::Vector3 center, float radius, int sides, engine::Color middle, engine::Color edge);
  void Dome(float radius, int rings, int sides, engine::Color horizon, engine::Color zenith, float bandDegrees = 0);

  size_t TriangleCount() const { return mesh.indices.size() / 3; }
  Mesh Build(const std::string& name);                                 // hands the mesh over and starts anew

 private:
  engine::Vector3 Place(engine::Vector3 local) const;
  // One corner, already placed, with its face's normal; the colour takes the baked face shading.
  void AddCorner(engine::Vector3 placed, engine::Vector3 normal, engine::Color c);
  // A flat regular polygon of one colour about `center` in the xz plane, facing up (or down), as a
  // fan of triangles sharing its corners.
  void Fan(engine::Vector3 center, float radius, int sides, bool down, engine::Color fill);

  Mesh mesh;
  engine::Color color = engine::Color::White();
  bool faceShading = false;
  engine::Vector3 offset = engine::Vector3::Zero();
  engine::Quaternion rotation = engine::Quaternion::Identity();
  engine::Vector3 scale = engine::Vector3::One();
};

}  // namespace platform::render
