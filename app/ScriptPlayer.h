#pragma once
// Plays input into a running game the way a player gives it, for every front end that plays scripts
// (the headless runner, the desktop window) and for the autoplay bot: a script's commands at their
// times, gestures as the timed pointer events of a finger, keys as a press and a release on the next
// frame, and calls and field settings through the class tables by name.

#include "app/AutoPlayer.h"
#include "app/Script.h"
#include "platform/engine/Input.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::engine {
class Engine;
}  // namespace platform::engine

namespace app {

// Calls `call` ("Type.Method", a static method or the method of the scene's first component of that
// type) with `argument` ("" for none). False, with the reason in `problem` when given, when the
// method or its component is missing or the argument is missing or does not fit.
bool CallByName(platform::engine::Engine& engine, std::string_view call, const std::string& argument,
                std::string* problem = nullptr);

class ScriptPlayer {
 public:
  // A `dump LABEL` command; false when the front end cannot write it.
  using DumpWriter = std::function<bool(const ScriptCommand& command)>;

  // Gestures are laid out on a screen of `screenWidth` x `screenHeight` pixels.
  ScriptPlayer(platform::engine::Engine& engine, int screenWidth, int screenHeight, DumpWriter dump);

  void SetScript(const Script* script);  // played from its first command; nullptr for none

  // Runs the commands due by `frame` (at 60 frames per second), until a `quit`.
  void PlayDue(long long frame);
  bool QuitRequested() const { return quitRequested; }
  bool Failed() const { return failed; }       // a command failed (its reason went to stderr)

  // The events of a finger's gesture, from `frame` on; a tap lands at (x, y).
  void QueueGesture(BotGesture gesture, float x, float y, long long frame);
  // Moves the events due at `frame` into the engine's input.
  void DeliverDue(long long frame);

 private:
  struct TimedEvent {
    long long frame = 0;
    platform::engine::InputEvent event;
  };

  bool Execute(const ScriptCommand& c, long long frame);
  void QueueAt(long long frame, platform::engine::InputEventKind kind, float x, float y,
               platform::engine::KeyCode key = platform::engine::KeyCode::Escape);

  platform::engine::Engine& engine;
  float width, height;
  DumpWriter dump;
  const Script* script = nullptr;
  size_t next = 0;
  std::vector<TimedEvent> pendingEvents;
  bool quitRequested = false;
  bool failed = false;
};

}  // namespace app
