// Ray casts, sphere overlaps and collider bounds.

#include "tests/platform/physics/PhysicsTestScene.h"
#include "tests/platform/testing/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform::physics::test {
namespace {

using engine::Layers;
using engine::Vector3;

// A column of boxes under x = 0: ground (terrain) at y 0, a barrier at y 3, an invisible marker on
// "Ignore Raycast" at y 6, a coin trigger at y 9; the runner's body stands on the ground at x = 5.
struct QueryScene {
  // Declared first because physics is initialised from it: members are built in declaration order,
  // so moving e below the reference would read an engine that does not exist yet.
  engine::Engine e;
  physics::PhysicsWorld& physics = e.GetSystem<physics::PhysicsWorld>();
  Runner runner;

  // The boxes are centred on their positions, so their faces lie half a size away: the ground's
  // top is at y 0, the barrier spans 2.5 to 3.5, the marker 5.5 to 6.5 and the coin 8.5 to 9.5.
  // The distances expected in the ray cases are worked out from these faces, so moving a box here
  // changes them.
  QueryScene() {
    MakeBox(e, "Ground", {0, -0.5f, 0}, {20, 1, 20});
    MakeBox(e, "Barrier", {0, 3, 0}, {1, 1, 1}, "TestBarrier");
    MakeBox(e, "Marker", {0, 6, 0}, {1, 1, 1}, "Ignore Raycast");
    MakeBox(e, "Coin", {0, 9, 0}, {1, 1, 1}, "TestItem")->GetComponent<physics::BoxCollider>()->isTrigger = true;
    // Starts 0.02 above the ground, and the 20 steps that follow let it land before a query is
    // made. No Pickup is asked for, so the scene holds five colliders in all.
    runner = MakeRunner(e, {5, 0.02f, 0});
    Tick(e, 20);
  }
};

struct RayCase {
  // Becomes part of the test's name, so it must be unique among the cases and hold only letters,
  // digits and underscores.
  const char* name;
  Vector3 origin;
  Vector3 direction;
  float maxDistance;
  std::uint32_t mask;
  physics::QueryTriggers triggers;
  const char* expected;   // nullptr: no hit
  // Measured along the normalised direction; not looked at when no hit is expected.
  float distance;
};

class Rays : public ::testing::TestWithParam<RayCase> {};

TEST_P(Rays, FindTheNearestColliderOnTheMaskedLayers) {
  const RayCase c = GetParam();
  QueryScene s;
  physics::RaycastHit hit;
  const bool found = s.physics.Raycast(c.origin, c.direction, c.maxDistance, c.mask, &hit, c.triggers);
  // A miss ends the test here, before hit is read, since object would have nothing to point at.
  if (!c.expected) {
    EXPECT_FALSE(found);
    return;
  }
  ASSERT_TRUE(found);
  EXPECT_EQ(hit.object->Name(), c.expected);
  EXPECT_NEAR(hit.distance, c.distance, 1e-3);
  // Normalising matters for the case with direction (0, -7, 0): from y 8 a distance of 4.5 must
  // lead to y 3.5, the barrier's top, and not to 8 - 31.5.
  const Vector3 expectedPoint = c.origin + c.direction.Normalized() * c.distance;
  EXPECT_NEAR((hit.point - expectedPoint).Magnitude(), 0, 1e-3);
  // A dot product of -1 means the normal points straight back along the ray; this fits because the
  // rays that hit meet flat faces head on.
  EXPECT_NEAR(Vector3::Dot(hit.normal, c.direction.Normalized()), -1, 1e-3) << "faces the ray";
}

constexpr std::uint32_t kAll = Layers::kEverything;
constexpr std::uint32_t kDefaultMask = Layers::kDefaultRaycastMask;
constexpr auto kUseGlobal = physics::QueryTriggers::UseGlobal;

// Distances are the start minus the face met: 20 - 9.5 = 10.5 for the coin, 20 - 3.5 = 16.5 for
// the barrier, 8 - 6.5 = 1.5 for the marker. Sideways, the runner's near face is at x 5 - 0.5 =
// 4.5, which is 9.5 from x -5. A ray that starts in the barrier or on its underside goes on to the
// ground. The limits 4.0 and 4.6 lie on either side of the barrier's 4.5, and a zero direction or
// a NaN length has to give a plain miss.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rays,
    ::testing::Values(
        RayCase{"down_from_high_hits_the_coin_trigger", {0, 20, 0}, {0, -1, 0}, physics::PhysicsWorld::kInfinity, kDefaultMask, kUseGlobal, "Coin", 10.5f},
        RayCase{"triggers_ignored_on_request", {0, 20, 0}, {0, -1, 0}, physics::PhysicsWorld::kInfinity, kDefaultMask, physics::QueryTriggers::Ignore, "Barrier", 16.5f},
        RayCase{"ignore_raycast_skipped_by_default", {0, 8, 0}, {0, -1, 0}, physics::PhysicsWorld::kInfinity, kDefaultMask, kUseGlobal, "Barrier", 4.5f},
        RayCase{"ignore_raycast_hit_when_asked", {0, 8, 0}, {0, -1, 0}, physics::PhysicsWorld::kInfinity, kAll, kUseGlobal, "Marker", 1.5f},
        RayCase{"terrain_only", {0, 8, 0}, {0, -1, 0}, physics::PhysicsWorld::kInfinity, Layers::Mask("TestTerrain"), kUseGlobal, "Ground", 8},
        RayCase{"too_short", {0, 8, 0}, {0, -1, 0}, 4.0f, kDefaultMask, kUseGlobal, nullptr, 0},
        RayCase{"long_enough", {0, 8, 0}, {0, -1, 0}, 4.6f, kDefaultMask, kUseGlobal, "Barrier", 4.5f},
        RayCase{"unnormalised_direction", {0, 8, 0}, {0, -7, 0}, physics::PhysicsWorld::kInfinity, kDefaultMask, kUseGlobal, "Barrier", 4.5f},
        RayCase{"starting_inside_passes_out", {0, 3, 0}, {0, -1, 0}, physics::PhysicsWorld::kInfinity, kDefaultMask, kUseGlobal, "Ground", 3},
        RayCase{"starting_on_the_surface_passes_out", {0, 2.5f, 0}, {0, -1, 0}, physics::PhysicsWorld::kInfinity, kDefaultMask, kUseGlobal, "Ground", 2.5f},
        RayCase{"sideways_into_the_runner_body", {-5, 1, 0}, {1, 0, 0}, physics::PhysicsWorld::kInfinity, Layers::Mask("TestHero"), kUseGlobal, "myCollider", 9.5f},
        RayCase{"nothing_there", {50, 1, 0}, {0, -1, 0}, physics::PhysicsWorld::kInfinity, kDefaultMask, kUseGlobal, nullptr, 0},
        RayCase{"zero_direction", {0, 8, 0}, {0, 0, 0}, physics::PhysicsWorld::kInfinity, kDefaultMask, kUseGlobal, nullptr, 0},
        RayCase{"nan_length", {0, 8, 0}, {0, -1, 0}, std::nanf(""), kDefaultMask, kUseGlobal, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Queries, RayReportsTheBodyAndTheGlobalTriggerSetting) {
  QueryScene s;
  physics::RaycastHit hit;
  // Comes down on the runner's volume, whose top is near y 2. The collider sits on the child and
  // the body on the root, so the hit has to name both.
  ASSERT_TRUE(s.physics.Raycast({5, 5, 0}, {0, -1, 0}, 10, Layers::Mask("TestHero"), &hit));
  EXPECT_EQ(hit.rigidbody, s.runner.body);
  EXPECT_EQ(hit.collider, s.runner.volume->GetComponent<physics::BoxCollider>());
  // Calls that pass no trigger setting follow this flag, so the same ray now goes through the coin
  // to the barrier; an explicit Collide below still overrides it.
  s.physics.queriesHitTriggers = false;
  ASSERT_TRUE(s.physics.Raycast({0, 20, 0}, {0, -1, 0}, physics::PhysicsWorld::kInfinity, kDefaultMask, &hit));
  EXPECT_EQ(hit.object->Name(), "Barrier");
  EXPECT_TRUE(s.physics.Raycast({0, 20, 0}, {0, -1, 0}, physics::PhysicsWorld::kInfinity, kDefaultMask, &hit,
                                physics::QueryTriggers::Collide));
  EXPECT_EQ(hit.object->Name(), "Coin");
}

TEST(Queries, RaySeesObjectsMovedSinceTheLastStep) {
  QueryScene s;
  engine::Object* barrier = s.e.FindObject("Barrier");
  // There is no Tick between this move and the ray, so the query itself has to pick up the new
  // transform. At x 9 the ray is clear of the runner (4.5 to 5.5) but still above the ground,
  // which ends at x 10.
  barrier->SetPosition({9, 3, 0});
  physics::RaycastHit hit;
  ASSERT_TRUE(s.physics.Raycast({9, 8, 0}, {0, -1, 0}, physics::PhysicsWorld::kInfinity, kDefaultMask, &hit));
  EXPECT_EQ(hit.object, barrier);
  barrier->SetActive(false);
  ASSERT_TRUE(s.physics.Raycast({9, 8, 0}, {0, -1, 0}, physics::PhysicsWorld::kInfinity, kDefaultMask, &hit));
  EXPECT_EQ(hit.object->Name(), "Ground");
  // Switched off while its object is inactive: activating the object again must not bring the
  // collider back.
  barrier->GetComponent<physics::BoxCollider>()->SetEnabled(false);
  barrier->SetActive(true);
  ASSERT_TRUE(s.physics.Raycast({9, 8, 0}, {0, -1, 0}, physics::PhysicsWorld::kInfinity, kDefaultMask, &hit));
  EXPECT_EQ(hit.object->Name(), "Ground") << "a switched-off collider is out of the world";
}

TEST(Queries, OverlapSphereFiltersByLayerAndReportsEachColliderOnce) {
  QueryScene s;
  std::vector<physics::Collider*> found;
  found.reserve(16);
  EXPECT_EQ(s.physics.OverlapSphere({0, 3, 0}, 7, kAll, found), 5) << "ground, barrier, marker, coin and the runner";
  EXPECT_EQ(s.physics.OverlapSphere({0, 3, 0}, 7, Layers::Mask("TestBarrier"), found), 1);
  EXPECT_EQ(found[0]->GetObject().Name(), "Barrier");
  // Leaving triggers out removes the coin: 5 - 1 = 4.
  EXPECT_EQ(s.physics.OverlapSphere({0, 3, 0}, 7, kAll, found, physics::QueryTriggers::Ignore), 4);
  // Just touching counts; a hair away does not.
  EXPECT_EQ(s.physics.OverlapSphere({0, 3, 1.5f}, 1.01f, Layers::Mask("TestBarrier"), found), 1);
  // The barrier's near face is at z 0.5, a distance of 1 from the centre, so 1.01 reaches it and
  // 0.98 ends 0.02 short.
  EXPECT_EQ(s.physics.OverlapSphere({0, 3, 1.5f}, 0.98f, Layers::Mask("TestBarrier"), found), 0);
  // The big ground touches the sphere at many points: still one entry.
  EXPECT_EQ(s.physics.OverlapSphere({0, 0, 0}, 3, Layers::Mask("TestTerrain"), found), 1);
  EXPECT_EQ(s.physics.OverlapSphere({0, 3, 0}, -1, kAll, found), 0);
  {
    // Counts within this block only. The reserve of 16 is well above the five results, so filling
    // the list again need not grow it.
    platform::test::AllocationCounter counter;
    for (int i = 0; i < 10; ++i) s.physics.OverlapSphere({0, 3, 0}, 15, kAll, found);
    EXPECT_EQ(counter.Count(), 0) << "no allocation while the list has room";
  }
  EXPECT_EQ(found.size(), 5u) << "the runner's volume too";
  for (size_t i = 1; i < found.size(); ++i) EXPECT_NE(found[i - 1], found[i]);
}

TEST(Queries, BoundsOfATurnedScaledBoxAndTheirContainment) {
  engine::Engine e;
  engine::Object* o = MakeBox(e, "Turned", {1, 2, 3}, {2, 1, 1});
  o->SetLocalScale({1, 2, 1});
  o->SetEulerAngles({0, 90, 0});
  // The offset runs along the box's own x axis, which a turn of 90 degrees about y points towards
  // -z; the centre therefore moves from z 3 to 2.5 while x stays at 1.
  o->GetComponent<physics::BoxCollider>()->center = {0.5f, 0, 0};
  const physics::Bounds b = o->GetComponent<physics::BoxCollider>()->Bounds();
  EXPECT_NEAR(b.center.x, 1, 1e-4);
  EXPECT_NEAR(b.center.z, 2.5f, 1e-4) << "the centre turns with the object";
  // Size times scale is 2 x 2 x 1, and the turn swaps x and z to 1 x 2 x 2, so the half sizes are
  // 0.5, 1 and 1.
  EXPECT_NEAR(b.extents.x, 0.5f, 1e-4);
  EXPECT_NEAR(b.extents.y, 1, 1e-4);
  EXPECT_NEAR(b.extents.z, 1, 1e-4);
  // The box covers y 1 to 3 and z 1.5 to 3.5, so this point lies on its face: the border counts as
  // inside, while y 3.01 below does not.
  EXPECT_TRUE(b.Contains({1, 2, 1.5f}));
  EXPECT_TRUE(b.Contains(b.Max()));
  EXPECT_FALSE(b.Contains({1, 3.01f, 2.5f}));
  const Vector3 closest = o->GetComponent<physics::BoxCollider>()->ClosestPoint({1, 10, 2.5f});
  EXPECT_NEAR(closest.y, 3, 1e-4);
}

}  // namespace
}  // namespace platform::physics::test
