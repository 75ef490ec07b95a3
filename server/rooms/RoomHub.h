#pragma once
// The relay's logic, free of any socket code: connections say hello with their game version, meet in
// rooms of at most two, and exchange networked objects, remote calls and stream updates inside their
// room only. Every message is checked as coming from a hostile client; a malformed one, a flood or a
// protocol breach closes that connection alone. One hub runs on each thread of the relay and owns the
// rooms created there; the hubs share the lobby (RoomDirectory), and a connection joining a room of
// another thread moves to that thread (RoomOutbox::Move, then Arrive there), so that a room's traffic is
// handled by one thread, in order, without locks. A new room is made on the thread with the fewest rooms,
// its creator moving there first when that is another thread, so that the rooms spread evenly whichever
// thread their players happened to be accepted on.

#include "platform/rooms/RoomProtocol.h"
#include "server/rooms/RateLimiter.h"
#include "server/rooms/Room.h"
#include "server/rooms/RoomDirectory.h"
#include "server/rooms/RoomOutbox.h"
#include "server/rooms/RoomServerSettings.h"

#include <chrono>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <unordered_map>

namespace server::rooms {

class RoomHub {
 public:
  using Clock = std::chrono::steady_clock;

  // A hub on its own, with a lobby of its own (tests, fuzzing).
  RoomHub(const RoomServerSettings& settings, RoomOutbox& outbox, std::uint64_t seed);
  // Hub `shard` of several sharing one lobby.
  RoomHub(const RoomServerSettings& settings, RoomOutbox& outbox, std::uint64_t seed, RoomDirectory& directory,
          std::uint32_t shard);

  void Open(ConnectionId id, Clock::time_point now);  // a WebSocket handshake completed
  void Receive(ConnectionId id, std::span<const std::uint8_t> data, bool binary, Clock::time_point now);
  // The connection ended: closed cleanly by the client (dropped = false) or broken / timed out (true).
  void Closed(ConnectionId id, bool dropped);
  // A connection moved here by another hub enters the room whose seat it took.
  void Arrive(ConnectionId id, std::unique_ptr<RoomArrival> arrival);

  std::size_t ConnectionCount() const { return clients.size(); }
  std::size_t RoomCount() const { return rooms.size(); }  // the rooms of this hub

  struct Client {
    bool greeted = false;        // Hello was accepted
    std::uint32_t playerId = 0;
    std::string gameVersion;
    std::string name;
    Room* room = nullptr;        // the room it is in, if any
    RateLimiter messages;
    RateLimiter bytes;
  };

 private:

  void Dispatch(ConnectionId id, Client& client, platform::rooms::RoomMessageType type, std::span<const std::uint8_t> data);
  void Hello(ConnectionId id, Client& client, const platform::rooms::HelloMessage& m);
  void ListRooms(ConnectionId id, const Client& client);
  // `placed`: the directory already chose this thread for the room (the creator moved here for it).
  void CreateRoom(ConnectionId id, Client& client, const platform::rooms::CreateRoomMessage& m, bool placed = false);
  void JoinRoom(ConnectionId id, Client& client, const platform::rooms::JoinRoomMessage& m);
  void JoinRandom(ConnectionId id, Client& client);
  void TakeSeat(ConnectionId id, Client& client, platform::rooms::RoomRequest request, const RoomDirectory::Seat& seat);
  void Enter(ConnectionId id, Client& client, Room& room, bool created);
  void LeaveRoom(ConnectionId id, Client& client, bool dropped, bool tellLeaver);
  void SetRoomOpen(ConnectionId id, Client& client, const platform::rooms::SetRoomOpenMessage& m);
  void CreateObject(ConnectionId id, Client& client, const platform::rooms::CreateObjectMessage& m);
  void DestroyObject(ConnectionId id, Client& client, const platform::rooms::DestroyObjectMessage& m);
  void Rpc(ConnectionId id, Client& client, const platform::rooms::RpcMessage& m);
  void Stream(ConnectionId id, Client& client, const platform::rooms::StreamMessage& m);

  // The sender's membership, or null after telling it that it is not in a room.
  const Room::Member* MemberOrRefuse(ConnectionId id, const Client& client);
  bool ViewUsable(const Room& room, std::uint32_t view) const;  // a room view or a live object of the room
  void SendToOthers(const Room& room, ConnectionId except, const RoomPacket& packet);
  template <class Message>
  static RoomPacket Packet(const Message& message, std::uint32_t streamView = 0) {
    return {std::make_shared<const std::vector<std::uint8_t>>(platform::rooms::EncodeRoomMessage(message)), streamView};
  }
  template <class Message>
  void Send(ConnectionId id, const Message& message) {
    outbox.Send(id, Packet(message));
  }
  void Refuse(ConnectionId id, platform::rooms::RoomRequest request, platform::rooms::RoomErrorCode code, const char* text);
  void Warn(ConnectionId id, platform::rooms::RoomErrorCode code, const char* text);  // tells the client; keeps it
  void Reject(ConnectionId id, platform::rooms::RoomErrorCode code, const char* text);  // tells the client and closes it
  std::string GenerateRoomName();

  RoomServerSettings settings;
  RoomOutbox& outbox;
  std::mt19937_64 random;                                   // generated room names
  std::unique_ptr<RoomDirectory> ownDirectory;              // when the hub runs alone
  RoomDirectory& directory;
  std::uint32_t shard = 0;
  std::unordered_map<ConnectionId, Client> clients;
  std::unordered_map<const Room*, std::unique_ptr<Room>> rooms;  // the rooms this hub owns
};

// A connection moving between hubs: its client record and the room whose seat it took, or the room it
// is to create there.
struct RoomArrival {
  RoomHub::Client client;
  Room* room = nullptr;
  std::optional<platform::rooms::CreateRoomMessage> create;
};

}  // namespace server::rooms
