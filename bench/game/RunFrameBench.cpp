// Cost of one frame of the whole game during a run: the loading scene builds the track pool, the
// main scene starts, the main page starts a run through the start glide, and the road moves,
// recycles its segments and counts the score while the benchmark measures frames. A steady-state
// frame must allocate nothing.

#include "bench/game/BenchGame.h"
#include "bench/support/AllocationCounter.h"
#include "core/Modules.h"
#include "core/PageMainGame.h"
#include "platform/engine/Engine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

namespace bench::game {
namespace {

using game::kFrame;

// The game in a run: the main page's tap, the start glide, then play.
class GameInPlay : public game::BenchGame {
 public:
  GameInPlay() : BenchGame("bench_game_run") {
    if (!started) return;
    auto* page = engine->FindComponentOfType<core::PageMainGame>();
    if (!page) {
      Fail("the main scene has no main page");
      return;
    }
    core::Modules::gameGuide = "NO";
    page->ClickPlayGame(false);
    for (int i = 0; i < 60 * 10; ++i) engine->Frame(kFrame);  // through the glide, into the speed ramp
    if (core::Modules::statusGame != core::StatusGame::play) {
      Fail("the run did not reach play");
      return;
    }
    ready = true;
  }

  bool ready = false;
};

// Until the runner steers by itself a run ends at its first obstacle: the benchmark then starts a
// new one outside the timing, so only frames of play are measured.
void StartRun(GameInPlay& game) {
  auto* page = game.engine->FindComponentOfType<core::PageMainGame>();
  page->ResetGame();
  for (int i = 0; i < 60; ++i) game.engine->Frame(kFrame);  // the menu shows again
  core::Modules::gameGuide = "NO";
  page->ClickPlayGame(false);
  for (int i = 0; i < 60 * 4 && core::Modules::statusGame != core::StatusGame::play; ++i) game.engine->Frame(kFrame);
}

void BM_RunFrameInPlay(benchmark::State& state) {
  GameInPlay game;
  if (!game.ready) {
    state.SkipWithError("the game could not be brought into a run");
    return;
  }
  std::uint64_t allocations = 0;
  std::int64_t frames = 0, steadyFrames = 0, runs = 1;
  double score = 0;
  for (auto _ : state) {
    if (core::Modules::statusGame != core::StatusGame::play) {
      state.PauseTiming();
      StartRun(game);
      ++runs;
      state.ResumeTiming();
    }
    const float scoreBefore = core::Modules::scorePlayer;
    const std::uint64_t before = support::AllocationCount();
    support::measuring = 1;
    game.engine->Frame(kFrame);
    support::measuring = 0;
    // The frame that ends a run (the crash opens the offer) is not one of steady play.
    if (core::Modules::statusGame == core::StatusGame::play) {
      allocations += support::AllocationCount() - before;
      ++steadyFrames;
    }
    if (core::Modules::scorePlayer > scoreBefore) score += core::Modules::scorePlayer - scoreBefore;
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(steadyFrames, 1));
  state.counters["score_per_frame"] = score / static_cast<double>(frames);
  state.counters["runs"] = static_cast<double>(runs);
}
BENCHMARK(BM_RunFrameInPlay)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
}  // namespace bench::game

BENCHMARK_MAIN();
