#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace engine {
namespace {

// Positions rounded to a tenth of a millimetre, so that coincident corners of different triangles meet.
using Key = std::tuple<long, long, long>;
Key Quantise(Vector3 v) {
  return {std::lround(v.x * 1e4f), std::lround(v.y * 1e4f), std::lround(v.z * 1e4f)};
}

Vector3 FaceNormal(const Mesh& m, size_t t) {
  const Vector3 a = m.vertices[m.indices[t]], b = m.vertices[m.indices[t + 1]], c = m.vertices[m.indices[t + 2]];
  return Vector3::Cross(b - a, c - a).Normalized();
}

// Every edge met once in each direction: a closed surface whose faces all wind the same way.
std::string OpenEdges(const Mesh& m) {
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

float SignedVolume(const Mesh& m) {
  double v = 0;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const Vector3 a = m.vertices[m.indices[t]], b = m.vertices[m.indices[t + 1]], c = m.vertices[m.indices[t + 2]];
    v += Vector3::Dot(a, Vector3::Cross(b, c)) / 6.0;
  }
  return static_cast<float>(v);
}

std::vector<std::string> EveryName() {
  std::vector<std::string> names = MeshLibrary::Names();
  names.insert(names.end(), {"Cylinder3", "Cylinder6", "Cone5", "Cone64"});
  return names;
}

bool IsOpenSurface(const std::string& name) { return name == "Disc" || name == "Dome"; }
// Track models leave out the faces nothing can see from the road (undersides, tile ends, the inner
// faces of parts set into others); a coin's emblems are discs on its faces.
bool IsTrimmed(const std::string& name) {
  return name == "Road" || name == "Rail" || name == "Wall" || name.starts_with("Train") || name == "Coin";
}

TEST(MeshLibrary, EveryMeshIsValidFlatShadedAndBounded) {
  for (const std::string& name : EveryName()) {
    SCOPED_TRACE(name);
    const auto mesh = MeshLibrary::Shared().Find(name);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name, name);
    EXPECT_TRUE(mesh->IsValid());
    ASSERT_GT(mesh->TriangleCount(), 0u);
    ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
    Vector3 min, max;
    mesh->GetBounds(min, max);
    for (float v : {min.x, min.y, min.z, max.x, max.y, max.z}) EXPECT_TRUE(std::isfinite(v));
    EXPECT_LT(min.x, max.x);
    EXPECT_LT(min.z, max.z);
    // Flat: each corner carries the normal of every triangle that uses it, so corners are shared
    // only within one flat face (a quad, a cap), and none is left unused.
    size_t bent = 0;
    std::vector<int> uses(mesh->vertices.size(), 0);
    for (size_t t = 0; t < mesh->indices.size(); t += 3) {
      const Vector3 face = FaceNormal(*mesh, t);
      for (int k = 0; k < 3; ++k) {
        const std::uint32_t i = mesh->indices[t + k];
        ++uses[i];
        if (Vector3::Dot(mesh->normals[i], face) < 0.999f) ++bent;
      }
    }
    EXPECT_EQ(bent, 0u) << "corners whose normal is not their face's";
    EXPECT_TRUE(std::all_of(uses.begin(), uses.end(), [](int n) { return n >= 1; }));
  }
}

TEST(MeshLibrary, SolidMeshesAreClosedAndFaceOutwards) {
  for (const std::string& name : EveryName()) {
    if (IsOpenSurface(name) || IsTrimmed(name)) continue;
    SCOPED_TRACE(name);
    const auto mesh = MeshLibrary::Shared().Find(name);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(OpenEdges(*mesh), "");
    EXPECT_GT(SignedVolume(*mesh), 0) << "faces wound inwards";
  }
}

