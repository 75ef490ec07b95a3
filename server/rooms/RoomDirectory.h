#pragma once
// The lobby every thread of the relay shares: each room's name (unique per game version), where the room
// lives (the thread that owns it) and, indexed apart, the rooms a newcomer may enter, oldest first. A room's
// own state is touched only by its thread; the directory is the one place the threads meet, under one
// mutex, and only lobby requests (create, join, list) and membership changes reach it, never room traffic.
// Listing and random joins cost the same however many rooms are full or closed. It also spreads new rooms
// over the threads: a room is made on the thread that holds the fewest.

#include "platform/rooms/RoomProtocol.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace server::rooms {

class Room;

class RoomDirectory {
 public:
  // `shards`: the threads whose rooms it lists.
  explicit RoomDirectory(std::uint32_t maxRooms, std::uint32_t shards = 1)
      : maxRooms(maxRooms), roomsOnShard(std::max<std::uint32_t>(shards, 1), 0) {}

  // A seat taken for a newcomer: the room and its thread, or why there is none.
  struct Seat {
    std::optional<platform::rooms::RoomErrorCode> refusal;  // empty: the seat is taken
    std::uint32_t shard = 0;
    Room* room = nullptr;  // only the owning thread may touch it
  };

  // The thread a new room should be made on: the one with the fewest rooms, `own` when it is one of those.
  // The room is counted there from now on; `Unplace` takes it back when it is not made after all.
  std::uint32_t PlaceRoom(std::uint32_t own);
  void Unplace(std::uint32_t shard);

  enum class AddResult { Added, NameTaken, ServerFull };
  // Registers a room just created on `shard` (placed there by `PlaceRoom`); its creator's seat is taken.
  AddResult Add(Room& room, std::uint32_t shard);
  Seat TakeSeat(const std::string& gameVersion, const std::string& name);  // join by name
  Seat TakeRandomSeat(const std::string& gameVersion);                     // the open room waiting longest
  // The owning thread reports every change of the room's members or open flag; `arrived` seats taken
  // earlier have now become members.
  void Update(const Room& room, std::uint32_t arrived);
  // The room emptied: forgets it unless a newcomer is on its way (then it stays for that one).
  bool RemoveIfUnused(const Room& room);
  std::vector<platform::rooms::RoomListEntry> List(const std::string& gameVersion, std::size_t maxRooms) const;

  std::size_t RoomCount() const;
  std::uint32_t NextPlayerId() { return nextPlayerId++; }
  std::uint64_t NextRoomSequence() { return nextRoomSequence++; }

 private:
  struct Entry {
    Room* room = nullptr;
    std::uint32_t shard = 0;
    std::string gameVersion;
    std::string name;
    std::uint64_t sequence = 0;
    std::uint8_t maxPlayers = 2;
    std::uint32_t members = 0;
    std::uint32_t arriving = 0;    // seats taken by newcomers not yet in the room
    std::uint32_t nextActor = 1;
    bool open = true;
    bool indexed = false;          // listed among the enterable rooms
  };

  static std::string Key(const std::string& gameVersion, const std::string& name);
  static bool Enterable(const Entry& entry);
  Seat Claim(Entry& entry);
  void Reindex(Entry& entry);      // after a change, puts the entry into or out of its lobby's index

  const std::uint32_t maxRooms;
  mutable std::mutex mutex;
  std::unordered_map<std::string, Entry> rooms;                                // by version + name
  std::unordered_map<const Room*, Entry*> byRoom;
  std::map<std::string, std::map<std::uint64_t, Entry*>> enterable;            // per version, oldest first
  std::vector<std::uint32_t> roomsOnShard;                                     // placed and not yet gone
  std::atomic<std::uint32_t> nextPlayerId{1};
  std::atomic<std::uint64_t> nextRoomSequence{1};
};

}  // namespace server::rooms
