#pragma once
// The socket under the room client: opens a WebSocket to the relay, sends and receives binary messages
// and keeps the heartbeat, on a thread of its own. The client takes its events on the game's thread.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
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
  virtual void Send(std::span<const std::uint8_t> bytes) = 0;  // copied into buffers the transport reuses
  // Pings every `interval` and closes when nothing arrived for `timeout`; pongs are kept for PingMs().
  virtual void StartHeartbeat(std::chrono::milliseconds interval, std::chrono::milliseconds timeout) = 0;
  virtual void Close() = 0;                      // a clean close; Closed follows
  // Everything since the last call, in order: the first N entries of `events` (N is returned). The
  // entries handed in are taken back (with any after the first N) and their memory holds later
  // messages, so a steady stream of messages takes no new memory on either side.
  virtual std::size_t TakeEvents(std::vector<Event>& events) = 0;
  virtual int PingMs() const = 0;
};

}  // namespace platform::rooms
