// Cost of one frame of an autoplay run: the bot looks ahead along the lanes with ray casts and
// steers through the same touch path as a finger, so the frames measured are the game's frames of
// real play, with lane changes, jumps, rolls and contacts. Frames outside play (the menu, the start
// glide, the offer and the settlement between runs) run outside the timing. A frame of play must
// allocate nothing.

#include "app/AutoPlayer.h"
#include "app/BotControls.h"
#include "bench/game/BenchGame.h"
#include "bench/support/AllocationCounter.h"
#include "core/Modules.h"
#include "platform/engine/Engine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>


namespace {

using benchgame::kFrame;
constexpr float kWidth = 480, kHeight = 800;

// Set while a measured frame runs: `break operator new if measuringFrame` in a debugger finds what allocates.
volatile bool measuringFrame = false;

class AutoplayGame : public benchgame::BenchGame {
 public:
  AutoplayGame() : BenchGame("bench_game_autoplay", static_cast<int>(kWidth), static_cast<int>(kHeight)) {
    if (!started) return;
    Modules::gameGuide = "NO";  // the bot plays free runs, not the guided first one
    pending.reserve(64);
    ready = true;
  }

  // The bot's turn and one frame, as the headless runner plays it.
  void Frame() {
    const app::AutoPlayer::Action action = bot.Step(*engine, frame);
    if (!action.call.empty()) app::CallByName(*engine, action.call, action.argument);
    if (action.gesture != app::BotGesture::None) {
      app::GestureSteps steps;
      const int n = app::BotGestureSteps(action.gesture, kWidth, kHeight, steps);
      for (int i = 0; i < n; ++i) pending.push_back({frame + steps[i].frameOffset, steps[i]});
    }
    for (const auto& p : pending) {
      if (p.frame == frame) {
        engine::InputEvent e;
        e.kind = p.step.kind;
        e.position = p.step.position;
        engine->GetInput().Queue(e);
      }
    }
    std::erase_if(pending, [this](const Pending& p) { return p.frame <= frame; });
    // A run the bot keeps alive past its time limit is one run that goes on, not a new one each frame.
    if (bot.RunEnded()) {
      if (!bot.StillRunning()) ++runsEnded;
      else longRun = true;
    }
    engine->Frame(kFrame);
    ++frame;
  }

  struct Pending {
    long long frame;
    app::GestureStep step;
  };
  bool ready = false;
  long long frame = 0;
  int runsEnded = 0;
  bool longRun = false;  // the current run has passed the bot's time limit
  app::AutoPlayer bot;
  std::vector<Pending> pending;
};

void BM_AutoplayFrame(benchmark::State& state) {
  AutoplayGame game;
  if (!game.ready) {
    state.SkipWithError("the game could not be loaded");
    return;
  }
  std::uint64_t allocations = 0, allocatingFrames = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    // Between runs the bot taps through the menu, the glide and the end of the run untimed.
    if (Modules::statusGame != StatusGame::play) {
      state.PauseTiming();
      for (int i = 0; i < 60 * 60 && Modules::statusGame != StatusGame::play; ++i) game.Frame();
      for (int i = 0; i < 60 && Modules::statusGame == StatusGame::play; ++i) game.Frame();  // the run settles in
      state.ResumeTiming();
      if (Modules::statusGame != StatusGame::play) {
        state.SkipWithError("the bot did not get into a run");
        return;
      }
    }
    const std::uint64_t before = benchsupport::AllocationCount();
    measuringFrame = true;
    game.Frame();
    measuringFrame = false;
    const std::uint64_t made = benchsupport::AllocationCount() - before;
    // The frame that ends a run (crash, offer) is not one of steady play.
    if (Modules::statusGame == StatusGame::play) {
      allocations += made;
      allocatingFrames += made > 0 ? 1 : 0;
      ++frames;
    }
  }
  const double n = static_cast<double>(std::max<std::int64_t>(frames, 1));
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
  state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
  state.counters["play_frames"] = static_cast<double>(frames);
  state.counters["runs_ended"] = static_cast<double>(game.runsEnded);
  state.counters["past_time_limit"] = game.longRun ? 1 : 0;
  if (!game.bot.Runs().empty()) {
    const auto& runs = game.bot.Runs();
    std::vector<app::BotRun> distinct(runs.begin(), runs.begin() + std::min<std::size_t>(runs.size(), game.runsEnded + 1));
    std::fprintf(stderr, "%s\n", app::AutoPlayer::Summary(distinct).c_str());
  }
}
BENCHMARK(BM_AutoplayFrame)->Unit(benchmark::kMicrosecond)->MinTime(5.0);

}  // namespace

BENCHMARK_MAIN();
