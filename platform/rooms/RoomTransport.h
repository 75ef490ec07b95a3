#pragma once
// The socket under the room client: opens a WebSocket to the relay, sends and receives binary messages
// and keeps the heartbeat, on a thread of its own. The client takes its events on the game's thread.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::rooms {

class RoomTransport {
 public:
  struct Event {
    enum class Kind { Opened, Message, Closed };
    Kind kind = Kind::Message;
    std::vector<std::uint8_t> bytes;  // a message
    std::string reason;               // why it closed
  };

  virtual ~RoomTransport() = default;
  virtual void Open(const std::string& host, std::uint16_t port, const std::string& path) = 0;  // Opened or Closed follows
  virtual void Send(std::vector<std::uint8_t> bytes) = 0;
  // Pings every `interval` and closes when nothing arrived for `timeout`; pongs are kept for PingMs().
  virtual void StartHeartbeat(std::chrono::milliseconds interval, std::chrono::milliseconds timeout) = 0;
  virtual void Close() = 0;                      // a clean close; Closed follows
  virtual std::vector<Event> TakeEvents() = 0;   // everything since the last call, in order
  virtual int PingMs() const = 0;
};

}  // namespace platform::rooms
