// Cost of one frame of an autoplay session of ten minutes of game time: the bot looks ahead along
// the lanes with ray casts and steers through the same touch path as a finger, so the frames measured
// are the game's frames of real play, with lane changes, jumps, rolls, power-ups and contacts. Frames
// outside play (the menu, the start glide, the offer and the settlement between runs) run outside
// the timing. Allocations are counted at the C allocator; after the first 30 s (frame 1800) a frame
// of play must make none, and what the frames between runs make is reported per minute.

#include "bench/game/BenchGame.h"
#include "bench/game/BotAtTheControls.h"
#include "bench/support/AllocationCounter.h"
#include "core/Modules.h"
#include "platform/engine/Engine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench::game {
namespace {

using game::kFrame;
constexpr float kWidth = 480, kHeight = 800;

constexpr long long kSessionFrames = 600 * 60;  // ten minutes of game time after the menu shows
constexpr long long kSteadyFrom = 1800;         // frames before this one are the session settling in
constexpr int kPlayFrame = 1, kOtherFrame = 2;  // the kinds of frame an allocation trace names

// PLOVANTIX_BENCH_SEED=N plays the session on another seed (default 1), to look for what other
// sessions allocate.
std::uint64_t SeedFromEnvironment() {
  const char* text = std::getenv("PLOVANTIX_BENCH_SEED");
  return text && *text ? std::strtoull(text, nullptr, 10) : 1;
}

class AutoplayGame : public game::BenchGame {
 public:
  AutoplayGame() : BenchGame("bench_game_autoplay", static_cast<int>(kWidth), static_cast<int>(kHeight), SeedFromEnvironment()) {
    if (!started) return;
    core::Modules::gameGuide = "NO";  // the bot plays free runs, not the guided first one
    // PLOVANTIX_BENCH_MISSIONS=1: a mission and a challenge in use, so their items and letters lie
    // on the road and count when the bot runs over them.
    if (const char* missions = std::getenv("PLOVANTIX_BENCH_MISSIONS"); missions && std::string(missions) == "1") {
      core::Modules::dataMissionsUse = "BENCH;20261222;1;50;0;500";
      core::Modules::dataChallengeUse = "BENCH;20261222;TRAIN;0;100,200";
      core::Modules::autoGetMissions = core::Modules::autoGetChallenge = false;  // a reply of the service only offers
      core::Modules::ResetMissions();
      core::Modules::ResetChallenge();
    }
    ready = true;
  }

  // The bot's turn and one frame, as the headless runner plays it.
  void Frame() {
    controls.Play(*engine, frame);
    app::AutoPlayer& bot = controls.bot;
    // A run the bot keeps alive past its time limit is one run that goes on, not a new one each frame.
    if (bot.RunEnded()) {
      if (!bot.StillRunning()) ++runsEnded;
      else longRun = true;
    }
    engine->Frame(kFrame);
    ++frame;
  }

  bool ready = false;
  long long frame = 0;
  int runsEnded = 0;
  bool longRun = false;  // the current run has passed the bot's time limit
  BotAtTheControls controls{kWidth, kHeight};
};

void BM_AutoplayFrame(benchmark::State& state) {
  AutoplayGame game;
  if (!game.ready) {
    state.SkipWithError("the game could not be loaded");
    return;
  }
  std::uint64_t playAllocations = 0, allocatingFrames = 0, otherAllocations = 0;
  std::int64_t playFrames = 0, otherFrames = 0;
  double playSeconds = 0;
  const bool tracing = std::getenv("PLOVANTIX_BENCH_TRACE") != nullptr;  // allocation traces name their frame
  for (auto _ : state) {
    // One iteration is the whole session, frame by frame; only frames of play are timed.
    while (game.frame < kSessionFrames) {
      const bool inPlay = core::Modules::statusGame == core::StatusGame::play;
      const bool steady = game.frame >= kSteadyFrom;
      const auto started = std::chrono::steady_clock::now();
      const std::uint64_t before = support::AllocationCount();
      support::measuring = steady ? (inPlay ? kPlayFrame : kOtherFrame) : 0;
      game.Frame();
      support::measuring = 0;
      const std::uint64_t made = support::AllocationCount() - before;
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      if (!steady) continue;
      // The frame that ends a run (crash, offer) is not one of steady play.
      const bool playFrame = inPlay && core::Modules::statusGame == core::StatusGame::play;
      if (tracing && made > 0) std::fprintf(stderr, "-- end of frame %lld (%s)\n", game.frame - 1, playFrame ? "play" : "other");
      if (playFrame) {
        playAllocations += made;
        allocatingFrames += made > 0 ? 1 : 0;
        playSeconds += seconds;
        ++playFrames;
      } else {
        otherAllocations += made;
        ++otherFrames;
      }
    }
    state.SetIterationTime(playSeconds);
  }
  if (playFrames == 0) {
    state.SkipWithError("the bot did not get into a run");
    return;
  }
  const double minutes = static_cast<double>(kSessionFrames - kSteadyFrom) / (60.0 * 60.0);
  state.counters["play_frame_us"] = playSeconds * 1e6 / static_cast<double>(playFrames);
  state.counters["allocs_per_frame"] = static_cast<double>(playAllocations) / static_cast<double>(playFrames);
  state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
  state.counters["play_frames"] = static_cast<double>(playFrames);
  state.counters["other_frames"] = static_cast<double>(otherFrames);
  state.counters["other_allocs_per_minute"] = static_cast<double>(otherAllocations) / minutes;
  state.counters["runs_ended"] = static_cast<double>(game.runsEnded);
  state.counters["past_time_limit"] = game.longRun ? 1 : 0;
  if (!game.controls.bot.Runs().empty()) {
    const auto& runs = game.controls.bot.Runs();
    std::vector<app::BotRun> distinct(runs.begin(), runs.begin() + std::min<std::size_t>(runs.size(), game.runsEnded + 1));
    std::fprintf(stderr, "%s\n", app::AutoPlayer::Summary(distinct).c_str());
  }
}
BENCHMARK(BM_AutoplayFrame)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace bench::game

BENCHMARK_MAIN();
