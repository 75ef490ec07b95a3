#pragma once
// The options of the plovantix executable.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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
  std::string scene;            // --scene NAME: the scene to start in (default: the game's "Loading")
  std::string deviceLanguage;   // --device-language NAME: the device's language ("Russian"), for tests
  std::string deviceId;         // --device-id ID: the device's identifier, for tests
  int todayYear = 0, todayMonth = 0, todayDay = 0;  // --today YYYY-MM-DD: the device's date, for tests
  bool autoplay = false;        // --autoplay: a bot plays whole runs
  int runs = 1;                 // --runs N: how many runs the bot plays (then a summary)
  std::string screenshot;       // --screenshot FILE.png: draw off-screen when there is no display, write frame N
  std::string record;           // --record FILE.mp4: the first gameplay recording's file; headless, frames are drawn off-screen
  std::optional<std::string> browser;  // --browser PROGRAM: opens web addresses (default xdg-open; headless: none)
  std::string service;          // --service URL: the web service's base address (default: start the embedded one)
  bool social = true;           // --no-social: no social network, even with a web service
  std::string rooms;            // --rooms HOST:PORT: the room relay of online races (default: the RoomsAddress
                                // setting, else the local relay)
  bool online = false;          // --online: the autoplay bot races an opponent instead of running alone
  std::string geocoder;         // --geocoder URL: the reverse-geocoding service's base address (default: the GeocoderUrl setting)
  std::optional<std::pair<double, double>> location;  // --location LAT,LON: the device's position (default: the Location setting)
  bool allowLocation = false;   // --allow-location: the player allows location access (default: the AllowLocation setting)
};

// Parses argv; nullopt with `error` for a bad option or value.
std::optional<Options> ParseCommandLine(int argc, const char* const* argv, std::string* error);
const char* UsageText();
bool IsServiceAddress(std::string_view url);  // an http or https base address
bool IsRoomsAddress(std::string_view endpoint);  // HOST:PORT with a port of 1 to 65535
// "LAT,LON" in degrees with a point (latitude -90..90, longitude -180..180); nullopt otherwise.
std::optional<std::pair<double, double>> ParsePosition(std::string_view text);

}  // namespace app
