/*
 * Turns the program's arguments into an Options value, or refuses them with one message.
 * ParseCommandLine walks argv once, checking values with the small text checks defined before it,
 * and leaves the rules between options until the whole line is read, so those rules hold in
 * whatever order the options come. The first refusal ends the parse. The checks look at the text
 * alone: no file is opened and no address is contacted. The help text is kept separately and
 * shares no data with the parser.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <string_view>

namespace app {
namespace {
// Reads a number that must fill the whole text: from_chars skips no leading space and takes no
// plus sign, and a number too large for T is an error. `out` may already be written when the
// answer is false ("12x" stores 12), so use it only after true.
template <class T>
bool ParseWhole(std::string_view text, T& out) {
  if (text.empty()) return false;
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  // The end pointer shows what was left over: "60fps" parses as 60 without an error, but stops at
  // the 'f' and is refused.
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}
}  // namespace

bool IsServiceAddress(std::string_view url) {
  const bool http = url.rfind("http://", 0) == 0, https = url.rfind("https://", 0) == 0;
  // The prefixes are 7 and 8 characters long, so at least one character must follow; what follows
  // is not examined.
  return (http && url.size() > 7) || (https && url.size() > 8);
}

// Latitude comes first, then longitude, split at the first comma. "48.85,2.35" gives 48.85 and
// 2.35; "48.85, 2.35" is refused because the space is not skipped, and "1,2,3" because the second
// part stops at its comma.
std::optional<std::pair<double, double>> ParsePosition(std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  double latitude = 0, longitude = 0;
  const auto number = [](std::string_view part, double& out) {
    if (part.empty()) return false;
    // The fixed format takes no exponent: "1e1" stops at the 'e' and fails the end test below.
    auto r = std::from_chars(part.data(), part.data() + part.size(), out, std::chars_format::fixed);
    return r.ec == std::errc() && r.ptr == part.data() + part.size();
  };
  if (!number(text.substr(0, comma), latitude) || !number(text.substr(comma + 1), longitude)) return std::nullopt;
  // The limits themselves are allowed, so 90 and -180 pass.
  if (latitude < -90 || latitude > 90 || longitude < -180 || longitude > 180) return std::nullopt;
  return std::pair{latitude, longitude};
}

// One string literal joined from its lines, so the caller has nothing to free. The defaults named
// in it are plain words: changing one in the code means changing it here too.
const char* UsageText() {
  return "usage: plovantix [--headless] [options]\n"
         "  --headless        run without a window at exactly 60 frames per second of game time\n"
         "  --profile DIR     folder of the settings store (default $XDG_DATA_HOME/plovantix)\n"
         "  --seed N          seed of the random generator (default 1)\n"
         "  --screen WxH      screen size in pixels (default 480x800)\n"
         "  --frames N        stop after N frames (default 600, or as long as the script needs)\n"
         "  --script FILE     timed input: '<seconds> <command> [args]' per line\n"
         "  --dump FILE|-     write state dumps as JSON Lines to FILE or stdout\n"
         "  --scene NAME      start in this scene (Loading, MainGame, or Demo: a small engine demo)\n"
         "  --device-language NAME  the device's language, for example Russian (tests)\n"
         "  --device-id ID    the device's identifier (tests)\n"
         "  --today YYYY-MM-DD  the device's local date (tests)\n"
         "  --autoplay        a bot plays whole runs with swipes and taps, one line per run\n"
         "  --runs N          the bot plays N runs, then prints a summary (implies --autoplay)\n"
         "  --screenshot FILE.png  draw the game (off-screen when there is no display) at 60 frames per\n"
         "                    second of game time and write frame N of --frames N as a PNG picture\n"
         "  --record FILE.mp4 the first gameplay recording (record button) goes to this file, later ones\n"
         "                    beside it; with --headless the frames are drawn off-screen for it\n"
         "  --browser PROGRAM the program given a web address (or a recording's folder) to open (default\n"
         "                    xdg-open; the headless runner opens none without this option)\n"
         "  --service URL     base address of the leaderboard and missions service (default: the ServiceUrl\n"
         "                    setting, else the embedded service started with the game)\n"
         "  --no-social       no social network (default: the web service's social accounts, friends and\n"
         "                    scores, logged in with the device's identifier)\n"
         "  --rooms HOST:PORT the room relay of online races (default: the RoomsAddress setting, else the\n"
         "                    local relay, which the desktop game starts when none answers); a headless run\n"
         "                    with it keeps to real time, the other player's clock\n"
         "  --online          with --autoplay: the bot finds an opponent, races and reports the result\n"
         "  --geocoder URL    base address of the reverse-geocoding service that names the player's country\n"
         "                    (default: the GeocoderUrl setting; none: the country is guessed from the language)\n"
         "  --location LAT,LON  the device's position in degrees (default: the Location setting; none: no\n"
         "                    location service)\n"
         "  --allow-location  the player allows location access (default: the AllowLocation setting, off)\n"
         "  --help            print this text\n"
         "script commands: press X Y, move X Y, release, tap X Y, swipe left|right|up|down, doubletap,\n"
         "  key escape|left|right|up|down|space|return|f11, call Type.Method [arg], set Type.field value,\n"
         "  dump LABEL, quit (X Y in pixels from the bottom-left corner)\n";
}

// Splits at the last colon, so a host may itself contain colons: "[::1]:7000" gives the host
// "[::1]" and the port 7000. An empty host is refused.
bool IsRoomsAddress(std::string_view endpoint) {
  const auto colon = endpoint.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  const std::string_view host = endpoint.substr(0, colon), port = endpoint.substr(colon + 1);
  for (const char c : host) {
    if (static_cast<unsigned char>(c) <= ' ' || c == '/' || c == '?' || c == '#' || c == '@') return false;
  }
  int number = 0;
  // Reading into an int lets 70000 or -1 parse and then fail the range, while an empty port
  // already fails in ParseWhole.
  return ParseWhole(port, number) && number >= 1 && number <= 65535;
}

// Returns nothing on the first refusal, dropping whatever was filled in until then. `error` may be
// null and is left untouched on success. A repeated option with a value overwrites the earlier
// one.
std::optional<Options> ParseCommandLine(int argc, const char* const* argv, std::string* error) {
  Options o;
  auto fail = [&](const std::string& message) {
    if (error) *error = message;
    return std::nullopt;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&](std::string_view& out) -> bool {
      if (i + 1 >= argc) return false;
      // Moves the loop's own index, so the value is not read again as an option. Whatever comes
      // next is taken, even with dashes: "--profile --headless" names a folder "--headless".
      out = argv[++i];
      return true;
    };
    std::string_view v;
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--has-desktop") {
      o.hasDesktopQuery = true;
    } else if (arg == "--profile") {
      if (!value(v) || v.empty()) return fail("--profile needs a folder");
      o.profile = v;
    } else if (arg == "--seed") {
      if (!value(v) || !ParseWhole(v, o.seed)) return fail("--seed needs a whole number");
    } else if (arg == "--screen") {
      if (!value(v)) return fail("--screen needs WxH");
      const auto x = v.find('x');
      // "480x800" splits at index 3 into 480 and 800. A second 'x' stays in the height and makes
      // it fail; sides from 16 to 16384 are accepted.
      if (x == std::string_view::npos || !ParseWhole(v.substr(0, x), o.screenWidth) ||
          !ParseWhole(v.substr(x + 1), o.screenHeight) || o.screenWidth < 16 || o.screenHeight < 16 ||
          o.screenWidth > 16384 || o.screenHeight > 16384) {
        return fail("--screen needs WxH, for example 480x800");
      }
    } else if (arg == "--frames") {
      // Zero passes here; the check after the loop asks for at least one when a screenshot is
      // wanted.
      if (!value(v) || !ParseWhole(v, o.frames) || o.frames < 0) return fail("--frames needs a whole number of frames");
    } else if (arg == "--script") {
      if (!value(v) || v.empty()) return fail("--script needs a file");
      o.script = v;
    } else if (arg == "--dump") {
      if (!value(v) || v.empty()) return fail("--dump needs a file or -");
      o.dump = v;
    } else if (arg == "--autoplay") {
      o.autoplay = true;
    } else if (arg == "--runs") {
      if (!value(v) || !ParseWhole(v, o.runs) || o.runs < 1) return fail("--runs needs a whole number of at least 1");
      // Setting this here lets --runs satisfy the --online check without --autoplay being given.
      o.autoplay = true;
    } else if (arg == "--scene") {
      if (!value(v) || v.empty()) return fail("--scene needs a scene name");
      o.scene = v;
    } else if (arg == "--device-language") {
      if (!value(v) || v.empty()) return fail("--device-language needs a language name");
      o.deviceLanguage = v;
    } else if (arg == "--device-id") {
      if (!value(v) || v.size() < 5) return fail("--device-id needs at least five characters");
      o.deviceId = v;
    } else if (arg == "--today") {
      // The length test must come first: it keeps the fixed positions and slices below inside the
      // text. "2024-03-09" gives 2024, 3 and 9, while "2024-3-09" has nine characters and is
      // refused.
      if (!value(v) || v.size() != 10 || v[4] != '-' || v[7] != '-' || !ParseWhole(v.substr(0, 4), o.todayYear) ||
          !ParseWhole(v.substr(5, 2), o.todayMonth) || !ParseWhole(v.substr(8, 2), o.todayDay) || o.todayMonth < 1 ||
          o.todayMonth > 12 || o.todayDay < 1 || o.todayDay > 31) {
        return fail("--today needs a date as YYYY-MM-DD");
      }
    } else if (arg == "--service") {
      if (!value(v) || !IsServiceAddress(v)) return fail("--service needs an http:// or https:// address");
      o.service = v;
    } else if (arg == "--no-social") {
      o.social = false;
    } else if (arg == "--rooms") {
      if (!value(v) || !IsRoomsAddress(v)) return fail("--rooms needs HOST:PORT");
      o.rooms = v;
    } else if (arg == "--online") {
      o.online = true;
    } else if (arg == "--geocoder") {
      if (!value(v) || !IsServiceAddress(v)) return fail("--geocoder needs an http:// or https:// address");
      o.geocoder = v;
    } else if (arg == "--location") {
      // Assigns and tests in one step. The test asks whether a position is present, so "0,0" is
      // accepted.
      if (!value(v) || !(o.location = ParsePosition(v))) return fail("--location needs LAT,LON in degrees, for example 48.85,2.35");
    } else if (arg == "--allow-location") {
      o.allowLocation = true;
    } else if (arg == "--screenshot") {
      if (!value(v) || v.empty()) return fail("--screenshot needs a file");
      o.screenshot = v;
    } else if (arg == "--record") {
      if (!value(v) || v.empty()) return fail("--record needs a file");
      o.record = v;
    } else if (arg == "--browser") {
      if (!value(v) || v.empty()) return fail("--browser needs a program");
      o.browser = std::string(v);
    } else {
      // Bare words end up here too, since no argument is accepted by position alone.
      return fail("unknown option '" + std::string(arg) + "'");
    }
  }
  if (o.online && !o.autoplay) return fail("--online needs --autoplay (a script races with its own commands)");
  // An empty name means no screenshot was asked for, which is why the option itself refuses an
  // empty value.
  if (!o.screenshot.empty()) {
    if (o.headless) return fail("--screenshot draws the game and cannot be used with --headless");
    if (o.autoplay) return fail("--screenshot cannot be used with --autoplay");
    if (o.frames < 1) return fail("--screenshot needs --frames N (at least 1): the frame to write");
  }
  return o;
}

}  // namespace app
