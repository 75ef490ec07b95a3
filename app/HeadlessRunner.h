#pragma once
// Runs the game's frame loop without a window: exactly 1/60 s of unscaled time per frame, as fast as
// the machine allows, driven by a timed input script and writing JSON Lines state dumps. With a frame
// drawer (--record) each frame is also drawn, off-screen, for the gameplay recorder.

#include "app/AutoPlayer.h"
#include "app/CommandLine.h"
#include "app/FrameDrawer.h"
#include "app/GameSession.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "platform/data/Json.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace platform::engine {
class Engine;
}  // namespace platform::engine
namespace platform::store {
class SettingsStore;
}  // namespace platform::store

namespace app {

class HeadlessRunner {
 public:
  explicit HeadlessRunner(Options options, std::unique_ptr<FrameDrawer> drawer = nullptr);
  ~HeadlessRunner();
  int Run();  // the process exit code: 0 fine, 1 a script command failed, 2 bad set-up

 private:
  void WriteDump(const std::string& label);
  platform::data::Json BuildDump(const std::string& label) const;

  bool Autoplay();  // the bot's turn before a frame; false once it has played all its runs

  Options options;
  AutoPlayer bot;
  GameSession session;
  std::unique_ptr<FrameDrawer> drawer;       // destroyed before the session: its frames go to the session's recorder
  platform::engine::Engine* engine = nullptr;          // the session's, once it has started
  platform::store::SettingsStore* store = nullptr;
  std::unique_ptr<ScriptPlayer> player;      // the script's and the bot's input, once the session has started
  long long frame = 0;
  std::FILE* dumpFile = nullptr;
  bool dumpToStdout = false;
};

}  // namespace app
