#pragma once
// The headless runner's input script: one "<seconds> <command> [args]" per line, "#" starts a comment.
// Seconds count on the unscaled clock from the start of the run.

#include "platform/engine/Input.h"

namespace platform::engine {
class Engine;
}  // namespace platform::engine

#include <optional>
#include <string>
#include <vector>

namespace app {

inline constexpr double kFramesPerSecond = 60.0;  // the headless runner's fixed frame rate

enum class ScriptVerb { Press, Move, Release, Tap, Swipe, DoubleTap, Key, Type, Erase, Call, Set, Dump, Quit };

struct ScriptCommand {
  double seconds = 0;
  ScriptVerb verb = ScriptVerb::Quit;
  int line = 0;                 // line number in the file, for messages
  float x = 0, y = 0;           // press, move, tap
  std::string word;             // swipe direction, key name, Type.Member, dump label, typed text
  int count = 0;                // characters an erase takes back
  std::string argument;         // the rest of the line for call and set ("" when none)
};

class Script {
 public:
  // Parses a whole script; nullopt with `error` ("FILE:LINE: problem") on the first bad line.
  static std::optional<Script> Parse(const std::string& text, const std::string& fileName, std::string* error);
  static std::optional<Script> Load(const std::string& path, std::string* error);

  const std::vector<ScriptCommand>& Commands() const { return commands; }  // in time order, file order for ties

 private:
  std::vector<ScriptCommand> commands;
};

// The key a script's `key NAME` presses (the names the parser accepts; anything else is Escape).
platform::engine::KeyCode ScriptKeyCode(const std::string& name);

// Plays a `set Type.field value` line on the engine's scene: a value that reads as JSON (a number,
// true, a list) is taken as such, anything else as text. False, with the reason on stderr, when the
// field, its component or the value's fit is missing.
bool ScriptSetField(platform::engine::Engine& engine, const ScriptCommand& c);

}  // namespace app
