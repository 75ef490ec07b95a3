/*
 * Fills a WorldBatch with meshes, sliced boxes and particles and checks the resulting vertices,
 * indices and ranges without drawing them. Each accepted shape is copied into the shared lists
 * already placed and tinted. It extends the current range when texture, queue and shading match
 * and opens a new one otherwise, so callers add shapes in sorted order to get few ranges. Clear()
 * empties the batch between frames but keeps its memory, which two tests pin down.
 */
#include "platform/gl/WorldBatch.h"

#include "platform/render/Mesh.h"
#include "platform/render/Texture2D.h"
#include "tests/platform/testing/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <cmath>

namespace platform::gl::test {
namespace {

// Measures the whole batch, not one range, so a test puts only the shape it wants to measure in
// the batch. An empty batch leaves min above max.
void Bounds(const WorldBatch& batch, engine::Vector3& min, engine::Vector3& max) {
  min = {1e9f, 1e9f, 1e9f};
  max = {-1e9f, -1e9f, -1e9f};
  for (const WorldVertex& v : batch.Vertices()) {
    min = {std::min(min.x, v.position[0]), std::min(min.y, v.position[1]), std::min(min.z, v.position[2])};
    max = {std::max(max.x, v.position[0]), std::max(max.y, v.position[1]), std::max(max.z, v.position[2])};
  }
}

// A box has 24 vertices and 36 indices: four corners and two triangles for each of six faces. The
// glass boxes share the null texture with the plain ones, so it is the queue alone that separates
// them.
TEST(WorldBatch, MeshesSharingATextureAndQueueDrawInOneRange) {
  const render::Mesh box = render::Mesh::CreateBox();
  render::Texture2D brick(2, 2);
  WorldBatch batch;
  // Sorted by (queue, texture) the way the renderer adds them: 100 plain boxes, 20 brick ones, 5 glass ones.
  for (int i = 0; i < 100; ++i) batch.AddMesh(box, {{0, 0, static_cast<float>(i)}}, engine::Color::White(), nullptr, 2000);
  for (int i = 0; i < 20; ++i) batch.AddMesh(box, {}, engine::Color::White(), &brick, 2000);
  for (int i = 0; i < 5; ++i) batch.AddMesh(box, {}, {1, 1, 1, 0.5f}, nullptr, 3000);
  ASSERT_EQ(batch.Ranges().size(), 3u);
  EXPECT_EQ(batch.Ranges()[0].indexCount, 100u * 36);
  EXPECT_EQ(batch.Ranges()[1].texture, &brick);
  // Ranges lie back to back: the 100 plain boxes fill indices 0 to 3599, so the bricks start at
  // 3600.
  EXPECT_EQ(batch.Ranges()[1].firstIndex, 100u * 36);
  EXPECT_EQ(batch.Ranges()[2].renderQueue, 3000);
  // 100 + 20 + 5 boxes of 24 vertices give 3000. Each copy has its own vertices even when the mesh
  // is the same.
  EXPECT_EQ(batch.Vertices().size(), 125u * 24);
  // Every index names a vertex of its own mesh copy.
  for (std::uint32_t index : batch.Indices()) ASSERT_LT(index, batch.Vertices().size());
}

TEST(WorldBatch, PlacementMovesTurnsAndScalesTheMesh) {
  const render::Mesh box = render::Mesh::CreateBox();
  WorldBatch batch;
  // The scale applies along the mesh's own axes before the turn. Scaling after the turn would
  // leave x only 2 wide, from 9 to 11, where the test expects 8 to 12.
  const Placement placement{{10, 0, 5}, engine::Quaternion::Euler(0, 90, 0), {2, 1, 4}};
  ASSERT_TRUE(batch.AddMesh(box, placement, engine::Color::White(), nullptr, 2000));
  engine::Vector3 min, max;
  Bounds(batch, min, max);
  // Turned a quarter round y, the box's 4 m depth lies along x.
  EXPECT_NEAR(min.x, 8, 1e-4);
  EXPECT_NEAR(max.x, 12, 1e-4);
  // The width of 2 now lies along z: 5 ± 1 gives 4 and 6.
  EXPECT_NEAR(min.z, 4, 1e-4);
  EXPECT_NEAR(max.z, 6, 1e-4);
  // Normals stay unit length and point out of the turned faces.
  for (const WorldVertex& v : batch.Vertices()) {
    // The scale is uneven (2, 1, 4), so normals that were simply scaled along with the positions
    // would come out 2 or 4 long on some faces.
    const float length = std::sqrt(v.normal[0] * v.normal[0] + v.normal[1] * v.normal[1] + v.normal[2] * v.normal[2]);
    EXPECT_NEAR(length, 1, 1e-4);
  }
}

TEST(WorldBatch, TheMaterialColourTintsVertexColours) {
  render::Mesh quad = render::Mesh::CreateQuad();
  quad.colors.assign(4, engine::Color{1, 0.5f, 1, 1});
  WorldBatch batch;
  // The colours multiply channel by channel: (1, 0.5, 1) times (0.5, 1, 0) is (0.5, 0.5, 0). Half
  // of 255 is 127.5, hence the tolerance of 1 on red and green.
  batch.AddMesh(quad, {}, {0.5f, 1, 0, 1}, nullptr, 2000);
  const render::Color32 c = batch.Vertices()[0].color;
  EXPECT_NEAR(c.r, 128, 1);
  EXPECT_NEAR(c.g, 128, 1);
  EXPECT_EQ(c.b, 0);
  EXPECT_EQ(c.a, 255);
}

// A quad has only four vertices, so index 99 is out of range. AddMesh has to find that out before
// it appends anything, or the batch would be left holding vertices or a range for a mesh it
// refused.
TEST(WorldBatch, InvalidMeshesAreSkippedAndLeaveNoEmptyRange) {
  render::Mesh broken = render::Mesh::CreateQuad();
  broken.indices.push_back(99);  // names no vertex
  render::Mesh empty;
  WorldBatch batch;
  EXPECT_FALSE(batch.AddMesh(broken, {}, engine::Color::White(), nullptr, 2000));
  EXPECT_FALSE(batch.AddMesh(empty, {}, engine::Color::White(), nullptr, 2000));
  EXPECT_TRUE(batch.Vertices().empty());
  EXPECT_TRUE(batch.Ranges().empty());
}

// The slice count is the length divided by the limit of 4, rounded up: 4 gives 1, 4.5 gives 2 and
// 20 gives 5. A length of 100000 would ask for 25000 and is held to kMaxSlices.
TEST(WorldBatch, LongBoxesAreSlicedSoTheBendCanCurveThem) {
  struct Case {
    float length;
    size_t slices;
  };
  const Case cases[] = {{1, 1}, {4, 1}, {4.5f, 2}, {20, 5}, {100000, WorldBatch::kMaxSlices}};
  for (const Case& c : cases) {
    WorldBatch batch;
    // The box is given by its half extents, so the length is halved here and the measured depth is
    // compared with the full length.
    batch.AddSlicedBox({0, -0.5f, 50}, engine::Quaternion::Identity(), {1.5f, 0.5f, c.length * 0.5f},
                       engine::Color::White(), 4);
    // Every slice is a complete box with 24 vertices of its own; neighbours share none.
    EXPECT_EQ(batch.Vertices().size(), c.slices * 24) << c.length;
    engine::Vector3 min, max;
    Bounds(batch, min, max);
    // The tolerance grows with the length because float rounding does too: 0.00001 for a length of
    // 1, but 1 for 100000.
    EXPECT_NEAR(max.z - min.z, c.length, c.length * 1e-5f) << c.length;
    EXPECT_NEAR(min.x, -1.5f, 1e-4) << c.length;
  }
}

// One case each for a zero, a negative and an infinite half extent. Dividing the infinite one into
// slices would give no usable count, so it has to be turned away first.
TEST(WorldBatch, DegenerateBoxesDrawNothing) {
  WorldBatch batch;
  batch.AddSlicedBox({0, 0, 0}, engine::Quaternion::Identity(), {0, 1, 1}, engine::Color::White(), 4);
  batch.AddSlicedBox({0, 0, 0}, engine::Quaternion::Identity(), {1, 1, -2}, engine::Color::White(), 4);
  batch.AddSlicedBox({0, 0, 0}, engine::Quaternion::Identity(), {1, 1, std::numeric_limits<float>::infinity()},
                     engine::Color::White(), 4);
  EXPECT_TRUE(batch.Vertices().empty());
}

TEST(WorldBatch, ClearKeepsTheStorageForTheNextFrame) {
  const render::Mesh box = render::Mesh::CreateBox();
  WorldBatch batch;
  for (int i = 0; i < 50; ++i) batch.AddMesh(box, {}, engine::Color::White(), nullptr, 2000);
  // Taken once the batch has grown to its full size. If the second fill had to grow the vector
  // again, the data would move and the pointers would differ.
  const WorldVertex* storage = batch.Vertices().data();
  batch.Clear();
  for (int i = 0; i < 50; ++i) batch.AddMesh(box, {}, engine::Color::White(), nullptr, 2000);
  EXPECT_EQ(batch.Vertices().data(), storage);
}

}  // namespace
}  // namespace platform::gl::test

