/*
 * Checks the state that drawing relies on: which renderers, cameras, lights and bends an engine's
 * registry lists, and what the camera, fog, material, mesh and bend calculations return. Tests
 * that need engine systems create a local engine first, add components to its objects, and read
 * the outcome from the registry, the component or the settings. Showing, hiding and disabling must
 * take effect at once, while destruction is checked after a frame. Two tests also count
 * allocations, after a warm-up that lets storage be set up.
 */
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/CurvedWorld.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "tests/platform/testing/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace platform::render::test {
namespace {

// Compares addresses, so a copy with equal settings does not count as listed.
bool Listed(const std::vector<MeshRenderer*>& list, const MeshRenderer* r) {
  return std::find(list.begin(), list.end(), r) != list.end();
}

TEST(RenderRegistry, TracksRenderersAsTheyAreShownHiddenDisabledAndDestroyed) {
  engine::Engine engine;
  auto& registry = engine.GetSystem<RenderRegistry>();
  engine::Object* segment = engine.CreateObject("Segment");
  auto* road = engine.CreateObject("Road", segment)->AddComponent<MeshRenderer>();
  auto* fence = engine.CreateObject("Fence", segment)->AddComponent<MeshRenderer>();
  EXPECT_EQ(registry.Renderers().size(), 2u);

  // Only the parent is switched, yet both children's renderers must leave the list and come back
  // with it.
  segment->SetActive(false);
  EXPECT_TRUE(registry.Renderers().empty());
  segment->SetActive(true);
  fence->SetEnabled(false);
  EXPECT_TRUE(Listed(registry.Renderers(), road));
  EXPECT_FALSE(Listed(registry.Renderers(), fence));

  // Copied while the road is on and the fence off, so the 2 listed are the original road and the
  // copy's road.
  engine::Object* copy = engine.Instantiate(*segment);
  ASSERT_EQ(registry.Renderers().size(), 2u) << "the copy's road is listed, its disabled fence is not";
  // Destroys the Road object, not just its renderer; the frame that follows carries the
  // destruction out before the list is read.
  engine.Destroy(&road->GetObject());
  engine.Frame(1.0 / 60);
  ASSERT_EQ(registry.Renderers().size(), 1u);
  // Confirms that the original went and the copy's road stayed, which the count of 1 alone would
  // not tell.
  EXPECT_TRUE(registry.Renderers()[0]->GetObject().IsChildOf(copy));
}

TEST(RenderRegistry, ShowingAndHidingPooledObjectsAllocatesNothingPerFrame) {
  engine::Engine engine;
  auto& registry = engine.GetSystem<RenderRegistry>();
  std::vector<engine::Object*> pool;
  for (int i = 0; i < 200; ++i) {
    engine::Object* o = engine.CreateObject("Item");
    o->AddComponent<MeshRenderer>();
    pool.push_back(o);
  }
  auto step = [&](int frame) {
    // Hides a third of the pool and moves the pattern by one each frame, so objects are both shown
    // and hidden at every step and the registry is kept busy.
    for (size_t i = 0; i < pool.size(); ++i) pool[i]->SetActive((i + frame) % 3 != 0);
    engine.Frame(1.0 / 60);
  };
  for (int f = 0; f < 5; ++f) step(f);  // lists reach their working size
  // Created after the warm-up, so it covers just the 60 steps below; growth of the lists in the
  // first five frames is allowed.
  platform::test::AllocationCounter counter;
  for (int f = 5; f < 65; ++f) step(f);
  EXPECT_EQ(counter.Count(), 0);
  size_t shown = 0;
  // Repeats the rule with 64, the last frame stepped. Since 64 % 3 is 1, objects 2, 5, ... 197 are
  // hidden: 66 of 200, leaving 134 shown.
  for (size_t i = 0; i < pool.size(); ++i) shown += (i + 64) % 3 != 0;
  EXPECT_EQ(registry.Renderers().size(), shown);
}

TEST(RenderRegistry, CamerasDrawByDepthAndTheNewestBendApplies) {
  engine::Engine engine;
  auto& registry = engine.GetSystem<RenderRegistry>();
  auto* main = engine.CreateObject("MainCamera")->AddComponent<Camera>();
  auto* live = engine.CreateObject("LiveViewCamera")->AddComponent<Camera>();
  auto* ui = engine.CreateObject("UICamera")->AddComponent<Camera>();
  main->depth = 0;
  live->depth = -1;
  ui->depth = 0;
  // The lowest depth draws first. The main and UI cameras tie at 0 and keep the order in which
  // they were created.
  EXPECT_EQ(registry.CamerasInDrawOrder(), (std::vector<Camera*>{live, main, ui}));

  EXPECT_EQ(registry.ActiveCurvedWorld(), nullptr);
  auto* bend = engine.CreateObject("Curved")->AddComponent<CurvedWorld>();
  EXPECT_EQ(registry.ActiveCurvedWorld(), bend);
  bend->GetObject().SetActive(false);
  EXPECT_EQ(registry.ActiveCurvedWorld(), nullptr) << "hidden: the world is drawn flat";
  auto* light = engine.CreateObject("Sun")->AddComponent<Light>();
  EXPECT_EQ(registry.Lights(), (std::vector<Light*>{light}));
}

TEST(CameraProjection, ScreenPointsAndRaysAgree) {
  engine::Engine engine;
  engine.GetInput().SetScreenSize(480, 800);
  engine::Object* o = engine.CreateObject("MainCamera");
  auto* camera = o->AddComponent<Camera>();
  o->SetPosition({0, 10, -20});
  o->SetRotation(engine::Quaternion::Euler(20, 0, 0));

  // A point straight ahead must land in the middle of the 480 by 800 screen, at 240, 400, whatever
  // the camera's tilt. Its z is the distance ahead, 30.
  const engine::Vector3 ahead = o->Position() + o->Forward() * 30;
  const engine::Vector3 centre = camera->WorldToScreenPoint(ahead);
  EXPECT_NEAR(centre.x, 240, 1e-2);
  EXPECT_NEAR(centre.y, 400, 1e-2);
  EXPECT_NEAR(centre.z, 30, 1e-3);

  const engine::Vector3 lane{5, 0, 15};
  const engine::Vector3 s = camera->WorldToScreenPoint(lane);
  EXPECT_GT(s.x, 240) << "a point to the right shows right of centre";
  const ScreenRay ray = camera->ScreenPointToRay({s.x, s.y});
  const engine::Vector3 toLane = (lane - ray.origin).Normalized();
  // Both directions have length 1, so a dot product of 1 means they coincide: projecting a point
  // and casting a ray back through its pixel undo each other.
  EXPECT_NEAR(engine::Vector3::Dot(toLane, ray.direction), 1, 1e-5) << "the ray through the point's pixel hits it";

  auto target = std::make_shared<RenderTexture>(60, 80);
  camera->SetTargetTexture(target);
  // With a target set, the target's size replaces the screen's, so the same point ahead moves from
  // x 240 to 30, half of 60.
  EXPECT_EQ(camera->PixelRect(), (Rect{0, 0, 60, 80}));
  EXPECT_NEAR(camera->WorldToScreenPoint(ahead).x, 30, 1e-3);
  EXPECT_FALSE(std::isnan(camera->WorldToScreenPoint(o->Position()).x)) << "a point on the camera does not blow up";
}

TEST(RenderSettingsFog, LinearFogFactorRunsFromStartToEnd) {
  engine::Engine engine;
  RenderSettings& settings = RenderSettings::Current();
  settings.fogStartDistance = 35;
  settings.fogEndDistance = 65;
  // 100 lies beyond the end distance of 65, so a result of 1 can only come from the fog being off.
  EXPECT_EQ(settings.FogFactor(100), 1) << "fog off";
  settings.fog = true;
  // The factor is the share of scene colour left: at 50 it is (65 - 50) / (65 - 35) = 0.5. Outside
  // the range it is held at 1 or 0, even for a negative distance.
  const struct { float distance, factor; } cases[] = {{0, 1}, {35, 1}, {50, 0.5f}, {65, 0}, {500, 0}, {-3, 1}};
  for (const auto& c : cases) EXPECT_NEAR(settings.FogFactor(c.distance), c.factor, 1e-5) << c.distance;
  settings.fogStartDistance = settings.fogEndDistance = 0;  // the balloon's top height
  // With start and end equal the range is zero, and dividing by it would give no usable factor; a
  // point past the end must still count as fully fogged.
  EXPECT_EQ(settings.FogFactor(10), 0);
  EXPECT_EQ(&RenderSettings::Current(), &engine.GetSystem<RenderSettings>());
}

TEST(MaterialProperties, SettingAKnownPropertyAllocatesNothing) {
  Material sky("Skybox/Cubemap");
  // The first set may allocate room for the property, so it happens before counting starts; the
  // loop then only overwrites its value.
  sky.SetFloat("_Rotation", 0);
  const auto before = sky.Version();
  platform::test::AllocationCounter counter;
  for (int i = 0; i < 100; ++i) sky.SetFloat("_Rotation", static_cast<float>(i));
  EXPECT_EQ(counter.Count(), 0);
  EXPECT_EQ(sky.GetFloat("_Rotation"), 99);
  // The version must grow when a value is set, so that a holder of the material can tell that it
  // changed.
  EXPECT_GT(sky.Version(), before);
  EXPECT_EQ(sky.GetFloat("_Missing", -1), -1);
  sky.SetColor("_Color", {1, 0, 0, 0.5f});
  EXPECT_EQ(sky.MainColor(), (engine::Color{1, 0, 0, 0.5f})) << "_Color is the main colour";
}

TEST(MeshShapes, TheBoxAndQuadAreValidAndFaceOutwards) {
  for (const Mesh& m : {Mesh::CreateBox({2, 4, 6}), Mesh::CreateQuad({3, 1})}) {
    ASSERT_TRUE(m.IsValid()) << m.name;
    Mesh recomputed = m;
    // Recomputing normals from the triangles and comparing them with the stored ones catches a
    // face whose winding and normal disagree.
    recomputed.RecalculateNormals();
    for (size_t i = 0; i < m.vertices.size(); ++i) {
      EXPECT_NEAR(engine::Vector3::Dot(recomputed.normals[i], m.normals[i]), 1, 1e-5) << m.name << " vertex " << i;
    }
  }
  engine::Vector3 min, max;
  Mesh::CreateBox({2, 4, 6}).GetBounds(min, max);
  // The box is centred on the origin, so each bound is half the size: 2, 4, 6 gives 1, 2, 3 either
  // way.
  EXPECT_EQ(min, (engine::Vector3{-1, -2, -3}));
  EXPECT_EQ(max, (engine::Vector3{1, 2, 3}));
  Mesh broken = Mesh::CreateQuad();
  // The extra index leaves an incomplete triangle and also asks for a tenth vertex.
  broken.indices.push_back(9);
  EXPECT_FALSE(broken.IsValid());
}

TEST(CurvedWorldBend, PointsBendByTheSquareOfTheirDistanceBeyondTheBias) {
  engine::Engine engine;
  auto* bend = engine.CreateObject("Curved")->AddComponent<CurvedWorld>();
  bend->horizontalBend = 2;
  bend->verticalBend = -1;
  bend->verticalBias = 10;
  const engine::Vector3 camera{0, 5, -10};
  // The camera is at z -10. Sideways the full 40 counts: 2 * 0.001 * 1600 = 3.2, so x becomes 4.2.
  // Vertically the bias of 10 is taken off first: -0.001 * 900 = -0.9.
  const engine::Vector3 p = bend->Bend({1, 0, 30}, camera);  // 40 ahead
  EXPECT_NEAR(p.x, 1 + 2 * 0.001f * 40 * 40, 1e-4);
  EXPECT_NEAR(p.y, -1 * 0.001f * 30 * 30, 1e-4);
  EXPECT_EQ(bend->Bend({1, 0, -20}, camera), (engine::Vector3{1, 0, -20})) << "behind the camera nothing bends";
}

}  // namespace
}  // namespace platform::render::test
