// Cost of one frame of the engine loop with 2,000 objects, a few hundred of them with per-frame and
// per-physics-step components, and the heap allocations of a steady-state frame (which must be 0).

#include "bench/support/AllocationCounter.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace bench::engine {
namespace {

// Moves its object a little every frame, like a track segment sliding towards the runner.
class Slider : public platform::engine::Behaviour<Slider> {
 public:
  static constexpr const char* kClassName = "BenchSlider";
  void Update() override {
    platform::engine::Object& o = GetObject();
    platform::engine::Vector3 p = o.LocalPosition();
    p.z -= 10.0f * platform::engine::Time::DeltaTime();
    if (p.z < -50) p.z += 100;
    o.SetLocalPosition(p);
  }
};

// Counts physics steps and keeps a delayed call and a routine going, like a power-up timer.
class Stepper : public platform::engine::Behaviour<Stepper> {
 public:
  static constexpr const char* kClassName = "BenchStepper";
  static void Register(platform::engine::ClassBuilder<Stepper>& b) { b.Method("Pulse", &Stepper::Pulse); }
  void Start() override {
    InvokeRepeating("Pulse", 0.5f, 0.5f);
    StartRoutine(Wait());
  }
  void FixedUpdate() override { ++steps; }
  void LateUpdate() override { sum += GetObject().Position().z; }
  void Pulse() { ++pulses; }
  platform::engine::Routine Wait() {
    for (;;) co_await platform::engine::WaitSeconds{0.25f};
  }
  int steps = 0, pulses = 0;
  float sum = 0;
};

void BuildScene(platform::engine::Engine& e) {
  // 40 segments of 49 objects (a root, 8 parts, 40 details) = 1,960, plus a few loose ones.
  for (int s = 0; s < 40; ++s) {
    platform::engine::Object* segment = e.CreateObject("Segment" + std::to_string(s));
    segment->SetPosition({0, 0, static_cast<float>(s) * 2.5f});
    segment->AddComponent<Slider>();
    for (int p = 0; p < 8; ++p) {
      platform::engine::Object* part = e.CreateObject("Part", segment);
      part->SetLocalPosition({static_cast<float>(p % 3 - 1) * 5.0f, 0, static_cast<float>(p)});
      if (p % 2 == 0) part->AddComponent<Slider>();
      if (p % 4 == 0) part->AddComponent<Stepper>();
      for (int d = 0; d < 5; ++d) {
        platform::engine::Object* detail = e.CreateObject("Detail", part);
        detail->SetLocalPosition({0, static_cast<float>(d), 0});
        if (d == 0) detail->AddComponent<Stepper>();
      }
    }
  }
  for (int i = 0; i < 40; ++i) e.CreateObject("Loose" + std::to_string(i));
}

void BM_EngineFrame2000Objects(benchmark::State& state) {
  platform::engine::Engine e;
  BuildScene(e);
  for (int i = 0; i < 120; ++i) e.Frame(1.0 / 60.0);  // past every first Start and list growth
  const std::uint64_t before = support::AllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    e.Frame(1.0 / 60.0);
    ++frames;
  }
  const std::uint64_t allocations = support::AllocationCount() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["objects"] = 2000;
}
BENCHMARK(BM_EngineFrame2000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench::engine

BENCHMARK_MAIN();
