/*
 * Builds the server's settings from environment variables and then command line arguments, so an
 * argument wins over a variable. One table of options drives both passes and the usage text, and
 * each row holds the function that checks and stores its value. Parsing works on a local copy that
 * reaches the result only after everything has passed; the first bad value ends it with an error
 * message instead.
 */
#include "server/rooms/RoomServerSettings.h"

#include <charconv>
#include <limits>

namespace server::rooms {
namespace {

struct Option {
  const char* flag;         // --flag
  const char* environment;  // PLOVANTIX_ROOMS_...
  const char* help;
  // Stores the text into the settings; false when it is not a valid value.
  std::function<bool(RoomServerSettings&, const std::string&)> store;
};

template <class Int>
bool ParseInt(const std::string& text, Int& out, Int minimum, Int maximum) {
  // Parsing into a wider type makes out-of-range input visible instead of wrapping: for a 32-bit
  // field, 4294967296 and -1 are both read correctly and then refused. The bounds are compared as
  // long long, so `Int` must be a type whose limits fit in one.
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole text: "10ms" stops before the "m" and is refused, as are a
  // leading space or plus sign, which from_chars does not accept.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return false;
  if (value < static_cast<long long>(minimum) || value > static_cast<long long>(maximum)) return false;
  out = static_cast<Int>(value);
  return true;
}

bool ParsePositive(const std::string& text, double& out) {
  // The field is a double, but only whole numbers from 1 up are taken: "0" fails the minimum and
  // "0.5" stops at the point.
  std::uint32_t value = 0;
  if (!ParseInt<std::uint32_t>(text, value, 1, std::numeric_limits<std::uint32_t>::max())) return false;
  out = value;
  return true;
}

template <auto Field>
Option UInt(const char* flag, const char* environment, const char* help, std::uint32_t minimum) {
  // The field is a template argument, so the lambda captures only `minimum`, by value because it
  // lives on in the table after this call returns.
  return {flag, environment, help, [minimum](RoomServerSettings& s, const std::string& text) {
            return ParseInt<std::uint32_t>(text, s.*Field, minimum, std::numeric_limits<std::uint32_t>::max());
          }};
}

template <auto Field>
Option Rate(const char* flag, const char* environment, const char* help) {
  return {flag, environment, help,
          [](RoomServerSettings& s, const std::string& text) { return ParsePositive(text, s.*Field); }};
}

const std::vector<Option>& Options() {
  // Built once, on the first call, and constant afterwards, so pointers to its rows stay valid.
  // The defaults named in the help texts are only text; the working ones come from
  // RoomServerSettings, so a change to one needs the other.
  static const std::vector<Option> options = {
      {"--address", "PLOVANTIX_ROOMS_ADDRESS", "address to listen on (default 127.0.0.1)",
       [](RoomServerSettings& s, const std::string& text) {
         // The text is stored even when it is refused. That does no harm, as a false result makes
         // the parser drop its working copy.
         s.address = text;
         return !text.empty();
       }},
      {"--port", "PLOVANTIX_ROOMS_PORT", "port; 0 lets the system pick (default 7350)",
       [](RoomServerSettings& s, const std::string& text) {
         return ParseInt<std::uint16_t>(text, s.port, 0, 65535);
       }},
      UInt<&RoomServerSettings::maxConnections>("--max-connections", "PLOVANTIX_ROOMS_MAX_CONNECTIONS",
                                                "connections at once (default 5000)", 1),
      UInt<&RoomServerSettings::maxHandshakes>("--max-handshakes", "PLOVANTIX_ROOMS_MAX_HANDSHAKES",
                                               "connections in their handshake at once (default 1000)", 1),
      UInt<&RoomServerSettings::maxHandshakesPerAddress>(
          "--max-handshakes-per-address", "PLOVANTIX_ROOMS_MAX_HANDSHAKES_PER_ADDRESS",
          "handshakes at once from one address (default 32)", 1),
      UInt<&RoomServerSettings::threads>("--threads", "PLOVANTIX_ROOMS_THREADS",
                                         "threads; 0: one per usable processor, at most 16 (default 0)", 0),
      UInt<&RoomServerSettings::closeGraceMs>("--close-grace-ms", "PLOVANTIX_ROOMS_CLOSE_GRACE_MS",
                                              "time a closed client gets to leave (default 1000)", 10),
      UInt<&RoomServerSettings::maxRooms>("--max-rooms", "PLOVANTIX_ROOMS_MAX_ROOMS", "rooms at once (default 5000)", 1),
      UInt<&RoomServerSettings::maxMessageBytes>("--max-message-bytes", "PLOVANTIX_ROOMS_MAX_MESSAGE_BYTES",
                                                 "largest message from a client (default 65536)", 64),
      Rate<&RoomServerSettings::messagesPerSecond>("--messages-per-second", "PLOVANTIX_ROOMS_MESSAGES_PER_SECOND",
                                                   "messages per connection and second (default 100)"),
      Rate<&RoomServerSettings::messagesBurst>("--messages-burst", "PLOVANTIX_ROOMS_MESSAGES_BURST",
                                               "burst of messages per connection (default 200)"),
      Rate<&RoomServerSettings::bytesPerSecond>("--bytes-per-second", "PLOVANTIX_ROOMS_BYTES_PER_SECOND",
                                                "bytes per connection and second (default 262144)"),
      Rate<&RoomServerSettings::bytesBurst>("--bytes-burst", "PLOVANTIX_ROOMS_BYTES_BURST",
                                            "burst of bytes per connection (default 524288)"),
      UInt<&RoomServerSettings::maxQueuedBytes>("--max-queued-bytes", "PLOVANTIX_ROOMS_MAX_QUEUED_BYTES",
                                                "unsent bytes before a slow client is closed (default 1048576)", 1024),
      UInt<&RoomServerSettings::heartbeatMs>("--heartbeat-ms", "PLOVANTIX_ROOMS_HEARTBEAT_MS",
                                             "client ping interval (default 1000)", 10),
      UInt<&RoomServerSettings::timeoutMs>("--timeout-ms", "PLOVANTIX_ROOMS_TIMEOUT_MS",
                                           "silence before a client counts as dropped (default 4000)", 20),
      UInt<&RoomServerSettings::sendRateHz>("--send-rate", "PLOVANTIX_ROOMS_SEND_RATE",
                                            "stream updates per second (default 10)", 1),
      UInt<&RoomServerSettings::maxObjectsPerPlayer>("--max-objects", "PLOVANTIX_ROOMS_MAX_OBJECTS",
                                                     "networked objects per player (default 16)", 1),
      UInt<&RoomServerSettings::maxListedRooms>("--max-listed-rooms", "PLOVANTIX_ROOMS_MAX_LISTED_ROOMS",
                                                "rooms in one room list (default 50)", 1),
      {"--instance-id", "PLOVANTIX_ROOMS_INSTANCE_ID", "prefix of generated room names (default none)",
       [](RoomServerSettings& s, const std::string& text) {
         s.instanceId = text;
         // Counts bytes, not characters. With 16 of them a generated name comes to 16 + 6 for "
         // Room " + 6 letters = 28, within the 32 allowed for room names.
         return text.size() <= 16;
       }},
  };
  return options;
}

}  // namespace

RoomServerSettingsResult ParseRoomServerSettings(const std::vector<std::string>& args, const EnvironmentLookup& env) {
  RoomServerSettingsResult result;
  RoomServerSettings settings;
  for (const Option& option : Options()) {
    // An unset variable is skipped, but one set to an empty text goes through `store`: numbers and
    // the address refuse it, while the instance id takes it as no prefix.
    const char* value = env ? env(option.environment) : nullptr;
    if (value && !option.store(settings, value)) {
      result.error = std::string("bad value for ") + option.environment + ": " + value;
      return result;
    }
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      // Help ends the parsing at once, though a bad variable or an earlier bad argument is
      // reported in its place.
      result.helpAsked = true;
      return result;
    }
    // A bare switch with no table row and no variable. "--quiet=1" does not match here and ends as
    // an unknown option.
    if (arg == "--quiet") {
      settings.quiet = true;
      continue;
    }
    std::string name = arg, value;
    bool hasValue = false;
    // Splits at the first equals sign, so "--instance-id=a=b" gives the value "a=b".
    if (const auto equals = arg.find('='); equals != std::string::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
      // Tells an empty value from a missing one: "--port=" is refused as a bad value instead of
      // swallowing the next argument.
      hasValue = true;
    }
    const Option* match = nullptr;
    for (const Option& option : Options())
      if (name == option.flag) match = &option;
    if (!match) {
      result.error = "unknown option " + arg;
      return result;
    }
    if (!hasValue) {
      if (i + 1 >= args.size()) {
        result.error = "missing value for " + name;
        return result;
      }
      // Takes the next argument whatever it looks like, even one starting with dashes, and moves
      // the index past it. When an option is repeated, the last value stands.
      value = args[++i];
    }
    if (!match->store(settings, value)) {
      result.error = "bad value for " + name + ": " + value;
      return result;
    }
  }
  // Checked once both sources are read, since each value can be valid alone and wrong with the
  // other. Equal values fail too: a client pinging every 4000 ms against a 4000 ms timeout could
  // be counted as dropped between two pings.
  if (settings.timeoutMs <= settings.heartbeatMs) {
    result.error = "the timeout must be longer than the heartbeat interval";
    return result;
  }
  result.settings = settings;
  return result;
}

std::string RoomServerUsage() {
  std::string text = "usage: plovantix-rooms [options]\n";
  for (const Option& option : Options())
    text += std::string("  ") + option.flag + " N    " + option.help + " [" + option.environment + "]\n";
  // Added by hand because these two have no row in the table; another switch handled outside it
  // needs its line here as well.
  text += "  --quiet      only warnings and errors\n  --help       this text\n";
  return text;
}

}  // namespace server::rooms
