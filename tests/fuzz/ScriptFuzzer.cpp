// The headless runner's script parser on any text, read from a file as --script reads it.
#include "app/Script.h"
#include "tests/fuzz/FuzzInput.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

// Each input is written to a scratch file and loaded: a refusal must carry a reason, and an
// accepted script must hold finite positions and finite, non-negative times that never decrease.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (fuzz::QuietLogs(), true);
  (void)quiet;
  const std::string path = fuzz::WriteScratchFile("play.txt", {reinterpret_cast<const char*>(data), size});
  std::string error;
  const auto script = app::Script::Load(path, &error);
  if (!script) {
    if (error.empty()) {
      std::fprintf(stderr, "a script refused without a reason\n");
      std::abort();
    }
    return 0;
  }
  // Below any accepted time, so a first command at 0 passes. Equal times pass too; 2 followed by
  // 1.5 aborts.
  double previous = -1;
  for (const app::ScriptCommand& c : script->Commands()) {
    if (!std::isfinite(c.seconds) || c.seconds < 0 || c.seconds < previous || !std::isfinite(c.x) ||
        !std::isfinite(c.y)) {
      std::fprintf(stderr, "line %d: a time or place that cannot be played\n", c.line);
      std::abort();
    }
    previous = c.seconds;
    if (c.verb == app::ScriptVerb::Key) (void)app::ScriptKeyCode(c.word);
  }
  return 0;
}
