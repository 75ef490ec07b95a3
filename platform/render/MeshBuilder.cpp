/*
 * Appends primitives to one growing mesh, which Build hands over. Shapes work out corners in local
 * space and pass them to Triangle, Quad, TriangleColors or Fan; these place the corners, take the
 * normal from the placed positions and write through AddCorner, then add indices counted from the
 * vertex total they noted beforehand. Colour, face shading and placement are state that applies to
 * what is added afterwards, so they must be set before the shape they are meant for. Shapes pass
 * local points down, since placing happens once, at the lowest step.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::render {
namespace {
constexpr float kTau = 2 * std::numbers::pi_v<float>;

// Side 0 points to +z and the angle grows towards +x: with radius 2 and 4 sides, side 0 is (0, y,
// 2) and side 1 is (2, y, 0). `side` may equal `sides`, which comes back round to the start, give
// or take rounding.
engine::Vector3 Ring(float radius, int side, int sides, float y) {
  const float a = kTau * static_cast<float>(side) / static_cast<float>(sides);
  return {radius * std::sin(a), y, radius * std::cos(a)};
}
}  // namespace

void MeshBuilder::SetPlacement(engine::Vector3 at, engine::Quaternion turn, engine::Vector3 size) {
  offset = at;
  rotation = turn;
  scale = {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};  // a mirror would turn faces inside out
}

engine::Vector3 MeshBuilder::Place(engine::Vector3 local) const { return offset + rotation * engine::Vector3::Scale(local, scale); }

// Positions, normals and colours grow together, as Mesh::IsValid demands, and uvs stay empty.
// Shading darkens red, green and blue but leaves alpha alone.
void MeshBuilder::AddCorner(engine::Vector3 placed, engine::Vector3 normal, engine::Color c) {
  const float shade = faceShading ? FaceShade(normal) : 1.0f;
  mesh.vertices.push_back(placed);
  mesh.normals.push_back(normal);
  mesh.colors.push_back({c.r * shade, c.g * shade, c.b * shade, c.a});
}

float MeshBuilder::FaceShade(engine::Vector3 normal) {
  // Up 1, sideways 0.86 (either side), towards the camera behind the runner 0.92, away 0.8, down 0.6.
  const float up = std::max(normal.y, 0.0f), down = std::max(-normal.y, 0.0f);
  const float towards = std::max(-normal.z, 0.0f), away = std::max(normal.z, 0.0f);
  const float side = std::fabs(normal.x);
  // The result is an average weighted by how far the normal leans each way. For (0, 0.6, -0.8) it
  // is (0.6 * 1 + 0.8 * 0.92) / 1.4, about 0.95.
  const float sum = up + down + towards + away + side;
  // Written as a negated test so that NaN is caught along with a zero normal; both give full
  // brightness.
  if (!(sum > 0)) return 1;
  return (up * 1.0f + down * 0.6f + towards * 0.92f + away * 0.8f + side * 0.86f) / sum;
}

void MeshBuilder::TriangleColors(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Color ca, engine::Color cb, engine::Color cc) {
  const engine::Vector3 pa = Place(a), pb = Place(b), pc = Place(c);
  const engine::Vector3 n = engine::Vector3::Cross(pb - pa, pc - pa);
  const float length = n.Magnitude();
  // Leaves before any vertex is added, so a dropped triangle leaves no stray corners. The negated
  // test drops NaN positions too.
  if (!(length > 1e-9f)) return;  // a degenerate sliver adds nothing to see
  const engine::Vector3 normal = n / length;
  // Must be read before AddCorner grows the array, as the new indices count from here.
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  for (const auto& [p, col] : {std::pair{pa, ca}, std::pair{pb, cb}, std::pair{pc, cc}}) AddCorner(p, normal, col);
  mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
}

void MeshBuilder::Triangle(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c) { TriangleColors(a, b, c, color, color, color); }

void MeshBuilder::Quad(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 d) {
  // A flat quad's two triangles share its four corners (one normal, one colour): a third fewer
  // vertices to place and shade. A bent or partly degenerate one is two triangles of its own.
  const engine::Vector3 pa = Place(a), pb = Place(b), pc = Place(c), pd = Place(d);
  const engine::Vector3 n1 = engine::Vector3::Cross(pb - pa, pc - pa), n2 = engine::Vector3::Cross(pc - pa, pd - pa);
  const float l1 = n1.Magnitude(), l2 = n2.Magnitude();
  // The lengths are tested first so that the divisions are sound. A dot product of 0.9999 allows
  // the two halves to differ by about 0.8 degrees.
  if (!(l1 > 1e-9f && l2 > 1e-9f) || engine::Vector3::Dot(n1 / l1, n2 / l2) < 0.9999f) {
    // These take the local corners, not `pa` to `pd`, because Triangle places them again. If one
    // half has no area, TriangleColors drops it and keeps the other.
    Triangle(a, b, c);
    Triangle(a, c, d);
    return;
  }
  const engine::Vector3 normal = n1 / l1;
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  for (const engine::Vector3& p : {pa, pb, pc, pd}) AddCorner(p, normal, color);
  mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void MeshBuilder::Box(engine::Vector3 center, engine::Vector3 size, int slicesZ, BoxFaces faces) {
  const engine::Vector3 h = size * 0.5f;
  const int n = std::clamp(slicesZ, 1, 256);
  const float x0 = center.x - h.x, x1 = center.x + h.x, y0 = center.y - h.y, y1 = center.y + h.y;
  const float zStart = center.z - h.z;
  const float step = size.z / static_cast<float>(n);
  auto has = [faces](BoxFaces face) { return (faces & face) != 0; };
  // Only the four long faces are cut; the two ends are added once after the loop. A full box of 4
  // slices makes 4 * 4 + 2 = 18 quads, or 36 triangles.
  for (int i = 0; i < n; ++i) {
    const float z0 = zStart + step * static_cast<float>(i), z1 = z0 + step;
    if (has(kBoxRight)) Quad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1});
    if (has(kBoxLeft)) Quad({x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0});
    if (has(kBoxTop)) Quad({x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0});
    if (has(kBoxBottom)) Quad({x0, y0, z1}, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1});
  }
  const float zEnd = center.z + h.z;
  if (has(kBoxFront)) Quad({x0, y0, zStart}, {x0, y1, zStart}, {x1, y1, zStart}, {x1, y0, zStart});
  if (has(kBoxBack)) Quad({x1, y0, zEnd}, {x1, y1, zEnd}, {x0, y1, zEnd}, {x0, y0, zEnd});
}

void MeshBuilder::BevelBox(engine::Vector3 center, engine::Vector3 size, float bevel) {
  const float h[3] = {size.x * 0.5f, size.y * 0.5f, size.z * 0.5f};
  // Keeping the bevel under half the shortest side leaves every face some width: a side of 1
  // allows at most 0.49, so the face still reaches 0.01 either side of its middle.
  const float b = std::clamp(bevel, 0.0f, 0.49f * std::min({size.x, size.y, size.z}));
  if (b <= 0) {
    Box(center, size);
    return;
  }
  // The point of face `axis` towards the corner of signs `s`: on the face's plane, pulled in by the
  // bevel along the other two axes. Faces, edge strips and corner triangles all join at such points.
  auto point = [&](int axis, const int (&s)[3]) {
    // For a cube of side 2 with bevel 0.25, axis 0 and signs (1, 1, 1) give (1, 0.75, 0.75) from
    // the centre.
    float p[3];
    for (int k = 0; k < 3; ++k) p[k] = static_cast<float>(s[k]) * (k == axis ? h[k] : h[k] - b);
    return center + engine::Vector3{p[0], p[1], p[2]};
  };
  auto outwards = [&](engine::Vector3 a, engine::Vector3 c, engine::Vector3 d, engine::Vector3 out) {
    // Picks the winding by comparing the normal with `out`, so callers needn't order their
    // corners. Doing this before placement is enough, since a rotation and a positive scale don't
    // flip a triangle.
    if (engine::Vector3::Dot(engine::Vector3::Cross(c - a, d - a), out) >= 0) Triangle(a, c, d);
    else Triangle(a, d, c);
  };
  auto axisVector = [](int axis, int sign) {
    float p[3] = {0, 0, 0};
    p[axis] = static_cast<float>(sign);
    return engine::Vector3{p[0], p[1], p[2]};
  };
  // In all this makes 6 faces and 12 edge strips of two triangles each, plus 8 corner triangles:
  // 44 triangles.
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (int s : {-1, 1}) {
      int c[4][3] = {};
      const int corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
      for (int i = 0; i < 4; ++i) {
        c[i][axis] = s;
        c[i][u] = corners[i][0];
        c[i][v] = corners[i][1];
      }
      const engine::Vector3 out = axisVector(axis, s);
      outwards(point(axis, c[0]), point(axis, c[1]), point(axis, c[2]), out);
      outwards(point(axis, c[0]), point(axis, c[2]), point(axis, c[3]), out);
      // The strips between this face and the faces of the two other axes, each strip once (the
      // lower-numbered face axis drives it); a strip runs along the third axis.
      for (const int other : {v, u}) {
        // Axis 0 makes the strips it shares with axes 2 and 1, axis 1 those with axis 2, and axis
        // 2 none. That is 3 pairs of axes with 4 sign choices each, one strip for each of the 12
        // edges.
        if (other < axis) continue;
        const int along = other == v ? u : v;
        for (int so : {-1, 1}) {
          int e0[3] = {}, e1[3] = {};
          e0[axis] = e1[axis] = s;
          e0[other] = e1[other] = so;
          e0[along] = -1;
          e1[along] = 1;
          // The sum of the two face directions points diagonally out of the edge, which is all
          // `outwards` needs to choose a side.
          const engine::Vector3 stripOut = axisVector(axis, s) + axisVector(other, so);
          const engine::Vector3 a0 = point(axis, e0), a1 = point(axis, e1), o0 = point(other, e0), o1 = point(other, e1);
          outwards(a0, a1, o1, stripOut);
          outwards(a0, o1, o0, stripOut);
        }
      }
    }
  }
  for (int sx : {-1, 1}) {
    for (int sy : {-1, 1}) {
      for (int sz : {-1, 1}) {
        const int s[3] = {sx, sy, sz};
        // Each cut corner joins the three points where the neighbouring faces come closest to it,
        // one per axis.
        outwards(point(0, s), point(1, s), point(2, s),
                 engine::Vector3{static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(sz)});
      }
    }
  }
}

void MeshBuilder::Frustum(engine::Vector3 bottom, float bottomRadius, float topRadius, float height, int sides) {
  // The clamped count goes to Fan as well, so that the caps have the same corners as the sides.
  const int n = std::clamp(sides, 3, 64);
  const engine::Vector3 top = bottom + engine::Vector3{0, height, 0};
  for (int i = 0; i < n; ++i) {
    const engine::Vector3 b0 = bottom + Ring(bottomRadius, i, n, 0), b1 = bottom + Ring(bottomRadius, i + 1, n, 0);
    const engine::Vector3 t0 = bottom + Ring(topRadius, i, n, height), t1 = bottom + Ring(topRadius, i + 1, n, height);
    // Going round by +angle moves from +z towards +x: seen from outside that is right to left.
    if (topRadius > 0) {
      // A bottom radius of 0 works too: b0 and b1 coincide, Quad keeps the one half that has area,
      // and Fan adds no bottom cap.
      Quad(b1, t1, t0, b0);
    } else {
      Triangle(b1, top, b0);
    }
  }
  // The caps are flat fans round their centres, sharing their corners.
  if (topRadius > 0) Fan(top, topRadius, n, false, color);
  Fan(bottom, bottomRadius, n, true, color);
}

void MeshBuilder::Fan(engine::Vector3 center, float radius, int sides, bool down, engine::Color fill) {
  const engine::Vector3 middle = Place(center);
  // The first slice's normal serves the whole fan, since a flat polygon stays flat under any
  // placement. Swapping the cross product's operands for `down` matches the swapped index order
  // below.
  const engine::Vector3 first = Place(center + Ring(radius, 0, sides, 0)), second = Place(center + Ring(radius, 1, sides, 0));
  const engine::Vector3 n = down ? engine::Vector3::Cross(second - middle, first - middle) : engine::Vector3::Cross(first - middle, second - middle);
  const float length = n.Magnitude();
  if (!(length > 1e-9f)) return;  // no area: nothing to see
  const engine::Vector3 normal = n / length;
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  AddCorner(middle, normal, fill);
  for (int i = 0; i < sides; ++i) AddCorner(Place(center + Ring(radius, i, sides, 0)), normal, fill);
  for (int i = 0; i < sides; ++i) {
    const std::uint32_t a = base + 1 + static_cast<std::uint32_t>(i);
    // The remainder closes the ring on the first rim corner instead of adding a duplicate: with 6
    // sides, the last slice joins base + 6 to base + 1.
    const std::uint32_t b = base + 1 + static_cast<std::uint32_t>((i + 1) % sides);
    if (down) {
      mesh.indices.insert(mesh.indices.end(), {base, b, a});
    } else {
      mesh.indices.insert(mesh.indices.end(), {base, a, b});
    }
  }
}

void MeshBuilder::Cylinder(engine::Vector3 bottom, float radius, float height, int sides) {
  Frustum(bottom, radius, radius, height, sides);
}

void MeshBuilder::Cone(engine::Vector3 bottom, float radius, float height, int sides) { Frustum(bottom, radius, 0, height, sides); }

void MeshBuilder::Sphere(engine::Vector3 center, float radius, int rings, int sides) {
  const int nr = std::clamp(rings, 2, 32), ns = std::clamp(sides, 3, 64);
  auto point = [&](int ring, int side) {
    // Rings run from pole to pole: with 2 rings, ring 1 has polar angle pi / 2, so it lies at the
    // centre's height with the full radius.
    const float polar = std::numbers::pi_v<float> * static_cast<float>(ring) / static_cast<float>(nr);
    const float r = radius * std::sin(polar), y = -radius * std::cos(polar);  // ring 0 at the bottom
    return center + Ring(r, side, ns, y);
  };
  for (int ring = 0; ring < nr; ++ring) {
    for (int side = 0; side < ns; ++side) {
      const engine::Vector3 b0 = point(ring, side), b1 = point(ring, side + 1);
      const engine::Vector3 t0 = point(ring + 1, side), t1 = point(ring + 1, side + 1);
      // At either pole a whole ring shrinks to one point, so those rows take a triangle per side
      // instead of a quad. With 4 rings and 8 sides that makes 8 + 16 + 16 + 8 = 48 triangles.
      if (ring == 0) Triangle(b0, t1, t0);
      else if (ring == nr - 1) Triangle(b1, t0, b0);
      else Quad(b1, t1, t0, b0);
    }
  }
}

void MeshBuilder::Wedge(engine::Vector3 center, engine::Vector3 size, int slicesZ) {
  const engine::Vector3 h = size * 0.5f;
  const int n = std::clamp(slicesZ, 1, 256);
  const float x0 = center.x - h.x, x1 = center.x + h.x, y0 = center.y - h.y;
  const float zStart = center.z - h.z, step = size.z / static_cast<float>(n);
  // The slope's height at a given z; it divides by size.z, so the ramp needs some length. Size (2,
  // 1, 4) centred on the origin in 4 slices climbs through -0.5, -0.25, 0, 0.25 and 0.5.
  auto height = [&](float z) { return y0 + size.y * (z - zStart) / size.z; };
  for (int i = 0; i < n; ++i) {
    const float z0 = zStart + step * static_cast<float>(i), z1 = z0 + step;
    const float ya = height(z0), yb = height(z1);
    // The ramp starts at height 0, so the sides of the first slice come to a point and are
    // triangles.
    if (i == 0) {
      Triangle({x1, y0, z0}, {x1, yb, z1}, {x1, y0, z1});
      Triangle({x0, y0, z1}, {x0, yb, z1}, {x0, y0, z0});
    } else {
      Quad({x1, y0, z0}, {x1, ya, z0}, {x1, yb, z1}, {x1, y0, z1});
      Quad({x0, y0, z1}, {x0, yb, z1}, {x0, ya, z0}, {x0, y0, z0});
    }
    Quad({x0, ya, z0}, {x0, yb, z1}, {x1, yb, z1}, {x1, ya, z0});  // the slope
    Quad({x0, y0, z1}, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1});  // bottom
  }
  const float zEnd = center.z + h.z, yTop = y0 + size.y;
  Quad({x1, y0, zEnd}, {x1, yTop, zEnd}, {x0, yTop, zEnd}, {x0, y0, zEnd});  // the high end
}

void MeshBuilder::Disc(engine::Vector3 center, float radius, int sides, engine::Color middle, engine::Color edge) {
  const int n = std::clamp(sides, 3, 64);
  if (middle == edge) {
    Fan(center, radius, n, false, middle);  // one colour: the corners can be shared
    return;
  }
  for (int i = 0; i < n; ++i) {
    // Slices here don't share corners, so 8 sides take 24 vertices where the fan above takes 9.
    TriangleColors(center, center + Ring(radius, i, n, 0), center + Ring(radius, i + 1, n, 0), middle, edge, edge);
  }
}

void MeshBuilder::Dome(float radius, int rings, int sides, engine::Color horizon, engine::Color zenith, float bandDegrees) {
  const int nr = std::clamp(rings, 1, 32), ns = std::clamp(sides, 3, 64);
  const float below = -0.1f, band = std::clamp(bandDegrees, 0.0f, 80.0f) * std::numbers::pi_v<float> / 180.0f;
  const float top = std::numbers::pi_v<float> * 0.5f;
  // Ring 0 a little below the horizon, so that the world bend never shows the sky's lower edge; ring 1
  // at the band's top; the rest spread up to the zenith.
  auto elevationOf = [&](int ring) {
    if (ring == 0) return below;
    // Without a band the rings are spread evenly from the lower edge to the zenith.
    if (band <= 0) return below + (top - below) * static_cast<float>(ring) / static_cast<float>(nr);
    // A single ring goes straight to the zenith; the line below would divide by nr - 1, which is
    // 0.
    if (nr == 1) return top;
    // With 4 rings and a band of 30 degrees, rings 1 to 4 stand at 30, 50, 70 and 90 degrees.
    return band + (top - band) * static_cast<float>(ring - 1) / static_cast<float>(nr - 1);
  };
  auto point = [&](int ring, int side) {
    const float e = elevationOf(ring);
    return Ring(radius * std::cos(e), side, ns, radius * std::sin(e));
  };
  auto shade = [&](int ring) {
    const float e = elevationOf(ring);
    if (e <= band) return horizon;
    const float t = std::clamp((e - band) / (top - band), 0.0f, 1.0f);
    // The square root makes the colour change fastest just above the band: a quarter of the way
    // up, it is already half way to `zenith`.
    return engine::Color::Lerp(horizon, zenith, std::sqrt(t));
  };
  for (int ring = 0; ring < nr; ++ring) {
    const engine::Color c0 = shade(ring), c1 = shade(ring + 1);
    for (int side = 0; side < ns; ++side) {
      const engine::Vector3 b0 = point(ring, side), b1 = point(ring, side + 1);
      const engine::Vector3 t0 = point(ring + 1, side), t1 = point(ring + 1, side + 1);
      // Faces turned inwards: the camera sits inside.
      if (ring == nr - 1) {
        // The last ring has shrunk to the zenith, so t0 and t1 coincide and one triangle closes
        // each side.
        TriangleColors(b0, t0, b1, c0, c1, c0);
      } else {
        TriangleColors(b0, t0, t1, c0, c1, c1);
        TriangleColors(b0, t1, b1, c0, c1, c0);
      }
    }
  }
}

Mesh MeshBuilder::Build(const std::string& name) {
  Mesh done = std::move(mesh);
  // A moved-from mesh has unspecified contents, so a new one is put in its place. Colour, face
  // shading and placement are not reset and carry over to the next mesh.
  mesh = Mesh();
  done.name = name;
  done.MarkChanged();
  return done;
}

}  // namespace platform::render
