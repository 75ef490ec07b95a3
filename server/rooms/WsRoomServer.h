#pragma once
// The relay's network side: WebSocket sessions over Boost.Beast on one io_context thread, feeding the
// room logic (RoomHub). Beast stays inside the .cpp file.

#include "server/rooms/RoomServerSettings.h"

#include <cstdint>
#include <memory>
#include <string>

namespace server {

class WsRoomServer {
 public:
  explicit WsRoomServer(const RoomServerSettings& settings);
  ~WsRoomServer();

  bool Listen(std::string& error);  // binds and listens; afterwards Port() is the real port
  std::uint16_t Port() const;
  void Run();                       // serves until SIGINT or SIGTERM, or Stop()
  void Stop();                      // from any thread

  struct Impl;                      // defined in the .cpp only (its sessions reach it)

 private:
  std::unique_ptr<Impl> impl;  // the io_context, acceptor, sessions and hub
};

}  // namespace server
