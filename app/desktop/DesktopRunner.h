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
// display; with --rooms at 60 a second of real time, since a race keeps to the other player's clock),
// and frame N of --frames N is written as a PNG picture. Drawn frames go to the gameplay
// recorder (FrameRecording) while it records.

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "app/desktop/FrameRecording.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform::gl {
class GlRenderer;
}  // namespace platform::gl
namespace platform::window {
class SdlWindow;
}  // namespace platform::window

namespace app {

class DesktopRunner {
 public:
  explicit DesktopRunner(Options options);
  ~DesktopRunner();
  // Opens the window and its renderer; false with `error` when this machine cannot show one.
  bool Open(std::string* error);
  int Run();  // after Open: 0 fine, 1 a script command failed, 2 bad set-up

 private:
  // The parts of Run: the start, then each frame's steps in this order, then the statistics.
  bool StartGame();                   // the session, its sound and the script; false on bad set-up
  bool HandleWindowEvents();          // the window's events into the game; false once it is closed
  bool StepGame(long long frame);     // one frame of the game; false when a scene could not be built
  bool Draw(long long frame);         // draws the frame (and the screenshot); false when that fails
  void WaitForNextFrame();            // paces the loop to 60 frames per second of real time
  void PrintStatistics() const;       // frames drawn, draw calls and drawing time per frame

  Options options;
  GameSession session;                       // destroyed last: the engine outlives the window's loop
  std::unique_ptr<platform::window::SdlWindow> window;
  std::unique_ptr<platform::gl::GlRenderer> renderer;  // destroyed before the window (its context)
  std::unique_ptr<FrameRecording> recording;           // its pixel buffers too
  std::optional<Script> script;
  std::unique_ptr<ScriptPlayer> player;
  bool screenshot = false;                   // frames of game time, drawn off-screen as fast as possible
  int width = 0, height = 0;                 // the frame buffer's pixels
  double frameSeconds = 0;                   // the time the frame under way stands for
  // Pacing, in ticks of SDL's performance counter.
  std::uint64_t frequency = 1, ticksPerFrame = 1, lastFrameStart = 0, nextFrameDue = 0;
  // Drawing statistics.
  std::uint64_t drawTicks = 0;
  long long drawCalls = 0, framesDrawn = 0;
};

}  // namespace app
