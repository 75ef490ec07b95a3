// Cost of drawing one frame of a run at 480 x 800 with the desktop renderer, on a software renderer
// limited to two threads (LP_NUM_THREADS=2, as on a two-core machine; set here unless the caller set
// it). The game plays its run between the measured draws; the time of a draw runs from the start of
// GlRenderer::Render until glFinish returns. Counters: draw calls per frame, the CPU side of a draw
// alone, and the heap allocations made during a draw at the C allocator: the renderer's own
// (`allocs_per_frame`, which must be 0; `allocating_frames` counts the frames with any) and the
// driver's (`driver_allocs_per_frame`: the software driver allocates inside its draw calls and buffer
// uploads, and when it compiles a shader variant for state it meets the first time). Without a
// display the window is SDL's off-screen one (EGL).
//
// BM_RenderRunFrameRecording draws the same frames while the gameplay recorder records them into an
// MP4 file in a temporary folder: the measured time then also holds the frame's recording work on the
// game's thread (fetching the earlier frame's pixel buffer, copying it into the recorder's pool, and
// starting this frame's read-back). Its `allocs_per_frame` counts the game's thread alone; the
// encoder's worker threads are `encoder_allocs_per_frame`, and `recorded`, `dropped` the frames that
// reached the encoder and those left out because it was behind.

#include "platform/window/SdlWindow.h"
#include "app/desktop/FrameRecording.h"
#include "bench/game/BenchGame.h"
#include "bench/support/AllocationCounter.h"
#include "core/Modules.h"
#include "core/PageMainGame.h"
#include "platform/engine/Engine.h"
#include "platform/gl/GlRenderer.h"
#include "platform/recorder/Mp4Recorder.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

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

// The recorder of BM_RenderRunFrameRecording, recording into a folder of its own that goes with it.
struct BenchRecording {
  BenchRecording() {
    folder = std::filesystem::temp_directory_path() / ("bench-render-recording-" + std::to_string(::getpid()));
    platform::recorder::Mp4Recorder::Settings settings;
    settings.folder = folder.string();
    settings.filePrefix = "bench";
    recorder = std::make_unique<platform::recorder::Mp4Recorder>(std::move(settings));
    recorder->SetFrameSize(kWidth, kHeight);
    recording = std::make_unique<app::FrameRecording>(recorder.get());
  }
  ~BenchRecording() {
    recording.reset();
    recorder.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::filesystem::path folder;
  std::unique_ptr<platform::recorder::Mp4Recorder> recorder;
  std::unique_ptr<app::FrameRecording> recording;
};

void RenderRunFrames(benchmark::State& state, bool record) {
  RenderedRun run;
  if (!run.ready) {
    state.SkipWithError("no OpenGL 3.3 context, or the game could not be brought into a run");
    return;
  }
  std::unique_ptr<BenchRecording> video;
  if (record) {
    video = std::make_unique<BenchRecording>();
    if (!video->recorder->Ready()) {
      state.SkipWithError(("no video encoder: " + video->recorder->NotReadyReason()).c_str());
      return;
    }
  }
  // A run and a half drawn untimed first: the software renderer compiles a shader variant the first
  // time it meets a combination of state (and allocates for it), which is not the frame's own cost.
  for (int i = 0; i < 60 * 25; ++i) {
    if (core::Modules::statusGame != core::StatusGame::play) run.StartRun();
    run.Frame();
  }
  if (video) {
    video->recorder->Start();
    // The recording's first frames (the encoder's start) are not the steady frame's cost either.
    for (int i = 0; i < 60; ++i) {
      run.Frame();
      video->recording->AfterDraw(kWidth, kHeight, kFrame);
      video->recorder->Poll();
    }
  }
  using Clock = std::chrono::steady_clock;
  std::uint64_t allocations = 0, driverAllocations = 0, allocatingFrames = 0, encoderAllocations = 0;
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
    const std::uint64_t threadBefore = support::ThreadAllocationCount();
    const std::uint64_t threadDriverBefore = support::ThreadDriverAllocationCount();
    const auto start = Clock::now();
    support::measuring = 1;
    run.renderer.Render(*run.game->engine, kWidth, kHeight);
    if (video) video->recording->AfterDraw(kWidth, kHeight, kFrame);
    support::measuring = 0;
    const auto submitted = Clock::now();
    const std::uint64_t everyThread = support::AllocationCount() - before;
    const std::uint64_t everyDriver = support::DriverAllocationCount() - driverBefore;
    const std::uint64_t byThread = support::ThreadAllocationCount() - threadBefore;
    const std::uint64_t byThreadDriver = support::ThreadDriverAllocationCount() - threadDriverBefore;
    // Without a recording every allocation counts as the frame's (the driver's own threads included,
    // as before); with one, the encoder's threads are counted apart from the game's.
    const std::uint64_t made = video ? byThread + (everyDriver - byThreadDriver) : everyThread;
    const std::uint64_t byDriver = everyDriver;
    if (video) encoderAllocations += everyThread - made;
    allocations += made;
    driverAllocations += byDriver;
    allocatingFrames += made > byDriver ? 1 : 0;
    glFinish();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    if (video) video->recorder->Poll();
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
  if (video) {
    const bool finished = video->recorder->Finish();
    state.counters["encoder_allocs_per_frame"] = static_cast<double>(encoderAllocations) / n;
    state.counters["recorded"] = static_cast<double>(video->recorder->FramesEncoded());
    state.counters["dropped"] = static_cast<double>(video->recorder->FramesDropped());
    if (!finished) state.SkipWithError(("the recording failed: " + video->recorder->LastError()).c_str());
  }
}

void BM_RenderRunFrame(benchmark::State& state) { RenderRunFrames(state, false); }
void BM_RenderRunFrameRecording(benchmark::State& state) { RenderRunFrames(state, true); }
// A fixed count of frames (20 s of play), so that the game and the warm-up are set up once rather
// than once per round of the library's iteration estimate.
BENCHMARK(BM_RenderRunFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1200);
BENCHMARK(BM_RenderRunFrameRecording)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1200);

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
