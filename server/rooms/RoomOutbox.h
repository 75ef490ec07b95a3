#pragma once
// Where the room logic hands its outgoing messages: the WebSocket sessions in the server, a recorder in tests.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace server::rooms {

using ConnectionId = std::uint64_t;

struct RoomArrival;  // a connection on its way to the thread of the room it joins or creates (RoomHub.h)

struct RoomPacket {
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;  // shared by every receiver of a relayed message
  std::uint32_t streamView = 0;  // non-zero: a stream update a newer one of the same view may replace while unsent
};

class RoomOutbox {
 public:
  virtual ~RoomOutbox() = default;
  virtual void Send(ConnectionId to, RoomPacket packet) = 0;
  // Ends the connection once what is queued for it has gone out; the logic has already forgotten it.
  virtual void Close(ConnectionId who, std::string_view reason) = 0;
  // Hands the connection to the hub of thread `shard`, which owns the room it joins (or is to make the room
  // it creates): the connection's unread input and unsent output go with it, and that hub's Arrive takes
  // `arrival`. Only hubs that share a directory with others ask for this.
  virtual void Move(ConnectionId who, std::uint32_t shard, std::unique_ptr<RoomArrival> arrival);
};

}  // namespace server::rooms
