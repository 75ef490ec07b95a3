#include "app/desktop/DesktopRunner.h"

#include "app/BotControls.h"
#include "app/desktop/DesktopInput.h"
#include "app/desktop/DesktopWindow.h"
#include "app/desktop/FocusPause.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SdlAudioOutput.h"
#include "platform/data/Json.h"
#include "platform/engine/ClassInfo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Value.h"
#include "platform/gl/GlRenderer.h"
#include "platform/net/HttpClient.h"
#include "platform/text/TextRasterizer.h"
#include "platform/ui/UISystem.h"
#include "core/GameStartup.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace app {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kLongestFrame = 0.1;  // after a stall (a dragged window) the game does not leap ahead

void QueuePointer(engine::Engine& engine, engine::InputEventKind kind, engine::Vector2 at) {
  engine::InputEvent e;
  e.kind = kind;
  e.position = at;
  engine.GetInput().Queue(e);
}

void QueueKey(engine::Engine& engine, engine::InputEventKind kind, engine::KeyCode key) {
  engine::InputEvent e;
  e.kind = kind;
  e.key = key;
  engine.GetInput().Queue(e);
}

bool WriteScreenshot(const gl::GlRenderer& renderer, int width, int height, const char* path) {
  engine::RgbaImage image;
  image.width = width;
  image.height = height;
  renderer.ReadPixels(width, height, image.pixels);
  std::string error;
  if (!engine::TextRasterizer::WritePng(image, path, &error)) {
    std::fprintf(stderr, "plovantix: %s\n", error.c_str());
    return false;
  }
  return true;
}


}  // namespace

void DesktopRunner::QueueAt(long long frame, engine::InputEventKind kind, float x, float y, engine::KeyCode key) {
  engine::InputEvent e;
  e.kind = kind;
  e.position = {x, y};
  e.key = key;
  pendingEvents.push_back({frame, e});
}

bool DesktopRunner::Execute(const ScriptCommand& c, long long frame, bool& quit) {
  using K = engine::InputEventKind;
  engine::Engine& engine = session.GetEngine();
  switch (c.verb) {
    case ScriptVerb::Press: QueueAt(frame, K::PointerDown, c.x, c.y); return true;
    case ScriptVerb::Move: QueueAt(frame, K::PointerMove, c.x, c.y); return true;
    case ScriptVerb::Release: {
      const auto p = engine.GetInput().PointerPosition();
      QueueAt(frame, K::PointerUp, p.x, p.y);
      return true;
    }
    case ScriptVerb::Tap:
    case ScriptVerb::Swipe:
    case ScriptVerb::DoubleTap: QueueGesture(c, frame); return true;
    case ScriptVerb::Key:
      QueueAt(frame, K::KeyDown, 0, 0, ScriptKeyCode(c.word));
      QueueAt(frame + 1, K::KeyUp, 0, 0, ScriptKeyCode(c.word));
      return true;
    case ScriptVerb::Quit: quit = true; return true;
    case ScriptVerb::Call:
      if (CallByName(engine, c.word, c.argument)) return true;
      std::fprintf(stderr, "plovantix: script line %d: cannot call %s\n", c.line, c.word.c_str());
      return false;
    case ScriptVerb::Set: return ScriptSetField(session.GetEngine(), c);
    case ScriptVerb::Dump:
      std::fprintf(stderr, "plovantix: script line %d: only the headless runner writes dumps\n", c.line);
      return false;
  }
  return true;
}

void DesktopRunner::QueueGesture(const ScriptCommand& c, long long frame) {
  BotGesture gesture = BotGesture::Tap;
  if (c.verb == ScriptVerb::DoubleTap) gesture = BotGesture::DoubleTap;
  if (c.verb == ScriptVerb::Swipe) {
    gesture = c.word == "left" ? BotGesture::Left : c.word == "right" ? BotGesture::Right
            : c.word == "up"   ? BotGesture::Up   : BotGesture::Down;
  }
  GestureSteps steps;
  const int n = BotGestureSteps(gesture, static_cast<float>(options.screenWidth),
                                static_cast<float>(options.screenHeight), steps, {c.x, c.y});
  for (int i = 0; i < n; ++i) QueueAt(frame + steps[i].frameOffset, steps[i].kind, steps[i].position.x, steps[i].position.y);
}

