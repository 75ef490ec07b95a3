#pragma once
// RoomTransport over a Boost.Beast WebSocket, with its own io_context thread. Beast stays in the .cpp.
// The game's thread hands messages over through a queue of reused buffers and wakes the socket thread
// with an eventfd, so sending a frame costs it no memory; received messages land in reused events.

#include "platform/rooms/RoomTransport.h"

#include <functional>
#include <memory>
#include <string>

namespace platform::rooms {

class WsRoomTransport : public RoomTransport {
 public:
  WsRoomTransport();
  ~WsRoomTransport() override;  // closes the socket and joins the thread

  void Open(const std::string& host, std::uint16_t port, const std::string& path) override;
  void Send(std::span<const std::uint8_t> bytes) override;
  void StartHeartbeat(std::chrono::milliseconds interval, std::chrono::milliseconds timeout) override;
  void Close() override;
  std::size_t TakeEvents(std::vector<Event>& events) override;
  int PingMs() const override;

  // For tests that play a broken or hostile client.
  void SendText(std::string text);                 // a text frame, which the protocol does not use
  void Abort();                                    // drops the TCP connection without a close frame
  void StopHeartbeat();                            // goes silent while staying connected
  // Waits until an event not yet taken matches; false after `timeout`.
  bool WaitForQueued(const std::function<bool(const Event&)>& match, std::chrono::milliseconds timeout);

  struct Impl;                                     // defined in the .cpp only
  struct Loop;

 private:
  // Declared first so that it goes last: destroying its io_context frees the handlers that share `impl`.
  std::unique_ptr<Loop> loop;  // the io_context and the socket thread
  std::shared_ptr<Impl> impl;  // shared with the handlers running on the socket thread
};

}  // namespace platform::rooms
