// Cost of one engine frame with the physics of a run: 300 box colliders moving every frame (20 track
// segments of ground tiles, obstacles and coin triggers sliding towards the runner at 40 m/s and
// recycled ahead) and the runner's dynamic body standing on them, with its pickup trigger. Reports
// the heap allocations of a steady-state frame at the C allocator (which must be 0), the blocks Bullet
// asks its allocator for and how many of those its pool had to take from the C allocator (0).

#include "bench/support/AllocationCounter.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace bench::physics {
namespace {

using platform::engine::Vector3;

constexpr int kSegments = 20;
constexpr float kSegmentLength = 15;
constexpr float kRoadSpeed = 40;

// Slides the segments towards the runner and puts those behind it back in front, like the track.
class Track : public platform::engine::Behaviour<Track> {
 public:
  static constexpr const char* kClassName = "BenchTrack";
  void Update() override {
    const float dt = platform::engine::Time::DeltaTime();
    for (platform::engine::Object* segment : segments) {
      Vector3 p = segment->Position();
      p.z -= kRoadSpeed * dt;
      if (p.z < -2 * kSegmentLength) p.z += kSegmentLength * kSegments;
      segment->SetPosition(p);
    }
  }
  std::vector<platform::engine::Object*> segments;
};

// Counts the runner's reports, as the game's contact handlers would look at them.
class Reports : public platform::engine::Behaviour<Reports> {
 public:
  static constexpr const char* kClassName = "BenchReports";
  void OnCollisionEnter(const platform::physics::Collision& c) override { points += static_cast<int>(c.ContactCount()); ++count; }
  void OnCollisionExit(const platform::physics::Collision&) override { ++count; }
  void OnTriggerEnter(platform::physics::Collider&) override { ++count; }
  void OnTriggerExit(platform::physics::Collider&) override { ++count; }
  int count = 0;
  int points = 0;
};

platform::engine::Object* Box(platform::engine::Engine& e, platform::engine::Object* parent, const char* layer, Vector3 local, Vector3 size,
                    bool kinematicBody) {
  platform::engine::Object* o = e.CreateObject("Box", parent);
  o->SetLayer(platform::engine::Layers::NameToLayer(layer));
  o->SetLocalPosition(local);
  o->AddComponent<platform::physics::BoxCollider>()->size = size;
  if (kinematicBody) o->AddComponent<platform::physics::Rigidbody>()->SetIsKinematic(true);
  return o;
}

// 20 segments of 15 colliders: 6 ground tiles (3 lanes x 2), 6 obstacles in the outer lanes and 3
// coin triggers in the middle lane. With `kinematicBodies` every collider also carries a kinematic
// Rigidbody; without, they are colliders moved through their transforms, as the track's are.
Reports* BuildRun(platform::engine::Engine& e, bool kinematicBodies) {
  // The numbers the game gives its layers.
  const std::pair<int, const char*> layers[] = {{8, "BenchTerrain"}, {9, "BenchBarrier"}, {10, "BenchHero"}, {12, "BenchItem"}};
  for (const auto& [number, name] : layers) platform::engine::Layers::Define(number, name);
  platform::engine::Object* holder = e.CreateObject("Track");
  Track* track = holder->AddComponent<Track>();
  for (int s = 0; s < kSegments; ++s) {
    platform::engine::Object* segment = e.CreateObject("Segment" + std::to_string(s));
    segment->SetPosition({0, 0, -kSegmentLength + kSegmentLength * static_cast<float>(s)});
    track->segments.push_back(segment);
    for (int lane = -1; lane <= 1; ++lane) {
      const float x = 5.0f * static_cast<float>(lane);
      for (int half = 0; half < 2; ++half) {
        Box(e, segment, "BenchTerrain", {x, -0.25f, -3.75f + 7.5f * static_cast<float>(half)}, {5, 0.5f, 7.5f}, kinematicBodies);
      }
      if (lane != 0) {
        Box(e, segment, "BenchBarrier", {x, 1.5f, -4}, {3, 3, 4}, kinematicBodies);
        Box(e, segment, "BenchBarrier", {x, 0.5f, 4}, {3, 1, 1}, kinematicBodies);
        Box(e, segment, "BenchBarrier", {x, 4.5f, 6}, {3, 0.5f, 1}, kinematicBodies);
      }
    }
    for (int c = 0; c < 3; ++c) {
      Box(e, segment, "BenchItem", {0, 1, -5.0f + 5.0f * static_cast<float>(c)}, {1, 1, 0.3f}, kinematicBodies)
          ->GetComponent<platform::physics::BoxCollider>()->isTrigger = true;
    }
  }
  // Obstacles stand on the ground; nothing is gained by testing them against it.
  auto& physics = e.GetSystem<platform::physics::PhysicsWorld>();
  physics.SetLayerCollision(platform::engine::Layers::NameToLayer("BenchBarrier"), platform::engine::Layers::NameToLayer("BenchTerrain"), false);

  platform::engine::Object* hero = e.CreateObject("Hero");
  hero->SetLayer(platform::engine::Layers::NameToLayer("BenchHero"));
  hero->SetPosition({0, 0.05f, 0});
  platform::engine::Object* volume = Box(e, hero, "BenchHero", {0, 1, 0}, {1, 1, 1}, false);
  volume->SetLocalScale({1, 2, 1});
  Box(e, hero, "BenchHero", {0, 1, 0}, {1.2f, 2.2f, 1.2f}, false)->GetComponent<platform::physics::BoxCollider>()->isTrigger = true;
  platform::physics::Rigidbody* body = hero->AddComponent<platform::physics::Rigidbody>();
  body->SetFreezeRotation(true);
  return hero->AddComponent<Reports>();
}

void RunFrames(benchmark::State& state, bool kinematicBodies) {
  platform::engine::Engine e;
  Reports* reports = BuildRun(e, kinematicBodies);
  auto& physics = e.GetSystem<platform::physics::PhysicsWorld>();
  for (int i = 0; i < 600; ++i) e.Frame(1.0 / 60.0);  // several laps: every pair has formed once
  const std::uint64_t before = support::AllocationCount();
  const std::uint64_t bulletBefore = platform::physics::PhysicsWorld::BulletAllocationCount();
  const std::uint64_t bulletHeapBefore = platform::physics::PhysicsWorld::BulletHeapAllocationCount();
  const std::int64_t stepsBefore = physics.StepCount();
  const int reportsBefore = reports->count;
  std::int64_t frames = 0;
  for (auto _ : state) {
    e.Frame(1.0 / 60.0);
    ++frames;
  }
  const double n = static_cast<double>(frames);
  state.counters["allocs_per_frame"] = static_cast<double>(support::AllocationCount() - before) / n;
  state.counters["bullet_allocs_per_frame"] =
      static_cast<double>(platform::physics::PhysicsWorld::BulletAllocationCount() - bulletBefore) / n;
  state.counters["bullet_heap_allocs_per_frame"] =
      static_cast<double>(platform::physics::PhysicsWorld::BulletHeapAllocationCount() - bulletHeapBefore) / n;
  state.counters["steps_per_frame"] = static_cast<double>(physics.StepCount() - stepsBefore) / n;
  state.counters["reports_per_frame"] = static_cast<double>(reports->count - reportsBefore) / n;
  state.counters["colliders"] = kSegments * 15;
}

void BM_PhysicsFrame300MovingColliders(benchmark::State& state) { RunFrames(state, false); }
void BM_PhysicsFrame300KinematicBodies(benchmark::State& state) { RunFrames(state, true); }

BENCHMARK(BM_PhysicsFrame300MovingColliders)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsFrame300KinematicBodies)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench::physics

BENCHMARK_MAIN();
