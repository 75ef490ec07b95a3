#pragma once
// The options of the plovantix executable.

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
  bool headless = false;        // --headless: no window, exactly 60 frames per second of game time
  bool help = false;            // --help
  bool hasDesktopQuery = false; // --has-desktop: exit 0 when a desktop window can be opened
  std::string profile;          // --profile DIR ("" = the default folder)
  std::uint64_t seed = 1;       // --seed N
  int screenWidth = 480;        // --screen WxH
  int screenHeight = 800;
  long long frames = -1;        // --frames N (-1 = the default for the mode)
  std::string script;           // --script FILE
  std::string dump;             // --dump FILE|- ("" = no dumps)
};

// Parses argv; nullopt with `error` for a bad option or value.
std::optional<Options> ParseCommandLine(int argc, const char* const* argv, std::string* error);
const char* UsageText();

}  // namespace app
