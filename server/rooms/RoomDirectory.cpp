/*
 * Keeps a mutex-guarded summary of the rooms of all shards, so that a seat can be reserved without
 * touching the Room itself. A seat taken here counts as arriving until the room's Update reports
 * it as arrived, and RemoveIfUnused keeps the room registered meanwhile. Reindex must follow each
 * change to an entry's counts or open flag, since random seats and the list read only the index of
 * enterable rooms.
 */
#include "server/rooms/RoomDirectory.h"

#include "server/rooms/Room.h"

namespace server::rooms {

using platform::rooms::RoomErrorCode;

std::string RoomDirectory::Key(const std::string& gameVersion, const std::string& name) {
  return gameVersion + '\n' + name;  // neither part can hold a line break after cleaning
}

// Reserved seats count against both limits, as each will also use up an actor number. With
// maxPlayers 4, 2 members and 1 arriving, 3 < 4 lets one more in; after that claim 4 < 4 fails and
// Reindex drops the room from the index.
bool RoomDirectory::Enterable(const Entry& entry) {
  return entry.open && entry.members + entry.arriving < entry.maxPlayers &&
         entry.nextActor + entry.arriving <= platform::rooms::kMaxActorNumber;
}

void RoomDirectory::Reindex(Entry& entry) {
  const bool wanted = Enterable(entry);
  if (wanted == entry.indexed) return;
  entry.indexed = wanted;
  if (wanted) {
    enterable[entry.gameVersion].emplace(entry.sequence, &entry);
    return;
  }
  const auto lobby = enterable.find(entry.gameVersion);
  lobby->second.erase(entry.sequence);
  // No empty lobby stays behind, which lets TakeRandomSeat dereference begin() unchecked.
  if (lobby->second.empty()) enterable.erase(lobby);
}

RoomDirectory::Seat RoomDirectory::Claim(Entry& entry) {
  ++entry.arriving;
  Reindex(entry);
  return {std::nullopt, entry.shard, entry.room};
}

std::uint32_t RoomDirectory::PlaceRoom(std::uint32_t own) {
  const std::lock_guard lock(mutex);
  if (own >= roomsOnShard.size()) roomsOnShard.resize(own + 1, 0);  // a hub it was not told of
  std::uint32_t chosen = own;
  // The strict comparison keeps the caller's own shard on a tie: counts 2, 1, 1 give shard 2 for
  // own 2, but shard 1 for own 0.
  for (std::uint32_t s = 0; s < roomsOnShard.size(); ++s)
    if (roomsOnShard[s] < roomsOnShard[chosen]) chosen = s;
  // Counted at once, so that concurrent placements spread out. RemoveIfUnused gives the count back
  // along with a registered room, Unplace without one.
  ++roomsOnShard[chosen];
  return chosen;
}

void RoomDirectory::Unplace(std::uint32_t shard) {
  const std::lock_guard lock(mutex);
  if (shard < roomsOnShard.size() && roomsOnShard[shard] > 0) --roomsOnShard[shard];
}

RoomDirectory::AddResult RoomDirectory::Add(Room& room, std::uint32_t shard) {
  const std::lock_guard lock(mutex);
  if (rooms.size() >= maxRooms) return AddResult::ServerFull;
  const auto [it, added] = rooms.try_emplace(Key(room.GameVersion(), room.Name()));
  if (!added) return AddResult::NameTaken;
  Entry& entry = it->second;
  entry.room = &room;
  entry.shard = shard;
  entry.gameVersion = room.GameVersion();
  entry.name = room.Name();
  entry.sequence = room.Sequence();
  entry.maxPlayers = room.MaxPlayers();
  entry.nextActor = room.NextActor();
  entry.open = room.IsOpen();
  // Holding the creator's seat keeps RemoveIfUnused from dropping the room before the creator is
  // in.
  entry.arriving = 1;  // the creator
  byRoom.emplace(&room, &entry);
  Reindex(entry);
  return AddResult::Added;
}

RoomDirectory::Seat RoomDirectory::TakeSeat(const std::string& gameVersion, const std::string& name) {
  const std::lock_guard lock(mutex);
  const auto it = rooms.find(Key(gameVersion, name));
  if (it == rooms.end()) return {RoomErrorCode::RoomNotFound};
  Entry& entry = it->second;
  if (!entry.open) return {RoomErrorCode::RoomClosed};
  // Since the room is open here, this means that either the players or the actor numbers have run
  // out.
  if (!Enterable(entry)) return {RoomErrorCode::RoomFull};
  return Claim(entry);
}

RoomDirectory::Seat RoomDirectory::TakeRandomSeat(const std::string& gameVersion) {
  const std::lock_guard lock(mutex);
  const auto lobby = enterable.find(gameVersion);
  if (lobby == enterable.end()) return {RoomErrorCode::NoOpenRoom};
  // Takes the first room of the index rather than drawing one.
  return Claim(*lobby->second.begin()->second);
}

void RoomDirectory::Update(const Room& room, std::uint32_t arrived) {
  const std::lock_guard lock(mutex);
  const auto it = byRoom.find(&room);
  if (it == byRoom.end()) return;
  Entry& entry = *it->second;
  // Capped so that the unsigned count cannot wrap below zero.
  entry.arriving -= std::min(arrived, entry.arriving);
  entry.members = static_cast<std::uint32_t>(room.Members().size());
  entry.nextActor = room.NextActor();
  entry.open = room.IsOpen();
  Reindex(entry);
}

// True means the directory no longer refers to the room, also when it never knew it. The check and
// the removal share one lock, so no seat can be claimed in between.
bool RoomDirectory::RemoveIfUnused(const Room& room) {
  const std::lock_guard lock(mutex);
  const auto it = byRoom.find(&room);
  if (it == byRoom.end()) return true;
  Entry& entry = *it->second;
  entry.members = static_cast<std::uint32_t>(room.Members().size());
  entry.open = room.IsOpen();
  if (entry.members > 0 || entry.arriving > 0) {
    Reindex(entry);
    return false;
  }
  if (entry.indexed) {
    entry.open = false;  // takes it out of the index
    Reindex(entry);
  }
  if (entry.shard < roomsOnShard.size() && roomsOnShard[entry.shard] > 0) --roomsOnShard[entry.shard];
  // The entry lives in rooms, so its pointers in the index and in byRoom go first.
  byRoom.erase(it);
  rooms.erase(Key(entry.gameVersion, entry.name));
  return true;
}

std::vector<platform::rooms::RoomListEntry> RoomDirectory::List(const std::string& gameVersion, std::size_t limit) const {
  std::vector<platform::rooms::RoomListEntry> list;
  const std::lock_guard lock(mutex);
  const auto lobby = enterable.find(gameVersion);
  if (lobby == enterable.end()) return list;
  for (const auto& [sequence, entry] : lobby->second) {
    if (list.size() >= limit) break;
    // An indexed room has fewer than maxPlayers taken seats, so the sum fits the narrow type.
    list.push_back({entry->name, static_cast<std::uint8_t>(entry->members + entry->arriving), entry->maxPlayers});
  }
  return list;
}

std::size_t RoomDirectory::RoomCount() const {
  const std::lock_guard lock(mutex);
  return rooms.size();
}

}  // namespace server::rooms
