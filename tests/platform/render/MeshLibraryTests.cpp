// The mesh library: its plain shapes, the models a game registers, the fallback for unknown names.

#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshLibrary.h"
#include "tests/platform/render/MeshChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::render::test {
namespace {

// Has and Find report an unknown name plainly, while Get hands out the one fallback mesh. Equal
// pointers on repeated calls show that a shape is kept and shared, not built anew.
TEST(MeshLibrary, OneSharedMeshPerNameAndAFallbackForUnknownNames) {
  MeshLibrary& library = MeshLibrary::Shared();
  EXPECT_EQ(library.Get("Sphere"), library.Get("Sphere"));
  EXPECT_EQ(library.Get("Cylinder8"), library.Find("Cylinder8"));
  EXPECT_NE(library.Get("Cylinder8"), library.Get("Cylinder6"));
  EXPECT_EQ(library.Get("Cylinder"), library.Get("Cylinder"));

  // Names must match exactly, including case. A numbered shape takes a plain number within limits:
  // Cylinder6 and Cylinder8 exist, but 2 and 65 sides are refused, as are a leading zero, a sign,
  // a space or a letter.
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
}

TEST(MeshLibrary, AGameRegistersItsModelsByNameAndTheFirstOfANameStays) {
  MeshLibrary& library = MeshLibrary::Shared();
  int built = 0;
  // Counts its own calls, which is how the test sees when the library builds. It holds a reference
  // to a local, so it must not run after this test returns; the Get below makes the one call, and
  // the library keeps the mesh.
  auto slab = [&built] {
    ++built;
    MeshBuilder b;
    b.Box({0, 0, 0}, {2, 0.2f, 1});
    return b.Build("whatever the builder calls it");
  };
  ASSERT_TRUE(library.Register("TestSlab", slab));
  // Has answers for a registered model without building it, as the count of 0 on the next line
  // confirms.
  EXPECT_TRUE(library.Has("TestSlab"));
  EXPECT_EQ(built, 0) << "built on first use, not when registered";
  const auto mesh = library.Get("TestSlab");
  EXPECT_EQ(mesh->name, "TestSlab") << "named as registered";
  EXPECT_EQ(library.Get("TestSlab"), mesh);
  EXPECT_EQ(built, 1) << "built once";
  const std::vector<std::string> names = library.Names();
  EXPECT_EQ(names.front(), MeshLibrary::kFallbackName) << "the shapes come first";
  // Models follow the shapes, and the one registered last stands at the end.
  EXPECT_EQ(names.back(), "TestSlab");

  const struct { const char* name; const char* why; } refused[] = {
      {"TestSlab", "taken by a model"}, {"Box", "taken by a shape"}, {"Cylinder7", "a numbered shape"}, {"", "no name"}};
  for (const auto& c : refused) {
    EXPECT_FALSE(library.Register(c.name, [] { return Mesh(); })) << c.why;
  }
  EXPECT_EQ(library.Get("TestSlab"), mesh) << "the first one stays";
  EXPECT_FALSE(library.Register("TestNothing", MeshLibrary::Maker())) << "no builder";
  EXPECT_FALSE(library.Has("TestNothing"));
}

// Shade depends on direction alone: up is brighter than sideways, sideways brighter than down, and
// left equals right.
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
  // Colour is checked per vertex against that vertex's own normal, since corners at the same spot
  // on a top and a side face get different shades.
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    EXPECT_FLOAT_EQ(mesh.colors[i].r, 0.5f * MeshBuilder::FaceShade(mesh.normals[i]));
    EXPECT_FLOAT_EQ(mesh.colors[i].a, 0.4f) << "alpha is not shaded";
  }
}

TEST(MeshBuilder, PlacedPartsKeepTheirFacesOutwardAndSkipSlivers) {
  MeshBuilder b;
  b.SetPlacement({1, 2, 3}, engine::Quaternion::Euler(30, 45, 60), {2, 0.5f, 3});
  b.BevelBox({0, 0, 0}, {1, 1, 1}, 0.2f);
  b.SetPlacement({0, 0, 0}, engine::Quaternion::Identity(), {-1, 1, 1});  // a mirror is taken as its size
  b.Wedge({0, 0, 0}, {1, 1, 2}, 3);
  b.ResetPlacement();
  b.Triangle({0, 0, 0}, {1, 0, 0}, {2, 0, 0});                      // no area: nothing added
  const Mesh mesh = b.Build("Parts");
  // Also shows that the flat triangle was left out: alone it would give 3 unmatched edges, one for
  // each side.
  EXPECT_EQ(OpenEdges(mesh), "");
  // Needed beside the edge check, because a closed mesh turned wholly inside out still has matched
  // edges but a negative volume.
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
    // Listed in the order the box adds its quads: right, left, top, bottom, front, back, with a
    // sliced face repeated once per slice.
    std::vector<engine::Vector3> normals;  // expected face normals, one per quad
  };
  const Case cases[] = {
      {kBoxAll, 1, {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, -1}, {0, 0, 1}}},
      {kBoxTop, 2, {{0, 1, 0}, {0, 1, 0}}},
      {kBoxRight | kBoxFront, 3, {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, -1}}},
      {kBoxAll & ~kBoxBottom, 1, {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}}},
      {0, 4, {}},
  };
  const engine::Vector3 center{1, 2, 3};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.faces);
    MeshBuilder b;
    b.Box(center, {2, 1, 4}, c.slices, c.faces);
    const Mesh mesh = b.Build("Box");
    // In the third case the right face is cut into 3 and the front stays whole, so 4 quads give 16
    // vertices and 24 indices.
    ASSERT_EQ(mesh.vertices.size(), c.normals.size() * 4) << "four corners per face";
    ASSERT_EQ(mesh.indices.size(), c.normals.size() * 6);
    for (size_t q = 0; q < c.normals.size(); ++q) {
      for (int k = 0; k < 4; ++k) EXPECT_EQ(mesh.normals[q * 4 + k], c.normals[q]) << "quad " << q;
      // Corners 0 and 2 of a quad lie opposite each other, so their average is its middle. Seen
      // from the box's centre, that middle must lie on the side the normal points to.
      const engine::Vector3 middle = (mesh.vertices[q * 4] + mesh.vertices[q * 4 + 2]) * 0.5f;
      EXPECT_GT(engine::Vector3::Dot(middle - center, c.normals[q]), 0) << "quad " << q << " faces inwards";
      // Stored normals can be right while the winding is wrong, so the normal is worked out again
      // from the indices of both triangles.
      EXPECT_EQ(FaceNormal(mesh, q * 6), c.normals[q]) << "winding of quad " << q;
      EXPECT_EQ(FaceNormal(mesh, q * 6 + 3), c.normals[q]);
    }
    // Just the full box is closed; leaving out a face leaves open edges.
    if (c.faces == kBoxAll) {
      EXPECT_EQ(OpenEdges(mesh), "");
    }
  }
}

}  // namespace
}  // namespace platform::render::test
