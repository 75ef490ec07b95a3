// Cost of one frame of the whole game during a run: the loading scene builds the track pool, the
// main scene starts, the main page starts a run through the start glide, and the road moves,
// recycles its segments and counts the score while the benchmark measures frames. A steady-state
// frame must allocate nothing.

#include "app/GameScenes.h"
#include "bench/support/AllocationCounter.h"
#include "core/Modules.h"
#include "core/PageMainGame.h"
#include "platform/device/FixedClock.h"
#include "platform/device/LinuxDevice.h"
#include "platform/engine/Engine.h"
#include "platform/store/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

constexpr double kFrame = 1.0 / 60.0;

class GameInPlay {
 public:
  GameInPlay() {
    folder = std::filesystem::temp_directory_path() / ("plovantix-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::string message;
    store = platform::SettingsStore::Open(folder.string(), &message);
    if (!store) {
      Fail(message);
      return;
    }
    platform::SettingsStore::SetCurrent(store.get());
    device = std::make_unique<platform::LinuxDevice>(folder.string());
    device->SetIdentifierOverride("bench");
    device->SetLanguageOverride("English");
    clock = std::make_unique<platform::FixedClock>(2026, 12, 22, 12);
    device->SetClock(clock.get());
    Modules::SetDevice(device.get());
    engine = std::make_unique<engine::Engine>();
    engine->GetRandom().Seed(1);
    if (!app::RegisterGameScenes(*engine, &message)) {
      Fail(message);
      return;
    }
    engine->LoadSceneNow("Loading");
    for (int i = 0; i < 60 * 20 && engine->ActiveSceneName() != "MainGame"; ++i) engine->Frame(kFrame);
    for (int i = 0; i < 60; ++i) engine->Frame(kFrame);
    auto* page = engine->FindComponentOfType<PageMainGame>();
    if (!page) {
      Fail("the main scene has no main page");
      return;
    }
    Modules::gameGuide = "NO";
    page->ClickPlayGame(false);
    for (int i = 0; i < 60 * 10; ++i) engine->Frame(kFrame);  // through the glide, into the speed ramp
    if (Modules::statusGame != StatusGame::play) {
      Fail("the run did not reach play");
      return;
    }
    ready = true;
  }
  ~GameInPlay() {
    engine.reset();
    Modules::SetDevice(nullptr);
    platform::SettingsStore::SetCurrent(nullptr);
    store.reset();
    std::filesystem::remove_all(folder);
  }
  void Fail(const std::string& why) { std::fprintf(stderr, "bench_game_run: %s\n", why.c_str()); }

  bool ready = false;
  std::filesystem::path folder;
  std::unique_ptr<platform::SettingsStore> store;
  std::unique_ptr<platform::LinuxDevice> device;
  std::unique_ptr<platform::FixedClock> clock;
  std::unique_ptr<engine::Engine> engine;
};

void BM_RunFrameInPlay(benchmark::State& state) {
  GameInPlay game;
  if (!game.ready) {
    state.SkipWithError("the game could not be brought into a run");
    return;
  }
  const float scoreBefore = Modules::scorePlayer;
  const std::uint64_t before = benchsupport::AllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    const auto b0 = benchsupport::AllocationCount();
    game.engine->Frame(kFrame);
    if (benchsupport::AllocationCount() != b0) std::fprintf(stderr, "frame %ld: %lu allocs t=%.1f\n", (long)frames, (unsigned long)(benchsupport::AllocationCount() - b0), game.engine->GetTime().gameTime);
    ++frames;
  }
  const std::uint64_t allocations = benchsupport::AllocationCount() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["score_per_frame"] = (Modules::scorePlayer - scoreBefore) / static_cast<double>(frames);
}
BENCHMARK(BM_RunFrameInPlay)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
