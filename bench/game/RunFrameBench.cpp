// Cost of one frame of the whole game during a run: the loading scene builds the track pool, the
// main scene starts, the main page starts a run through the start glide, and the road moves,
// recycles its segments and counts the score while the benchmark measures frames. A steady-state
// frame must allocate nothing, whichever character of the catalogue runs (BM_RunFrameWithCharacter,
// its argument the character's place in the catalogue), and with the rival panel on show counting
// the points still missing (BM_RunFrameWithRivalPanel).

#include "bench/game/BenchGame.h"
#include "bench/support/AllocationCounter.h"
#include "core/Modules.h"
#include "core/PageMainGame.h"
#include "platform/engine/Engine.h"
#include "runner/HeroController.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

namespace bench::game {
namespace {

using game::kFrame;

// The game in a run: the main page's tap, the start glide, then play. With `hero` the character of
// that place in the catalogue is chosen first, as the character page leaves it, and the menu rebuilt.
class GameInPlay : public game::BenchGame {
 public:
  explicit GameInPlay(int hero = -1) : BenchGame("bench_game_run") {
    if (!started) return;
    auto* page = engine->FindComponentOfType<core::PageMainGame>();
    if (!page) {
      Fail("the main scene has no main page");
      return;
    }
    if (hero >= 0) {
      const auto& heroes = core::Modules::listHeroUse;
      const auto* runner = static_cast<size_t>(hero) < heroes.size() ? heroes[static_cast<size_t>(hero)]->GetComponent<runner::HeroController>() : nullptr;
      if (!runner) {
        Fail("the catalogue has no such character");
        return;
      }
      core::Modules::codeHeroUse = runner->idHero;
      page->ResetGame();
      for (int i = 0; i < 60; ++i) engine->Frame(kFrame);
      const auto* shown = core::Modules::mainCharacter ? core::Modules::mainCharacter->GetComponent<runner::HeroController>() : nullptr;
      if (!shown || shown->idHero != runner->idHero) {
        Fail("the menu does not show the chosen character");
        return;
      }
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

// Rivals far above any score a run reaches, as the country list would give them: the panel shows
// the nearest and counts down every frame.
void ShowRival(GameInPlay& game) {
  core::Modules::fbNameEnemy = {"Far", "Near"};
  core::Modules::fbAvatarEnemy = {"Null", "Null"};
  core::Modules::fbHighScore = {2e9f, 1e9f};
  game.engine->FindComponentOfType<core::PageMainGame>()->UpdateAvatarEnemy();
  for (int i = 0; i < 60; ++i) game.engine->Frame(kFrame);  // the first missing points are shown
}

void MeasureFrames(benchmark::State& state, GameInPlay& game, bool withRival = false) {
  if (!game.ready) {
    state.SkipWithError("the game could not be brought into a run");
    return;
  }
  if (withRival) ShowRival(game);
  std::uint64_t allocations = 0;
  std::int64_t frames = 0, steadyFrames = 0, runs = 1;
  double score = 0;
  for (auto _ : state) {
    if (core::Modules::statusGame != core::StatusGame::play) {
      state.PauseTiming();
      StartRun(game);
      if (withRival) ShowRival(game);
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
  if (withRival) {
    const bool shown = core::Modules::panelHighScoreNow && core::Modules::panelHighScoreNow->ActiveSelf();
    state.counters["rival_shown"] = shown ? 1 : 0;
  }
}

void BM_RunFrameInPlay(benchmark::State& state) {
  GameInPlay game;
  MeasureFrames(state, game);
}
BENCHMARK(BM_RunFrameInPlay)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void BM_RunFrameWithCharacter(benchmark::State& state) {
  GameInPlay game(static_cast<int>(state.range(0)));
  MeasureFrames(state, game);
}
BENCHMARK(BM_RunFrameWithCharacter)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_RunFrameWithRivalPanel(benchmark::State& state) {
  GameInPlay game;
  MeasureFrames(state, game, true);
}
BENCHMARK(BM_RunFrameWithRivalPanel)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
}  // namespace bench::game

BENCHMARK_MAIN();
