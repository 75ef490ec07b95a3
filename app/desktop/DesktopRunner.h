#pragma once
// The game in a window: the same start-up as the headless runner (GameSession), then the engine's
// frame loop at 60 frames per second of real time, drawn by the OpenGL renderer, with the mouse
// (a finger), touch, the keyboard and sound. Losing the focus pauses a run through the game's own
// pause operation; closing the window quits (the profile is flushed by every write and at the end).
//
// With --frames N the window closes after N frames. With --script FILE its commands are played at
// their times (frame / 60 s, as headless; taps, swipes and double taps are the same timed pointer
// events); dump is headless-only. With --screenshot FILE.png the game is drawn at exactly 60 frames per
// second of game time, as fast as the machine allows (on SDL's off-screen driver when there is no
// display), and frame N of --frames N is written as a PNG picture.

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/Script.h"
#include "platform/engine/Input.h"

#include <memory>
#include <string>
#include <vector>

namespace gl {
class GlRenderer;
}

namespace app {

class DesktopWindow;

class DesktopRunner {
 public:
  explicit DesktopRunner(Options options);
  ~DesktopRunner();
  // Opens the window and its renderer; false with `error` when this machine cannot show one.
  bool Open(std::string* error);
  int Run();  // after Open: 0 fine, 1 a script command failed, 2 bad set-up

 private:
  struct TimedEvent {
    long long frame = 0;
    engine::InputEvent event;
  };
  bool Execute(const ScriptCommand& c, long long frame, bool& quit);
  void QueueGesture(const ScriptCommand& c, long long frame);
  void QueueAt(long long frame, engine::InputEventKind kind, float x, float y, engine::KeyCode key = engine::KeyCode::Escape);

  std::vector<TimedEvent> pendingEvents;
  Options options;
  GameSession session;                       // destroyed last: the engine outlives the window's loop
  std::unique_ptr<DesktopWindow> window;
  std::unique_ptr<gl::GlRenderer> renderer;  // destroyed before the window (its context)
};

}  // namespace app