TEST(MeshLibrary, TheShadowDiscFadesToItsRimAndTheSkyIsSeenFromInside) {
  const auto disc = MeshLibrary::Shared().Get("Disc");
  ASSERT_EQ(disc->colors.size(), disc->vertices.size());
  float middle = 0, rim = 1;
  for (size_t i = 0; i < disc->vertices.size(); ++i) {
    const float r = disc->vertices[i].Magnitude();
    if (r < 1e-4f) middle = std::max(middle, disc->colors[i].a);
    else rim = std::min(rim, 1.0f - disc->colors[i].a);
    EXPECT_GT(disc->normals[i].y, 0.99f) << "the disc faces up";
  }
  EXPECT_GT(middle, 0.3f);
  EXPECT_FLOAT_EQ(rim, 1.0f) << "the rim is fully transparent";

  const auto dome = MeshLibrary::Shared().Get("Dome");
  ASSERT_EQ(dome->colors.size(), dome->vertices.size());
  Color top{}, low{};
  float topY = -1, lowY = 2;
  for (size_t t = 0; t < dome->indices.size(); t += 3) {
    const Vector3 centre = (dome->vertices[dome->indices[t]] + dome->vertices[dome->indices[t + 1]] +
                            dome->vertices[dome->indices[t + 2]]) / 3.0f;
    EXPECT_LT(Vector3::Dot(FaceNormal(*dome, t), centre), 0) << "triangle " << t / 3 << " faces outwards";
  }
  for (size_t i = 0; i < dome->vertices.size(); ++i) {
    if (dome->vertices[i].y > topY) { topY = dome->vertices[i].y; top = dome->colors[i]; }
    if (dome->vertices[i].y < lowY) { lowY = dome->vertices[i].y; low = dome->colors[i]; }
  }
  EXPECT_LT(lowY, 0) << "the dome reaches below the horizon, so the bent world never shows its edge";
  EXPECT_GT(low.r - top.r, 0.2f) << "pale at the horizon, deep blue above";
  // The band a runner's camera looks at is one colour, so turning the sky moves no pixel there.
  for (size_t i = 0; i < dome->vertices.size(); ++i) {
    if (dome->vertices[i].y <= std::sin(30.0f * 3.14159265f / 180.0f) + 1e-4f) {
      EXPECT_EQ(dome->colors[i], low);
    }
  }
}

TEST(MeshLibrary, LongModelsAreSlicedSoTheWorldBendCanCurveThem) {
  // Trains are stretched to 10-30 m and the ramp to 11 m: no triangle may span a long stretch of road.
  for (const char* name : {"Train", "Train2", "Train3", "RampSlope", "Road", "Rail", "BonusRoad"}) {
    SCOPED_TRACE(name);
    const auto mesh = MeshLibrary::Shared().Get(name);
    float longest = 0;
    for (size_t t = 0; t < mesh->indices.size(); t += 3) {
      float lo = 1e9f, hi = -1e9f;
      for (int k = 0; k < 3; ++k) {
        lo = std::min(lo, mesh->vertices[mesh->indices[t + k]].z);
        hi = std::max(hi, mesh->vertices[mesh->indices[t + k]].z);
      }
      longest = std::max(longest, hi - lo);
    }
    EXPECT_LE(longest, 0.5f + 1e-4f);
    if (std::string(name).rfind("Train", 0) == 0 || std::string(name) == "RampSlope") {
      EXPECT_LE(longest, 0.17f);
    }
  }
}

TEST(MeshLibrary, OneSharedMeshPerNameAndAFallbackForUnknownNames) {
  MeshLibrary& library = MeshLibrary::Shared();
  EXPECT_EQ(library.Get("Coin"), library.Get("Coin"));
  EXPECT_EQ(library.Get("Cylinder8"), library.Find("Cylinder8"));
  EXPECT_NE(library.Get("Cylinder8"), library.Get("Cylinder6"));
  EXPECT_EQ(library.Get("Cylinder"), library.Get("Cylinder"));

  const struct { const char* name; } unknown[] = {{"Teapot"}, {""}, {"coin"}, {"Cylinder2"}, {"Cylinder65"},
                                                  {"Cylinder08"}, {"Cylinderx"}, {"Cone-4"}, {"Cylinder 6"}};
  for (const auto& c : unknown) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(library.Has(c.name));
    EXPECT_EQ(library.Find(c.name), nullptr);
    const auto fallback = library.Get(c.name);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback, library.Fallback());
    EXPECT_EQ(fallback->name, MeshLibrary::kFallbackName);
  }
  EXPECT_TRUE(library.Has("Cone5"));
  EXPECT_TRUE(library.Has("HeroTorso"));
}

