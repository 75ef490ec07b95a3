// Cost of one frame of an online race against a run without the live view. A real relay runs beside
// the benchmark and a second game (the headless executable, its autoplay bot racing) is the
// opponent; the benchmark's game races it with the same bot, frame by frame at 60 frames a second of
// real time, as a phone keeps to the other player's clock. The live view renders the 60 x 80 picture
// once in six frames (here the headless test card stands in for the renderer, as in the scenario
// tests), encodes it and streams it, and decodes the opponent's pictures into the live panel.
//
//   BM_RaceFrame/1  the race with the live view both ways
//   BM_RaceFrame/0  the same race with this phone's live view off (its sender produces no frames, as
//                   above the ping limit); the opponent's pictures still arrive
//   BM_SoloRunFrame the same bot running alone, paced the same way
//
// Only frames of play after the first two seconds of a race (or run) are timed and counted; races are
// decided and started again outside the timing. Allocations are counted at the C allocator for the
// whole process (the game's thread and its room client's socket thread), and of the game's thread
// alone (`game_thread_allocs_per_frame`); `allocs_per_frame` must be 0.
// PLOVANTIX_BENCH_SECONDS sets the seconds of real time each benchmark plays (default 40).

#include "bench/game/BenchGame.h"
#include "bench/game/BotAtTheControls.h"
#include "bench/support/AllocationCounter.h"
#include "core/Modules.h"
#include "online/NetworkMagnager.h"
#include "online/SendViewEnemyNew.h"
#include "platform/engine/Engine.h"
#include "platform/render/TestCard.h"
#include "RoomServerProcess.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>


namespace bench::game {
namespace {

using game::kFrame;
using Clock = std::chrono::steady_clock;
constexpr float kWidth = 480, kHeight = 800;
constexpr long long kSettleFrames = 120;  // the first two seconds of a race or run (its start, the rival set-up at 1 s) are not steady state
constexpr int kPlayFrame = 1;            // the kind of frame an allocation trace names

double SessionSeconds() {
  const char* text = std::getenv("PLOVANTIX_BENCH_SECONDS");
  const double seconds = text && *text ? std::strtod(text, nullptr) : 40;
  return seconds > 0 ? seconds : 40;
}

// The other player: the headless game racing through the relay with its autoplay bot, in a process of
// its own (its allocations are not this one's), race after race until it is stopped.
class Opponent {
 public:
  Opponent(const std::string& endpoint, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const std::vector<std::string> args = {PLOVANTIX_GAME, "--headless", "--autoplay", "--online", "--runs", "100000",
                                           "--rooms", endpoint, "--profile", (folder / "profile").string(),
                                           "--device-id", "bench-opponent", "--today", "2026-12-22", "--seed", "7"};
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string log = (folder / "opponent.log").string();
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
  }
  ~Opponent() {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
  }
  Opponent(const Opponent&) = delete;
  Opponent& operator=(const Opponent&) = delete;
  bool Started() const { return pid > 0; }

 private:
  pid_t pid = -1;
};

enum class Mode { Solo, RaceLiveOff, RaceLiveOn };

// The benchmark's game with the bot at the controls, as AutoplayFrameBench plays it, plus the test
// card the headless runner paints into the render targets that are read back.
class RacingGame : public game::BenchGame {
 public:
  RacingGame(Mode mode, const std::string& rooms)
      : BenchGame("bench_game_race", static_cast<int>(kWidth), static_cast<int>(kHeight), 1, rooms), mode(mode) {
    if (!started) return;
    core::Modules::gameGuide = "NO";
    controls.bot.online = mode != Mode::Solo;
    ready = true;
  }

  void Frame() {
    controls.Play(*engine, frame);
    engine->Frame(kFrame);
    platform::render::TestCard::RenderTargets(*engine, static_cast<std::uint32_t>(frame));
    ++frame;
  }

  // Whether this frame is one of steady play: a race (or a run) under way for more than a second.
  bool InSteadyPlay() {
    const bool racing = mode == Mode::Solo || core::Modules::startViewOnline;
    if (core::Modules::statusGame != core::StatusGame::play || !racing) {
      playingSince = -1;
      return false;
    }
    if (playingSince < 0) {
      playingSince = frame;
      ++races;
    }
    if (mode == Mode::RaceLiveOff) TurnOwnLiveViewOff();
    return frame - playingSince >= kSettleFrames;
  }

