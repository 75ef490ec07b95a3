#pragma once
// Runs the game's frame loop without a window: exactly 1/60 s of unscaled time per frame, as fast as
// the machine allows, driven by a timed input script and writing JSON Lines state dumps.

#include "app/AutoPlayer.h"
#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/Script.h"
#include "platform/data/Json.h"
#include "platform/engine/Input.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
}
namespace platform {
class SettingsStore;
}

namespace app {

class HeadlessRunner {
 public:
  explicit HeadlessRunner(Options options);
  ~HeadlessRunner();
  int Run();  // the process exit code: 0 fine, 1 a script command failed, 2 bad set-up

 private:
  struct TimedEvent {
    long long frame = 0;
    engine::InputEvent event;
  };

  bool Execute(const ScriptCommand& c);
  bool CallMethod(const ScriptCommand& c);
  void QueueGesture(const ScriptCommand& c);
  void QueueGesture(BotGesture gesture, float x, float y);  // the timed pointer events of a finger
  void QueueAt(long long frame, engine::InputEventKind kind, float x, float y,
               engine::KeyCode key = engine::KeyCode::Escape);
  void WriteDump(const std::string& label);
  platform::Json BuildDump(const std::string& label) const;

  bool Autoplay();  // the bot's turn before a frame; false once it has played all its runs

  Options options;
  AutoPlayer bot;
  GameSession session;
  engine::Engine* engine = nullptr;          // the session's, once it has started
  platform::SettingsStore* store = nullptr;
  std::vector<TimedEvent> pendingEvents;
  long long frame = 0;
  bool quitRequested = false;
  std::FILE* dumpFile = nullptr;
  bool dumpToStdout = false;
};

}  // namespace app
