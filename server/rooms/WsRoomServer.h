#pragma once
// The relay's network side: a listening socket and several threads (RelayShard), each serving its
// connections and owning its rooms, all sharing one lobby.

#include "server/rooms/RoomServerSettings.h"

#include <cstdint>
#include <memory>
#include <string>

namespace server::rooms {

class WsRoomServer {
 public:
  explicit WsRoomServer(const RoomServerSettings& settings);
  ~WsRoomServer();

  // Raises the descriptor limit, binds and listens; afterwards Port() is the real port. The connection
  // limits are lowered (with a warning) when the descriptors cannot hold them.
  bool Listen(std::string& error);
  std::uint16_t Port() const;
  void Run();                       // serves until SIGINT or SIGTERM, or Stop()
  void Stop();                      // from any thread

  struct Impl;

 private:
  std::unique_ptr<Impl> impl;
};

}  // namespace server::rooms
