/*
 * Runs the game in an SDL window drawn with OpenGL. Open has to succeed before Run, which then
 * starts the session and repeats one cycle per frame: window events, script input, game step,
 * drawing, swap and wait. With a screenshot asked for, the same loop takes fixed steps, shows
 * nothing and writes its last frame as a PNG. The steps share the frame's size and length through
 * members, and times are kept in ticks of SDL's performance counter.
 */
#include "app/desktop/DesktopRunner.h"

#include "app/desktop/FocusPause.h"
#include "core/GameIdentity.h"
#include "core/GameStartup.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SdlAudioOutput.h"
#include "platform/engine/Engine.h"
#include "platform/gl/GlRenderer.h"
#include "platform/net/HttpClient.h"
#include "platform/text/TextRasterizer.h"
#include "platform/window/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace app {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kLongestFrame = 0.1;  // after a stall (a dragged window) the game does not leap ahead
constexpr const char* kTitle = core::GameIdentity::kProductName;

// Reads back what the renderer has drawn, so it has to follow the Render call of the frame it is
// to show.
bool WriteScreenshot(const platform::gl::GlRenderer& renderer, int width, int height, const char* path) {
  platform::text::RgbaImage image;
  image.width = width;
  image.height = height;
  renderer.ReadPixels(width, height, image.pixels);
  std::string error;
  if (!platform::text::TextRasterizer::WritePng(image, path, &error)) {
    std::fprintf(stderr, "plovantix: %s\n", error.c_str());
    return false;
  }
  return true;
}

}  // namespace

DesktopRunner::DesktopRunner(Options opts) : options(std::move(opts)) {}

// The player refers to the session's engine and the recording to its video recorder, so both go
// while the session still exists. The renderer goes before the window because OpenGL resources can
// only be released while their context lives.
DesktopRunner::~DesktopRunner() {
  player.reset();
  recording.reset();
  renderer.reset();
  window.reset();
}