  void TurnOwnLiveViewOff() {
    auto* manager = core::Modules::networkManager ? core::Modules::networkManager->GetComponent<online::NetworkMagnager>() : nullptr;
    auto* sender = manager && manager->syncWrite ? manager->syncWrite->GetComponent<online::SendViewEnemyNew>() : nullptr;
    if (sender) sender->maxPing = -1;  // as on a connection too slow for pictures
  }

  online::NetworkMagnager::LiveCounters Live() const {
    auto* manager = core::Modules::networkManager ? core::Modules::networkManager->GetComponent<online::NetworkMagnager>() : nullptr;
    return manager ? manager->live : online::NetworkMagnager::LiveCounters{};
  }

  Mode mode;
  bool ready = false;
  long long frame = 0;
  long long playingSince = -1;
  int races = 0;
  BotAtTheControls controls{kWidth, kHeight};
};

void PlaySession(benchmark::State& state, Mode mode) {
  platform::rooms::test::RoomServerProcess relay(PLOVANTIX_ROOMS_SERVER);
  if (mode != Mode::Solo && !relay.Started()) {
    state.SkipWithError("the relay did not start");
    return;
  }
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("plovantix-bench-race-" + std::to_string(::getpid()));
  std::unique_ptr<Opponent> opponent;
  if (mode != Mode::Solo) opponent = std::make_unique<Opponent>(relay.Endpoint(), folder);
  if (opponent && !opponent->Started()) {
    state.SkipWithError("the opponent's game did not start");
    return;
  }
  RacingGame game(mode, mode == Mode::Solo ? std::string() : relay.Endpoint());
  if (!game.ready) {
    state.SkipWithError("the game could not be loaded");
    return;
  }
  const bool tracing = std::getenv("PLOVANTIX_BENCH_TRACE") != nullptr;
  std::uint64_t allocations = 0, gameThreadAllocations = 0, allocatingFrames = 0;
  std::int64_t frames = 0;
  double seconds = 0;
  const auto frameTime = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrame));
  for (auto _ : state) {
    const auto begin = Clock::now();
    const auto end = begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(SessionSeconds()));
    for (auto next = begin; next < end; next += frameTime) {
      std::this_thread::sleep_until(next);
      const bool steady = game.InSteadyPlay();
      const auto started = Clock::now();
      const std::uint64_t before = support::AllocationCount(), beforeHere = support::ThreadAllocationCount();
      support::measuring = steady ? kPlayFrame : 0;
      game.Frame();
      support::measuring = 0;
      const std::uint64_t made = support::AllocationCount() - before, madeHere = support::ThreadAllocationCount() - beforeHere;
      const double took = std::chrono::duration<double>(Clock::now() - started).count();
      // A frame that ends the race or the run is not one of steady play.
      if (!steady || !game.InSteadyPlay()) continue;
      if (tracing && made > 0) std::fprintf(stderr, "-- end of frame %lld\n", game.frame - 1);
      allocations += made;
      gameThreadAllocations += madeHere;
      allocatingFrames += made > 0 ? 1 : 0;
      seconds += took;
      ++frames;
    }
    state.SetIterationTime(seconds);
  }
  if (frames == 0) {
    state.SkipWithError(mode == Mode::Solo ? "the bot did not get into a run" : "no race got under way");
    return;
  }
  state.counters["frame_us"] = seconds * 1e6 / static_cast<double>(frames);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["game_thread_allocs_per_frame"] = static_cast<double>(gameThreadAllocations) / static_cast<double>(frames);
  state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["races"] = static_cast<double>(game.races);
  if (mode != Mode::Solo) {
    const online::NetworkMagnager::LiveCounters live = game.Live();
    state.counters["pictures_sent"] = live.framesSent;
    state.counters["pictures_received"] = live.framesReceived;
    state.counters["pictures_refused"] = live.framesRefused;
  }
  std::error_code ignored;
  opponent.reset();
  std::filesystem::remove_all(folder, ignored);
}

void BM_RaceFrame(benchmark::State& state) { PlaySession(state, state.range(0) ? Mode::RaceLiveOn : Mode::RaceLiveOff); }
BENCHMARK(BM_RaceFrame)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1);

void BM_SoloRunFrame(benchmark::State& state) { PlaySession(state, Mode::Solo); }
BENCHMARK(BM_SoloRunFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1);

}  // namespace
}  // namespace bench::game

BENCHMARK_MAIN();
