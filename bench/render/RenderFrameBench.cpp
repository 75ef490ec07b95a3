// Cost of drawing one frame of a run at 480 x 800 with the desktop renderer, on a software renderer
// limited to two threads (LP_NUM_THREADS=2, as on a two-core machine; set here unless the caller set
// it). The game plays its run between the measured draws; the time of a draw runs from the start of
// GlRenderer::Render until glFinish returns. Counters: draw calls per frame, the CPU side of a draw
// alone, and the heap allocations made during a draw at the C allocator: the renderer's own
// (`allocs_per_frame`, which must be 0; `allocating_frames` counts the frames with any) and the
// driver's (`driver_allocs_per_frame`: the software driver allocates inside its draw calls and buffer
// uploads, and when it compiles a shader variant for state it meets the first time). Without a
// display the window is SDL's off-screen one (EGL).

#include "platform/window/SdlWindow.h"
#include "bench/game/BenchGame.h"
#include "bench/support/AllocationCounter.h"
#include "core/Modules.h"
#include "core/PageMainGame.h"
#include "platform/engine/Engine.h"
#include "platform/gl/GlRenderer.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench::render {
namespace {

using game::kFrame;
constexpr int kWidth = 480, kHeight = 800;

// The window and its renderer first (the context must exist), then the game in a run.
class RenderedRun {
 public:
  RenderedRun() {
    std::string error;
    if (!window.Open("bench_render_frame", kWidth, kHeight, false, &error) || !renderer.Initialize(&error)) {
      std::fprintf(stderr, "bench_render_frame: %s\n", error.c_str());
      return;
    }
    int w = 0, h = 0;
    window.DrawableSize(w, h);
    if (w != kWidth || h != kHeight) {
      std::fprintf(stderr, "bench_render_frame: the window is %d x %d, not %d x %d\n", w, h, kWidth, kHeight);
      return;
    }
    game = std::make_unique<game::BenchGame>("bench_render_frame", kWidth, kHeight);
    if (!game->started) return;
    page = game->engine->FindComponentOfType<core::PageMainGame>();
    if (!page) {
      game->Fail("the main scene has no main page");
      return;
    }
    StartRun();
    ready = core::Modules::statusGame == core::StatusGame::play;
    if (!ready) game->Fail("the run did not reach play");
  }

  // A run from the menu's tap through the start glide, into the speed ramp.
  void StartRun() {
    page->ResetGame();
    for (int i = 0; i < 60; ++i) Frame();
    core::Modules::gameGuide = "NO";
    page->ClickPlayGame(false);
    for (int i = 0; i < 60 * 4 && core::Modules::statusGame != core::StatusGame::play; ++i) Frame();
    for (int i = 0; i < 60 && core::Modules::statusGame == core::StatusGame::play; ++i) Frame();
  }

  void Frame() {
    game->engine->Frame(kFrame);
    renderer.Render(*game->engine, kWidth, kHeight);
  }

  platform::window::SdlWindow window;  // destroyed last: its context outlives the renderer
  platform::gl::GlRenderer renderer;
  std::unique_ptr<game::BenchGame> game;
  core::PageMainGame* page = nullptr;
  bool ready = false;
};

void BM_RenderRunFrame(benchmark::State& state) {
  RenderedRun run;
  if (!run.ready) {
    state.SkipWithError("no OpenGL 3.3 context, or the game could not be brought into a run");
    return;
  }
  // A run and a half drawn untimed first: the software renderer compiles a shader variant the first
  // time it meets a combination of state (and allocates for it), which is not the frame's own cost.
  for (int i = 0; i < 60 * 25; ++i) {
    if (core::Modules::statusGame != core::StatusGame::play) run.StartRun();
    run.Frame();
  }
  using Clock = std::chrono::steady_clock;
  std::uint64_t allocations = 0, driverAllocations = 0, allocatingFrames = 0;
  std::int64_t frames = 0, drawCalls = 0, vertices = 0, runs = 1;
  double cpuSeconds = 0, worst = 0;
  std::vector<double> times;  // each frame's, for the median: a shared machine's spikes move the mean
  times.reserve(static_cast<size_t>(state.max_iterations));
  for (auto _ : state) {
    if (core::Modules::statusGame != core::StatusGame::play) {
      run.StartRun();  // outside the measured time: only the draws are timed
      ++runs;
    }
    run.game->engine->Frame(kFrame);
    glFinish();  // nothing of the previous frame is left in the measured one
    const std::uint64_t before = support::AllocationCount();
    const std::uint64_t driverBefore = support::DriverAllocationCount();
    const auto start = Clock::now();
    support::measuring = 1;
    run.renderer.Render(*run.game->engine, kWidth, kHeight);
    support::measuring = 0;
    const auto submitted = Clock::now();
    const std::uint64_t made = support::AllocationCount() - before;
    const std::uint64_t byDriver = support::DriverAllocationCount() - driverBefore;
    allocations += made;
    driverAllocations += byDriver;
    allocatingFrames += made > byDriver ? 1 : 0;
    glFinish();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    cpuSeconds += std::chrono::duration<double>(submitted - start).count();
    worst = std::max(worst, seconds);
    times.push_back(seconds);
    drawCalls += run.renderer.Stats().drawCalls;
    vertices += run.renderer.Stats().worldVertices + run.renderer.Stats().uiVertices;
    ++frames;
  }
  const double n = static_cast<double>(std::max<std::int64_t>(frames, 1));
  state.counters["draw_calls"] = static_cast<double>(drawCalls) / n;
  state.counters["vertices"] = static_cast<double>(vertices) / n;
  state.counters["cpu_ms"] = cpuSeconds * 1000 / n;
  state.counters["worst_ms"] = worst * 1000;
  if (!times.empty()) {
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2), times.end());
    state.counters["median_ms"] = times[times.size() / 2] * 1000;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations - driverAllocations) / n;
  state.counters["driver_allocs_per_frame"] = static_cast<double>(driverAllocations) / n;
  state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
  state.counters["runs"] = static_cast<double>(runs);
}
// A fixed count of frames (20 s of play), so that the game and the warm-up are set up once rather
// than once per round of the library's iteration estimate.
BENCHMARK(BM_RenderRunFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace
}  // namespace bench::render

int main(int argc, char** argv) {
  // Before the first context: llvmpipe reads its thread count once.
  setenv("LP_NUM_THREADS", "2", 0);
  const char* display = std::getenv("DISPLAY");
  if (!(display && *display)) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::fprintf(stderr, "bench_render_frame: LP_NUM_THREADS=%s, video driver %s\n", std::getenv("LP_NUM_THREADS"),
               std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "default");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
