#pragma once
// One WebSocket connection to the relay on a blocking socket, in the generator's own framing: used to set
// players up (hello, room, object) and for the round trips at low load. A set-up connection is handed on
// to a load thread with whatever was read past the last message.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace bench::rooms {

class BlockingWsClient {
 public:
  BlockingWsClient() = default;
  ~BlockingWsClient();
  BlockingWsClient(const BlockingWsClient&) = delete;
  BlockingWsClient& operator=(const BlockingWsClient&) = delete;

  // Connects to 127.0.0.1:port (no Nagle) and upgrades; `seed` makes the key and the mask.
  bool Connect(std::uint16_t port, std::uint64_t seed);
  bool Send(std::span<const std::uint8_t> message);  // one binary frame
  // The next binary message; false when the relay closed, broke the protocol or the socket failed.
  bool Read(std::vector<std::uint8_t>& message);
  // Reads messages until one of type `type` (the protocol's type byte) arrives, at most `tries` of them.
  bool ReadUntil(std::uint8_t type, std::vector<std::uint8_t>& message, int tries = 16);
  // Says hello, creates or joins the room and creates the player's one networked object, whose view it
  // gives back.
  bool EnterRoom(const std::string& room, bool create, std::uint32_t& view);
  // Gives up the socket (the caller closes it) and the bytes read past the last message.
  int Release(std::vector<std::uint8_t>& unread);

  int Fd() const { return fd; }
  const std::uint8_t* Mask() const { return mask; }

 private:
  int fd = -1;
  std::uint8_t mask[4] = {};
  std::vector<std::uint8_t> input;
  std::size_t start = 0;  // the unread input begins here
  std::vector<std::uint8_t> frame;  // a frame being written
};

}  // namespace bench::rooms