DesktopRunner::DesktopRunner(Options opts) : options(std::move(opts)) {}

DesktopRunner::~DesktopRunner() {
  renderer.reset();
  window.reset();
}

bool DesktopRunner::Open(std::string* error) {
  // A screenshot needs no screen: without a display SDL draws through EGL into its off-screen driver.
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!options.screenshot.empty() && !(display && *display) && !(wayland && *wayland)) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  }
  window = std::make_unique<DesktopWindow>();
  if (!window->Open(options.screenWidth, options.screenHeight, false, error)) {
    window.reset();
    // A display that gives no OpenGL 3.3 window (a dead X server, no GLX) still leaves EGL.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (options.screenshot.empty() || (driver && std::string_view(driver) == "offscreen")) return false;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    window = std::make_unique<DesktopWindow>();
    if (!window->Open(options.screenWidth, options.screenHeight, false, error)) {
      window.reset();
      return false;
    }
  }
  renderer = std::make_unique<gl::GlRenderer>();
  if (!renderer->Initialize(error)) {
    renderer.reset();
    window.reset();
    return false;
  }
  return true;
}

int DesktopRunner::Run() {
  if (!window || !renderer) return 2;
  std::string error;
  int width = 0, height = 0;
  window->DrawableSize(width, height);
  options.screenWidth = width;
  options.screenHeight = height;
  if (!session.Start(options, &error)) {
    std::fprintf(stderr, "plovantix: %s\n", error.c_str());
    return 2;
  }
  engine::Engine& engine = session.GetEngine();
  engine.GetSystem<engine::AudioSystem>().SetMixer(
      platform::SdlAudioOutput::OpenOrSilent(engine::AudioSystem::kDefaultVoices));

  std::optional<Script> script;
  if (!options.script.empty()) {
    script = Script::Load(options.script, &error);
    if (!script) {
      std::fprintf(stderr, "plovantix: %s\n", error.c_str());
      return 2;
    }
  }
  size_t nextCommand = 0;
  Uint64 drawTicks = 0;
  long long drawCalls = 0, framesDrawn = 0;
  bool failed = false;
  const bool screenshot = !options.screenshot.empty();
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const auto ticksPerFrame = static_cast<Uint64>(static_cast<double>(frequency) * kFrameSeconds);
  Uint64 last = SDL_GetPerformanceCounter();
  Uint64 next = last + ticksPerFrame;
  SDL_FingerID finger = 0;
  bool fingerDown = false;
  bool quit = false;
  int status = 0;
  for (long long frame = 0; !quit && (options.frames < 0 || frame < options.frames); ++frame) {
    window->DrawableSize(width, height);
    int windowWidth = 0, windowHeight = 0;
    window->WindowSize(windowWidth, windowHeight);
    auto toScreen = [&](float x, float y) { return WindowToScreen(x, y, windowWidth, windowHeight, width, height); };
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      switch (event.type) {
        case SDL_QUIT: quit = true; break;
        case SDL_WINDOWEVENT:
          if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) PauseRunOnFocusLoss(engine);
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          // Touches arrive as finger events; SDL's mouse copies of them would press twice.
          if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
          QueuePointer(engine, event.type == SDL_MOUSEBUTTONDOWN ? engine::InputEventKind::PointerDown
                                                                 : engine::InputEventKind::PointerUp,
                       toScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
          break;
        case SDL_MOUSEMOTION:
          if (event.motion.which == SDL_TOUCH_MOUSEID) break;
          QueuePointer(engine, engine::InputEventKind::PointerMove,
                       toScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          // The first finger down is the game's one finger until it is lifted.
          if (event.type == SDL_FINGERDOWN && !fingerDown) {
            fingerDown = true;
            finger = event.tfinger.fingerId;
          } else if (!fingerDown || event.tfinger.fingerId != finger) {
            break;
          }
          const engine::Vector2 at{event.tfinger.x * static_cast<float>(width),
                                   (1.0f - event.tfinger.y) * static_cast<float>(height)};
          engine::InputEventKind kind = engine::InputEventKind::PointerMove;
          if (event.type == SDL_FINGERDOWN) kind = engine::InputEventKind::PointerDown;
          if (event.type == SDL_FINGERUP) {
            kind = engine::InputEventKind::PointerUp;
            fingerDown = false;
          }
          QueuePointer(engine, kind, at);
          break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
          if (event.key.repeat) break;
          if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11) window->ToggleFullscreen();
          if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_BACKSPACE) {
            engine.GetSystem<engine::UISystem>().QueueBackspace();
          }
          if (auto key = KeyCodeFor(event.key.keysym.sym)) {
            QueueKey(engine, event.type == SDL_KEYDOWN ? engine::InputEventKind::KeyDown : engine::InputEventKind::KeyUp,
                     *key);
          }
          break;
        }
        case SDL_TEXTINPUT: engine.GetSystem<engine::UISystem>().QueueTextInput(event.text.text); break;
        default: break;
      }
    }
    if (quit) break;
    engine.GetInput().SetScreenSize(width, height);
    while (script && nextCommand < script->Commands().size() &&
           script->Commands()[nextCommand].seconds <= static_cast<double>(frame) * kFrameSeconds + 1e-9 && !quit) {
      failed |= !Execute(script->Commands()[nextCommand++], frame, quit);
    }
    if (quit) break;
    for (const TimedEvent& e : pendingEvents) {
      if (e.frame == frame) engine.GetInput().Queue(e.event);
    }
    std::erase_if(pendingEvents, [frame](const TimedEvent& e) { return e.frame <= frame; });

    const Uint64 now = SDL_GetPerformanceCounter();
    const double elapsed = std::clamp(static_cast<double>(now - last) / static_cast<double>(frequency), 0.0, kLongestFrame);
    last = now;
    // A screenshot's frames run faster than real time: as in the headless runner, replies arrive in
    // the frame after their request.
    if (screenshot) platform::HttpClient::FinishAll(2000);
    engine.Frame(frame == 0 || screenshot ? kFrameSeconds : elapsed);
    if (session.QuitRequested()) quit = true;  // the game's own quit button: this frame is still drawn
    if (!GameStartup::sceneError.empty()) {
      std::fprintf(stderr, "plovantix: %s\n", GameStartup::sceneError.c_str());
      status = 2;
      break;
    }
    const Uint64 drawStart = SDL_GetPerformanceCounter();
    renderer->Render(engine, width, height);
    drawTicks += SDL_GetPerformanceCounter() - drawStart;
    drawCalls += renderer->Stats().drawCalls;
    ++framesDrawn;
    const bool lastFrame = options.frames >= 0 && frame + 1 >= options.frames;
    if (screenshot && lastFrame && !WriteScreenshot(*renderer, width, height, options.screenshot.c_str())) status = 2;
    // A picture of game time: nobody watches the window, and nothing waits for the wall clock.
    if (screenshot) continue;
    window->Swap();

    // Wait for the next sixtieth of a second; after a long stall the schedule starts again from now.
    const Uint64 after = SDL_GetPerformanceCounter();
    if (after < next) SDL_Delay(static_cast<Uint32>((next - after) * 1000 / frequency));
    next += ticksPerFrame;
    const Uint64 woke = SDL_GetPerformanceCounter();
    if (woke > next + 6 * ticksPerFrame) next = woke;
  }
  if (screenshot && status == 0 && framesDrawn < options.frames) {
    std::fprintf(stderr, "plovantix: the game ended after %lld frames, before frame %lld: no picture written\n",
                 framesDrawn, options.frames);
    status = 2;
  }
  if (framesDrawn > 0) {
    const double perFrame = static_cast<double>(framesDrawn);
    std::fprintf(stderr, "plovantix desktop: %lld frames, %.1f draw calls and %.2f ms of drawing (CPU side) per frame\n",
                 framesDrawn, static_cast<double>(drawCalls) / perFrame,
                 static_cast<double>(drawTicks) * 1000.0 / static_cast<double>(frequency) / perFrame);
  }
  return status != 0 ? status : failed ? 1 : 0;
}

}  // namespace app