TEST(MeshBuilder, BakedFaceShadingLightsBothSidesOfTheRoadAlike) {
  EXPECT_FLOAT_EQ(MeshBuilder::FaceShade({1, 0, 0}), MeshBuilder::FaceShade({-1, 0, 0}));
  EXPECT_GT(MeshBuilder::FaceShade({0, 1, 0}), MeshBuilder::FaceShade({1, 0, 0}));
  EXPECT_GT(MeshBuilder::FaceShade({1, 0, 0}), MeshBuilder::FaceShade({0, -1, 0}));
  EXPECT_FLOAT_EQ(MeshBuilder::FaceShade({0, 0, 0}), 1) << "no direction: left as it is";
  MeshBuilder b;
  b.SetColor({0.5f, 0.5f, 0.5f, 0.4f});
  b.SetFaceShading(true);
  b.Box({0, 0, 0}, {1, 1, 1});
  const Mesh mesh = b.Build("Shaded");
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    EXPECT_FLOAT_EQ(mesh.colors[i].r, 0.5f * MeshBuilder::FaceShade(mesh.normals[i]));
    EXPECT_FLOAT_EQ(mesh.colors[i].a, 0.4f) << "alpha is not shaded";
  }
}

TEST(MeshBuilder, PlacedPartsKeepTheirFacesOutwardAndSkipSlivers) {
  MeshBuilder b;
  b.SetPlacement({1, 2, 3}, Quaternion::Euler(30, 45, 60), {2, 0.5f, 3});
  b.BevelBox({0, 0, 0}, {1, 1, 1}, 0.2f);
  b.SetPlacement({0, 0, 0}, Quaternion::Identity(), {-1, 1, 1});  // a mirror is taken as its size
  b.Wedge({0, 0, 0}, {1, 1, 2}, 3);
  b.ResetPlacement();
  b.Triangle({0, 0, 0}, {1, 0, 0}, {2, 0, 0});                      // no area: nothing added
  const Mesh mesh = b.Build("Parts");
  EXPECT_EQ(OpenEdges(mesh), "");
  EXPECT_GT(SignedVolume(mesh), 0);
  EXPECT_EQ(mesh.name, "Parts");
  EXPECT_EQ(b.TriangleCount(), 0u) << "the builder starts anew";
}

// A box keeps only the faces asked for, each facing outwards, a flat face's two triangles sharing
// its corners; a sliced one cuts its four long faces along z.
TEST(MeshBuilder, BoxesKeepTheFacesAskedForFacingOutwards) {
  struct Case {
    BoxFaces faces;
    int slices;
    std::vector<Vector3> normals;  // expected face normals, one per quad
  };
  const Case cases[] = {
      {kBoxAll, 1, {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, -1}, {0, 0, 1}}},
      {kBoxTop, 2, {{0, 1, 0}, {0, 1, 0}}},
      {kBoxRight | kBoxFront, 3, {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, -1}}},
      {kBoxAll & ~kBoxBottom, 1, {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}}},
      {0, 4, {}},
  };
  const Vector3 center{1, 2, 3};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.faces);
    MeshBuilder b;
    b.Box(center, {2, 1, 4}, c.slices, c.faces);
    const Mesh mesh = b.Build("Box");
    ASSERT_EQ(mesh.vertices.size(), c.normals.size() * 4) << "four corners per face";
    ASSERT_EQ(mesh.indices.size(), c.normals.size() * 6);
    for (size_t q = 0; q < c.normals.size(); ++q) {
      for (int k = 0; k < 4; ++k) EXPECT_EQ(mesh.normals[q * 4 + k], c.normals[q]) << "quad " << q;
      const Vector3 middle = (mesh.vertices[q * 4] + mesh.vertices[q * 4 + 2]) * 0.5f;
      EXPECT_GT(Vector3::Dot(middle - center, c.normals[q]), 0) << "quad " << q << " faces inwards";
      EXPECT_EQ(FaceNormal(mesh, q * 6), c.normals[q]) << "winding of quad " << q;
      EXPECT_EQ(FaceNormal(mesh, q * 6 + 3), c.normals[q]);
    }
    if (c.faces == kBoxAll) {
      EXPECT_EQ(OpenEdges(mesh), "");
    }
  }
}

}  // namespace
}  // namespace engine
