#pragma once
// Everything the relay can be told from its command line or environment, with the defaults it runs with.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace server::rooms {

struct RoomServerSettings {
  std::string address = "127.0.0.1";      // loopback unless told otherwise
  std::uint16_t port = 7350;              // 0: the system picks one (printed on start)
  std::uint32_t maxConnections = 5000;     // established WebSocket connections
  std::uint32_t maxHandshakes = 1000;      // connections still in their handshake, counted apart
  std::uint32_t maxHandshakesPerAddress = 32;
  std::uint32_t threads = 0;               // 0: one per processor the relay may run on (at most 16)
  std::uint32_t closeGraceMs = 1000;       // a connection being closed is cut off after this, read or not
  std::uint32_t maxRooms = 5000;
  std::uint32_t maxMessageBytes = 65536;  // a live frame is a few kB, the 128 x 128 picture up to ~20 kB
  double messagesPerSecond = 100;         // per connection: ten stream frames, pings and calls fit easily
  double messagesBurst = 200;
  double bytesPerSecond = 256 * 1024;
  double bytesBurst = 512 * 1024;
  std::uint32_t maxQueuedBytes = 1024 * 1024;  // outgoing bytes a slow reader may fall behind before it is closed
  std::uint32_t heartbeatMs = 1000;       // how often clients ping
  std::uint32_t timeoutMs = 4000;         // silence after which a client counts as dropped
  std::uint32_t sendRateHz = 10;          // stream updates per second and object (told to clients)
  std::uint32_t maxObjectsPerPlayer = 16;
  std::uint32_t maxListedRooms = 50;
  std::string instanceId;                 // prefix of the names this instance gives rooms (unique across instances)
  bool quiet = false;                     // only warnings and errors on stderr
};

struct RoomServerSettingsResult {
  std::optional<RoomServerSettings> settings;  // empty when the arguments were refused
  std::string error;                           // why, for the usage line
  bool helpAsked = false;
};

using EnvironmentLookup = std::function<const char*(const char* name)>;

// Flags win over environment variables (PLOVANTIX_ROOMS_PORT for --port, ...), which win over the defaults.
RoomServerSettingsResult ParseRoomServerSettings(const std::vector<std::string>& args, const EnvironmentLookup& env);

std::string RoomServerUsage();

}  // namespace server::rooms
