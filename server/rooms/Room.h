#pragma once
// One room of the relay: its members in joining order, the master, whether newcomers may enter,
// and the networked objects its members created (replayed to a player who joins later).

#include "platform/rooms/RoomProtocol.h"
#include "server/rooms/RoomOutbox.h"

#include <cstdint>
#include <string>
#include <vector>

namespace server::rooms {

class Room {
 public:
  struct Member {
    ConnectionId connection = 0;
    std::uint32_t actor = 0;
    std::string name;
  };

  Room(std::string gameVersion, std::string name, std::uint8_t maxPlayers, std::uint64_t sequence);

  const std::string& GameVersion() const { return gameVersion; }
  const std::string& Name() const { return name; }
  std::uint8_t MaxPlayers() const { return maxPlayers; }
  std::uint64_t Sequence() const { return sequence; }
  bool IsOpen() const { return open; }
  void SetOpen(bool value) { open = value; }
  bool IsFull() const { return members.size() >= maxPlayers; }
  bool CanEnter() const { return open && !IsFull() && nextActor <= platform::rooms::kMaxActorNumber; }
  bool IsEmpty() const { return members.empty(); }
  std::uint32_t MasterActor() const { return masterActor; }
  std::uint32_t NextActor() const { return nextActor; }  // the number the next member gets
  const std::vector<Member>& Members() const { return members; }
  const Member* FindMember(ConnectionId connection) const;

  const Member& Add(ConnectionId connection, std::string playerName);  // the first one becomes master
  // Removes the member and its objects (their views are returned); the oldest remaining member becomes master.
  std::vector<std::uint32_t> Remove(ConnectionId connection);

  const std::vector<platform::rooms::ObjectCreatedMessage>& Objects() const { return objects; }
  bool HasObject(std::uint32_t view) const;
  std::size_t ObjectCountOf(std::uint32_t actor) const;
  void AddObject(platform::rooms::ObjectCreatedMessage object);
  void RemoveObject(std::uint32_t view);

  platform::rooms::RoomEnteredMessage DescribeFor(const Member& member, bool created) const;

 private:
  std::string gameVersion;         // only players of this version see and enter the room
  std::string name;                // unique among the rooms of its version
  std::uint8_t maxPlayers = 2;
  std::uint64_t sequence = 0;      // creation order, the order of the room list
  bool open = true;                // newcomers may enter
  std::uint32_t nextActor = 1;     // actor numbers are never reused within a room
  std::uint32_t masterActor = 0;
  std::vector<Member> members;     // in joining order
  std::vector<platform::rooms::ObjectCreatedMessage> objects;  // live networked objects, in creation order
};

}  // namespace server::rooms
