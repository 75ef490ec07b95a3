// Creating, joining and leaving rooms.
#include "server/rooms/RoomHub.h"

#include "server/rooms/NameCleaner.h"

#include <algorithm>

namespace server::rooms {

using namespace platform::rooms;

namespace {
// Creating and joining clean names with the same limit, so a name shortened on creation is still
// found when a player types it in full.
constexpr std::size_t kMaxRoomNameCharacters = 32;
}  // namespace

std::string RoomHub::GenerateRoomName() {
  static constexpr char kLetters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  std::string name = settings.instanceId.empty() ? "Room " : settings.instanceId + " Room ";
  std::uint64_t bits = random();
  // Six characters use 30 of the 64 bits, lowest first. Bits of 33 give 33 & 31 = 1, then 1, then
  // zeros: "BBAAAA".
  for (int i = 0; i < 6; ++i, bits >>= 5) name.push_back(kLetters[bits & 31]);
  return name;
}

void RoomHub::CreateRoom(ConnectionId id, Client& client, const CreateRoomMessage& m, bool placed) {
  // Checked before PlaceRoom, so that a refused request is not counted as a room on some thread.
  if (client.room) return Refuse(id, RoomRequest::Create, RoomErrorCode::AlreadyInRoom, "already in a room");
  if (!placed) {
    const std::uint32_t target = directory.PlaceRoom(shard);
    if (target != shard) {
      // The room is made on the quieter thread: the creator goes there and creates it on arrival.
      const auto it = clients.find(id);
      // The message is copied into the arrival because `m` lives only as long as the decoding
      // call. The client record is moved out, and `client` refers to the entry erased next, so
      // nothing here may use it afterwards.
      auto arrival = std::make_unique<RoomArrival>(RoomArrival{std::move(it->second), nullptr, m});
      clients.erase(it);
      return outbox.Move(id, target, std::move(arrival));
    }
  }
  const std::string cleaned = CleanName(m.name, kMaxRoomNameCharacters);
  // 0 means the default: 0 gives 2, 1 stays 1, and 5 is cut to 2.
  const std::uint8_t maxPlayers = m.maxPlayers == 0 ? 2 : std::min<std::uint8_t>(m.maxPlayers, 2);
  // Only a taken generated name repeats the loop, with a new Room and sequence number. Each
  // refusal below calls Unplace first, to undo the count made by PlaceRoom here or on the thread
  // the creator came from.
  for (;;) {
    const std::string name = cleaned.empty() ? GenerateRoomName() : cleaned;
    auto room = std::make_unique<Room>(client.gameVersion, name, maxPlayers, directory.NextRoomSequence());
    switch (directory.Add(*room, shard)) {
      case RoomDirectory::AddResult::ServerFull:
        directory.Unplace(shard);
        return Refuse(id, RoomRequest::Create, RoomErrorCode::ServerFull, "no more rooms on this server");
      case RoomDirectory::AddResult::NameTaken:
        if (cleaned.empty()) continue;  // a generated name met another: draw again
        directory.Unplace(shard);
        return Refuse(id, RoomRequest::Create, RoomErrorCode::NameTaken, "room name already exists");
      case RoomDirectory::AddResult::Added: {
        // The reference is taken before the pointer moves into the map. From Add on, other threads
        // may claim a seat, but their connections enter through this thread's Arrive.
        Room& created = *room;
        rooms.emplace(&created, std::move(room));
        return Enter(id, client, created, true);
      }
    }
  }
}

void RoomHub::JoinRoom(ConnectionId id, Client& client, const JoinRoomMessage& m) {
  if (client.room) return Refuse(id, RoomRequest::Join, RoomErrorCode::AlreadyInRoom, "already in a room");
  TakeSeat(id, client, RoomRequest::Join,
           directory.TakeSeat(client.gameVersion, CleanName(m.name, kMaxRoomNameCharacters)));
}

void RoomHub::JoinRandom(ConnectionId id, Client& client) {
  if (client.room) return Refuse(id, RoomRequest::JoinRandom, RoomErrorCode::AlreadyInRoom, "already in a room");
  // The room waiting longest gets the newcomer.
  TakeSeat(id, client, RoomRequest::JoinRandom, directory.TakeRandomSeat(client.gameVersion));
}

void RoomHub::TakeSeat(ConnectionId id, Client& client, RoomRequest request, const RoomDirectory::Seat& seat) {
  if (seat.refusal) {
    switch (*seat.refusal) {
      case RoomErrorCode::RoomNotFound: return Refuse(id, request, *seat.refusal, "no such room");
      case RoomErrorCode::RoomClosed: return Refuse(id, request, *seat.refusal, "the room is closed");
      case RoomErrorCode::NoOpenRoom: return Refuse(id, request, *seat.refusal, "no open room");
      default: return Refuse(id, request, *seat.refusal, "the room is full");
    }
  }
  // The seat is already claimed in the directory, so the newcomer keeps it while it travels.
  if (seat.shard == shard) return Enter(id, client, *seat.room, false);
  // The room lives on another thread: the connection goes there and enters it on arrival.
  const auto it = clients.find(id);
  // The rate limiters and the greeting travel with the record, so changing threads neither refills
  // a budget nor calls for a second Hello.
  auto arrival = std::make_unique<RoomArrival>(RoomArrival{std::move(it->second), seat.room, std::nullopt});
  clients.erase(it);
  outbox.Move(id, seat.shard, std::move(arrival));
}

void RoomHub::Arrive(ConnectionId id, std::unique_ptr<RoomArrival> arrival) {
  Client& client = clients.insert_or_assign(id, std::move(arrival->client)).first->second;
  // `placed` is true because the first thread has already counted the room here; asking the
  // directory again would count it twice and could send the creator on to yet another thread.
  if (arrival->create) return CreateRoom(id, client, *arrival->create, true);
  Enter(id, client, *arrival->room, false);
}

void RoomHub::Enter(ConnectionId id, Client& client, Room& room, bool created) {
  const Room::Member& member = room.Add(id, client.name);
  client.room = &room;
  // Turns the claimed seat into a member in the directory, which is why 1 is reported here and 0
  // when members leave or the room opens or closes.
  directory.Update(room, 1);
  // The newcomer learns of the room before its objects arrive below, and since one thread handles
  // the room, no relayed message slips in between.
  Send(id, room.DescribeFor(member, created));
  PlayerJoinedMessage joined;
  joined.player = {member.actor, member.name};
  SendToOthers(room, id, Packet(joined));
  for (const ObjectCreatedMessage& object : room.Objects()) Send(id, object);
}

void RoomHub::LeaveRoom(ConnectionId id, Client& client, bool dropped, bool tellLeaver) {
  Room& room = *client.room;
  client.room = nullptr;
  const Room::Member* member = room.FindMember(id);
  // The actor number is copied before Remove, after which `member` may no longer be used.
  const std::uint32_t actor = member ? member->actor : 0;
  for (const std::uint32_t view : room.Remove(id))
    SendToOthers(room, id, Packet(ObjectDestroyedMessage{view}));
  // The master is read after the removal, so the message names the one in charge from now on.
  SendToOthers(room, id, Packet(PlayerLeftMessage{actor, dropped, room.MasterActor()}));
  if (tellLeaver) Send(id, LeftRoomMessage{});
  if (!room.IsEmpty()) return directory.Update(room, 0);
  // When a newcomer already holds a seat, the empty room stays in `rooms`, since that arrival
  // carries a pointer to it.
  if (directory.RemoveIfUnused(room)) rooms.erase(&room);  // destroys `room`
}

void RoomHub::SetRoomOpen(ConnectionId id, Client& client, const SetRoomOpenMessage& m) {
  const Room::Member* member = MemberOrRefuse(id, client);
  if (!member) return;
  Room& room = *client.room;
  if (member->actor != room.MasterActor()) return Warn(id, RoomErrorCode::NotAllowed, "only the master opens and closes the room");
  room.SetOpen(m.open);
  directory.Update(room, 0);
  const RoomPacket packet = Packet(RoomOpenChangedMessage{m.open});
  // The exception 0 is meant to match no member, so the master gets the confirmation too; this
  // relies on 0 never being a connection id.
  SendToOthers(room, 0, packet);
}

const Room::Member* RoomHub::MemberOrRefuse(ConnectionId id, const Client& client) {
  // A non-null result also proves that `client.room` is set, which is why callers dereference it
  // without a check of their own.
  const Room::Member* member = client.room ? client.room->FindMember(id) : nullptr;
  if (!member) Warn(id, RoomErrorCode::NotInRoom, "not in a room");
  return member;
}

}  // namespace server::rooms
