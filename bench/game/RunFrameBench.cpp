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

// Until the runner steers by itself a run ends at its first obstacle: the benchmark then starts a
// new one outside the timing, so only frames of play are measured.
void StartRun(GameInPlay& game) {
  auto* page = game.engine->FindComponentOfType<PageMainGame>();
  page->ResetGame();
  for (int i = 0; i < 60; ++i) game.engine->Frame(kFrame);  // the menu shows again
  Modules::gameGuide = "NO";
  page->ClickPlayGame(false);
  for (int i = 0; i < 60 * 4 && Modules::statusGame != StatusGame::play; ++i) game.engine->Frame(kFrame);
}

void BM_RunFrameInPlay(benchmark::State& state) {
  GameInPlay game;
  if (!game.ready) {
    state.SkipWithError("the game could not be brought into a run");
    return;
  }
  std::uint64_t allocations = 0;
  std::int64_t frames = 0, runs = 1;
  double score = 0;
  for (auto _ : state) {
    if (Modules::statusGame != StatusGame::play) {
      state.PauseTiming();
      StartRun(game);
      ++runs;
      state.ResumeTiming();
    }
    const float scoreBefore = Modules::scorePlayer;
    const std::uint64_t before = benchsupport::AllocationCount();
    game.engine->Frame(kFrame);
    allocations += benchsupport::AllocationCount() - before;
    if (Modules::scorePlayer > scoreBefore) score += Modules::scorePlayer - scoreBefore;
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["score_per_frame"] = score / static_cast<double>(frames);
  state.counters["runs"] = static_cast<double>(runs);
}
BENCHMARK(BM_RunFrameInPlay)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
