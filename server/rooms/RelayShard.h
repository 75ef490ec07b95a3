#pragma once
// One thread of the relay: an epoll loop over its connections, the WebSocket framing, and the room logic
// (a RoomHub) of the rooms it owns. Reads take what the socket has; the frames queued for a connection
// during one turn of the loop go out in one write. A connection that joins a room of another thread moves
// there with its unread input and unsent output, so that each room is served by one thread only.

#include "server/rooms/RoomDirectory.h"
#include "server/rooms/RoomServerSettings.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace server::rooms {

class RelayShard;

// What the threads of one relay share: the lobby, the connection counts and the handshake limits.
struct RelayShared {
  RoomServerSettings settings;
  RoomDirectory directory;
  std::vector<RelayShard*> shards;
  std::atomic<std::uint64_t> nextConnectionId{1};
  std::atomic<std::uint32_t> established{0};
  std::atomic<std::uint32_t> handshakes{0};
  std::mutex handshakeMutex;
  std::unordered_map<std::string, std::uint32_t> handshakesByAddress;

  RelayShared(const RoomServerSettings& settings, std::uint32_t threads)
      : settings(settings), directory(settings.maxRooms, threads) {}
  // Counts a new connection's handshake; false when the relay or that address has too many under way.
  bool BeginHandshake(const std::string& address);
  void EndHandshake(const std::string& address);
};

class RelayShard {
 public:
  RelayShard(RelayShared& shared, std::uint32_t index, int listenFd);  // listenFd: -1 except on the accepting thread
  ~RelayShard();
  RelayShard(const RelayShard&) = delete;
  RelayShard& operator=(const RelayShard&) = delete;

  void Start();
  void Stop();  // from any thread
  void Join();

  struct Connection;
  struct Incoming;
  // Hands a connection to this thread (a new one from the accepting thread, or one moving to its room).
  void Hand(std::unique_ptr<Incoming> incoming);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl;
  std::thread thread;
};

}  // namespace server::rooms
