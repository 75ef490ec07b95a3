// The game's models in the mesh library (with the plain shapes): valid, flat-shaded, closed where solid.

#include "assets/GameModels.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshLibrary.h"
#include "tests/platform/render/MeshChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace assets::test {
namespace {

using namespace platform::render::test;

std::vector<std::string> EveryName() {
  GameModels::Register();
  std::vector<std::string> names = platform::render::MeshLibrary::Shared().Names();
  names.insert(names.end(), {"Cylinder3", "Cylinder6", "Cone5", "Cone64"});
  return names;
}

bool IsOpenSurface(const std::string& name) { return name == "Disc" || name == "Dome"; }
// Track models leave out the faces nothing can see from the road (undersides, tile ends, the inner
// faces of parts set into others); a coin's emblems are discs on its faces.
bool IsTrimmed(const std::string& name) {
  return name == "Road" || name == "Rail" || name == "Wall" || name.starts_with("Train") || name == "Coin";
}

TEST(GameModels, EveryMeshIsValidFlatShadedAndBounded) {
  for (const std::string& name : EveryName()) {
    SCOPED_TRACE(name);
    const auto mesh = platform::render::MeshLibrary::Shared().Find(name);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name, name);
    EXPECT_TRUE(mesh->IsValid());
    ASSERT_GT(mesh->TriangleCount(), 0u);
    ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
    platform::engine::Vector3 min, max;
    mesh->GetBounds(min, max);
    for (float v : {min.x, min.y, min.z, max.x, max.y, max.z}) EXPECT_TRUE(std::isfinite(v));
    EXPECT_LT(min.x, max.x);
    EXPECT_LT(min.z, max.z);
    // Flat: each corner carries the normal of every triangle that uses it, so corners are shared
    // only within one flat face (a quad, a cap), and none is left unused.
    size_t bent = 0;
    std::vector<int> uses(mesh->vertices.size(), 0);
    for (size_t t = 0; t < mesh->indices.size(); t += 3) {
      const platform::engine::Vector3 face = FaceNormal(*mesh, t);
      for (int k = 0; k < 3; ++k) {
        const std::uint32_t i = mesh->indices[t + k];
        ++uses[i];
        if (platform::engine::Vector3::Dot(mesh->normals[i], face) < 0.999f) ++bent;
      }
    }
    EXPECT_EQ(bent, 0u) << "corners whose normal is not their face's";
    EXPECT_TRUE(std::all_of(uses.begin(), uses.end(), [](int n) { return n >= 1; }));
  }
}

TEST(GameModels, SolidMeshesAreClosedAndFaceOutwards) {
  for (const std::string& name : EveryName()) {
    if (IsOpenSurface(name) || IsTrimmed(name)) continue;
    SCOPED_TRACE(name);
    const auto mesh = platform::render::MeshLibrary::Shared().Find(name);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(OpenEdges(*mesh), "");
    EXPECT_GT(SignedVolume(*mesh), 0) << "faces wound inwards";
  }
}

TEST(GameModels, TheShadowDiscFadesToItsRimAndTheSkyIsSeenFromInside) {
  GameModels::Register();
  const auto disc = platform::render::MeshLibrary::Shared().Get("Disc");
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

  const auto dome = platform::render::MeshLibrary::Shared().Get("Dome");
  ASSERT_EQ(dome->colors.size(), dome->vertices.size());
  platform::engine::Color top{}, low{};
  float topY = -1, lowY = 2;
  for (size_t t = 0; t < dome->indices.size(); t += 3) {
    const platform::engine::Vector3 centre = (dome->vertices[dome->indices[t]] + dome->vertices[dome->indices[t + 1]] +
                            dome->vertices[dome->indices[t + 2]]) / 3.0f;
    EXPECT_LT(platform::engine::Vector3::Dot(FaceNormal(*dome, t), centre), 0) << "triangle " << t / 3 << " faces outwards";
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

TEST(GameModels, LongModelsAreSlicedSoTheWorldBendCanCurveThem) {
  GameModels::Register();
  // Trains are stretched to 10-30 m and the ramp to 11 m: no triangle may span a long stretch of road.
  for (const char* name : {"Train", "Train2", "Train3", "RampSlope", "Road", "Rail", "BonusRoad"}) {
    SCOPED_TRACE(name);
    const auto mesh = platform::render::MeshLibrary::Shared().Get(name);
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

}  // namespace
}  // namespace assets::test