bool DesktopRunner::Open(std::string* error) {
  // A screenshot needs no screen: without a display SDL draws through EGL into its off-screen driver.
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display, just like one that is missing.
  if (!options.screenshot.empty() && !(display && *display) && !(wayland && *wayland)) {
    // The last argument, 0, leaves a driver chosen in the environment as it is.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  }
  window = std::make_unique<platform::window::SdlWindow>();
  if (!window->Open(kTitle, options.screenWidth, options.screenHeight, false, error)) {
    window.reset();
    // A display that gives no OpenGL 3.3 window (a dead X server, no GLX) still leaves EGL.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // Trying again makes sense only for a screenshot, and only if the off-screen driver is not the
    // one that has just failed. The variable is read afresh because it may have been set above.
    if (options.screenshot.empty() || (driver && std::string_view(driver) == "offscreen")) return false;
    // This time the value must replace whatever is there, since that driver could not open a
    // window. After a successful second try `error` may still hold the first one's text, so
    // callers should go by the return value.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    window = std::make_unique<platform::window::SdlWindow>();
    if (!window->Open(kTitle, options.screenWidth, options.screenHeight, false, error)) {
      window.reset();
      return false;
    }
  }
  renderer = std::make_unique<platform::gl::GlRenderer>();
  if (!renderer->Initialize(error)) {
    // Both pointers are cleared on failure, which is what makes a later Run return 2.
    renderer.reset();
    window.reset();
    return false;
  }
  return true;
}

int DesktopRunner::Run() {
  // The order matters: StartGame uses the window without checking it.
  if (!window || !renderer || !StartGame()) return 2;
  int status = 0;
  // A negative frame count means no limit.
  for (long long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
    if (!HandleWindowEvents()) break;
    player->PlayDue(frame);
    if (player->QuitRequested()) break;
    player->DeliverDue(frame);
    if (!StepGame(frame)) {
      status = 2;
      break;
    }
    // Draw fails only when the picture of the last frame cannot be written, so the loop is about
    // to end anyway and needs no break.
    if (!Draw(frame)) status = 2;
    // A picture of game time: nobody watches the window, and nothing waits for the wall clock,
    // except in a race, which keeps to the clock of the other player.
    if (!screenshot) window->Swap();
    if (!screenshot || !options.rooms.empty()) WaitForNextFrame();
    if (session.QuitRequested()) break;  // the game's own quit button: its last frame is still shown
  }
  if (recording) recording->Flush();
  // Catches a run that ended early: with 300 frames asked for and a quit after 120, the frame to
  // be pictured was never drawn. Without this the run would report success and leave no file.
  if (screenshot && status == 0 && framesDrawn < options.frames) {
    std::fprintf(stderr, "plovantix: the game ended after %lld frames, before frame %lld: no picture written\n",
                 framesDrawn, options.frames);
    status = 2;
  }
  PrintStatistics();
  // A failed set-up, scene or picture outranks a failed script command.
  return status != 0 ? status : player->Failed() ? 1 : 0;
}

bool DesktopRunner::StartGame() {
  std::string error;
  // The size in pixels replaces the one asked for, as a 1280 x 720 window may have 2560 x 1440
  // pixels on a high-density screen. The session and the script's gestures are then laid out in
  // real pixels.
  window->DrawableSize(width, height);
  options.screenWidth = width;
  options.screenHeight = height;
  if (!session.Start(options, &error)) {
    std::fprintf(stderr, "plovantix: %s\n", error.c_str());
    return false;
  }
  platform::engine::Engine& engine = session.GetEngine();
  engine.GetSystem<platform::audio::AudioSystem>().SetMixer(
      platform::audio::SdlAudioOutput::OpenOrSilent(platform::audio::AudioSystem::kDefaultVoices));
  if (!options.script.empty()) {
    script = Script::Load(options.script, &error);
    if (!script) {
      std::fprintf(stderr, "plovantix: %s\n", error.c_str());
      return false;
    }
  }
  player = std::make_unique<ScriptPlayer>(engine, options.screenWidth, options.screenHeight, [](const ScriptCommand& c) {
    std::fprintf(stderr, "plovantix: script line %d: only the headless runner writes dumps\n", c.line);
    // Returning false marks the player as failed, so a script with a dump ends in exit code 1
    // here.
    return false;
  });
  // The player keeps a pointer into the `script` member, which must not be replaced while it
  // plays.
  player->SetScript(script ? &*script : nullptr);
  recording = std::make_unique<FrameRecording>(session.VideoRecorder());
  screenshot = !options.screenshot.empty();
  frequency = SDL_GetPerformanceFrequency();
  // The fraction is cut off: a counter of 1,000,000,000 ticks per second gives 16,666,666 per
  // frame.
  ticksPerFrame = static_cast<std::uint64_t>(static_cast<double>(frequency) * kFrameSeconds);
  // Read at the very end of the set-up, so that loading time does not count towards the first
  // frame's schedule.
  lastFrameStart = SDL_GetPerformanceCounter();
  nextFrameDue = lastFrameStart + ticksPerFrame;
  return true;
}

bool DesktopRunner::HandleWindowEvents() {
  platform::engine::Engine& engine = session.GetEngine();
  // Asked again on every frame because the window's size can change; Draw uses the same values as
  // the engine's input.
  window->DrawableSize(width, height);
  const platform::window::WindowEvents events = window->PollEvents(engine);
  if (events.focusLost) PauseRunOnFocusLoss(engine);
  if (events.quit) return false;
  engine.GetInput().SetScreenSize(width, height);
  return true;
}

bool DesktopRunner::StepGame(long long frame) {
  const std::uint64_t now = SDL_GetPerformanceCounter();
  // A stall of 3 s counts as 0.1 s of game time, and the rest is dropped, not made up later.
  const double elapsed =
      std::clamp(static_cast<double>(now - lastFrameStart) / static_cast<double>(frequency), 0.0, kLongestFrame);
  lastFrameStart = now;
  // A screenshot's frames run faster than real time: as in the headless runner, replies arrive in
  // the frame after their request.
  if (screenshot) platform::net::HttpClient::FinishAll(2000);
  if (screenshot) session.WaitForShareHelpers();
  // The first frame has no earlier one to measure from, and a screenshot needs fixed steps so that
  // a frame number stands for the same game time on any machine.
  frameSeconds = frame == 0 || screenshot ? kFrameSeconds : elapsed;
  session.GetEngine().Frame(frameSeconds);
  if (!core::GameStartup::sceneError.empty()) {
    std::fprintf(stderr, "plovantix: %s\n", core::GameStartup::sceneError.c_str());
    return false;
  }
  return true;
}

bool DesktopRunner::Draw(long long frame) {
  const std::uint64_t drawStart = SDL_GetPerformanceCounter();
  renderer->Render(session.GetEngine(), width, height);
  recording->AfterDraw(width, height, frameSeconds);
  // Covers the recording as well as the rendering, so the printed milliseconds include both.
  drawTicks += SDL_GetPerformanceCounter() - drawStart;
  drawCalls += renderer->Stats().drawCalls;
  ++framesDrawn;
  // Frames count from 0, so with 300 asked for the last one is 299.
  const bool lastFrame = options.frames >= 0 && frame + 1 >= options.frames;
  return !(screenshot && lastFrame) || WriteScreenshot(*renderer, width, height, options.screenshot.c_str());
}

void DesktopRunner::WaitForNextFrame() {
  // Wait for the next sixtieth of a second; after a long stall the schedule starts again from now.
  const std::uint64_t after = SDL_GetPerformanceCounter();
  // Whole milliseconds are rounded down: 16.6 ms left means a delay of 16. The error does not add
  // up, because the due time advances by a fixed step and not from the moment of waking.
  if (after < nextFrameDue) SDL_Delay(static_cast<Uint32>((nextFrameDue - after) * 1000 / frequency));
  nextFrameDue += ticksPerFrame;
  const std::uint64_t woke = SDL_GetPerformanceCounter();
  // Up to six frames behind (about 100 ms), shorter waits catch up with the schedule. Beyond that
  // it is given up, or a long stall would be followed by a burst of frames with no wait between
  // them.
  if (woke > nextFrameDue + 6 * ticksPerFrame) nextFrameDue = woke;
}

void DesktopRunner::PrintStatistics() const {
  // The averages below divide by this count.
  if (framesDrawn == 0) return;
  const double perFrame = static_cast<double>(framesDrawn);
  std::fprintf(stderr, "plovantix desktop: %lld frames, %.1f draw calls and %.2f ms of drawing (CPU side) per frame\n",
               framesDrawn, static_cast<double>(drawCalls) / perFrame,
               static_cast<double>(drawTicks) * 1000.0 / static_cast<double>(frequency) / perFrame);
}

}  // namespace app