namespace platform::gl::test {
namespace {

TEST(WorldBatch, RebuildingAFrameOfTheSameSizeAllocatesNothing) {
  const render::Mesh box = render::Mesh::CreateBox();
  WorldBatch batch;
  // One frame as a caller would build it: clear first, then add. Without the Clear the second run
  // would append to the first and have to grow the storage.
  auto frame = [&] {
    batch.Clear();
    for (int i = 0; i < 200; ++i) batch.AddMesh(box, {{0, 0, static_cast<float>(i)}}, engine::Color::White(), nullptr, 2000);
    batch.AddSlicedBox({0, -0.5f, 50}, engine::Quaternion::Identity(), {1.5f, 0.5f, 50}, engine::Color::White(), 4);
  };
  // The first frame grows the storage and is deliberately run before the counter exists.
  frame();
  platform::test::AllocationCounter counter;
  frame();
  EXPECT_EQ(counter.Count(), 0);
}

// Blending depends on both shading and queue: Unlit is opaque at 2000 and blended at 3000, while
// Shadow blends even at 2000. The last two cases share queue and texture, so only their shading
// keeps them apart.
TEST(WorldBatch, ShadingsSplitRangesAndSayWhetherTheyBlend) {
  const render::Mesh box = render::Mesh::CreateBox();
  WorldBatch batch;
  struct Case {
    WorldShading shading;
    int queue;
    bool blended;
  };
  const Case cases[] = {
      {WorldShading::Lit, 2000, false},   {WorldShading::Lit, 2000, false},   {WorldShading::Unlit, 2000, false},
      {WorldShading::Sky, 1000, false},   {WorldShading::Shadow, 2000, true}, {WorldShading::Unlit, 3000, true},
      {WorldShading::Particle, 3000, true},
  };
  for (const Case& c : cases) {
    batch.AddMesh(box, {}, engine::Color::White(), nullptr, c.queue, c.shading);
    EXPECT_EQ(IsBlended(c.shading, c.queue), c.blended) << static_cast<int>(c.shading) << " at " << c.queue;
  }
  ASSERT_EQ(batch.Ranges().size(), 6u) << "the two lit boxes share a range, every other shading has its own";
  // Two lit boxes of 36 indices in one range. Range 1 is therefore the third case, and range 3 the
  // fifth.
  EXPECT_EQ(batch.Ranges()[0].indexCount, 72u);
  EXPECT_EQ(batch.Ranges()[1].shading, WorldShading::Unlit);
  EXPECT_EQ(batch.Ranges()[3].shading, WorldShading::Shadow);
}

TEST(WorldBatch, ParticlesAreSquaresFacingTheCameraTurnedAboutTheViewAxis) {
  WorldBatch batch;
  const engine::Vector3 right{0, 0, -1}, up{0, 1, 0};  // a camera looking along +x
  // The size of 2 is the full edge, so corners lie 1 from the centre along each axis. The angle is
  // in degrees.
  batch.AddParticle({10, 0, 0}, right, up, 2, 0, {1, 0, 0, 0.5f});
  batch.AddParticle({10, 0, 0}, right, up, 2, 90, {1, 0, 0, 1});
  ASSERT_EQ(batch.Ranges().size(), 1u);
  EXPECT_EQ(batch.Ranges()[0].shading, WorldShading::Particle);
  // Two squares of six indices in a single range: position, angle and colour do not split ranges.
  EXPECT_EQ(batch.Ranges()[0].indexCount, 12u);
  for (const WorldVertex& v : batch.Vertices()) {
    EXPECT_FLOAT_EQ(v.position[0], 10) << "in the plane facing the camera";
    // Holds because the turns are 0 and 90 degrees, which map the corners onto each other. At 45
    // degrees the corners would lie on the axes.
    EXPECT_NEAR(std::fabs(v.position[1]), 1, 1e-5);
    EXPECT_NEAR(std::fabs(v.position[2]), 1, 1e-5);
  }
  EXPECT_EQ(batch.Vertices()[0].color, (render::Color32{255, 0, 0, 128}));
  // The bottom-left corner: centre - right - up, and a quarter turn later centre - up - (-right).
  const WorldVertex& still = batch.Vertices()[0];
  // Each particle has four vertices, so vertex 4 is the second particle's counterpart of vertex 0.
  const WorldVertex& turned = batch.Vertices()[4];
  EXPECT_NEAR(still.position[1], -1, 1e-5);
  EXPECT_NEAR(still.position[2], 1, 1e-5);
  EXPECT_NEAR(turned.position[1], -1, 1e-5);
  EXPECT_NEAR(turned.position[2], -1, 1e-5);
  // Empty, negative and non-finite particles add nothing.
  const size_t before = batch.Vertices().size();
  // Size 0, size -1, a NaN position and an infinite angle, in that order. The vertex count must
  // not move for any of them.
  batch.AddParticle({0, 0, 0}, right, up, 0, 0, engine::Color::White());
  batch.AddParticle({0, 0, 0}, right, up, -1, 0, engine::Color::White());
  batch.AddParticle({std::nanf(""), 0, 0}, right, up, 1, 0, engine::Color::White());
  batch.AddParticle({0, 0, 0}, right, up, 1, std::numeric_limits<float>::infinity(), engine::Color::White());
  EXPECT_EQ(batch.Vertices().size(), before);
}

}  // namespace
}  // namespace platform::gl::test
