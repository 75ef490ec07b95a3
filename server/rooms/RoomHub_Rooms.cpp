// Creating, joining and leaving rooms.
#include "server/rooms/RoomHub.h"

#include "server/rooms/NameCleaner.h"

#include <algorithm>

namespace server {

using namespace platform;

namespace {
constexpr std::size_t kMaxRoomNameCharacters = 32;
}  // namespace

std::string RoomHub::RoomKey(const std::string& gameVersion, const std::string& name) {
  return gameVersion + '\n' + name;  // neither part can hold a line break after cleaning
}

std::string RoomHub::GenerateRoomName(const std::string& gameVersion) {
  static constexpr char kLetters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  for (;;) {
    std::string name = settings.instanceId.empty() ? "Room " : settings.instanceId + " Room ";
    std::uint64_t bits = random();
    for (int i = 0; i < 6; ++i, bits >>= 5) name.push_back(kLetters[bits & 31]);
    if (!rooms.contains(RoomKey(gameVersion, name))) return name;
  }
}

void RoomHub::CreateRoom(ConnectionId id, Client& client, const CreateRoomMessage& m) {
  if (client.room) return Refuse(id, RoomRequest::Create, RoomErrorCode::AlreadyInRoom, "already in a room");
  if (rooms.size() >= settings.maxRooms)
    return Refuse(id, RoomRequest::Create, RoomErrorCode::ServerFull, "no more rooms on this server");
  std::string name = CleanName(m.name, kMaxRoomNameCharacters);
  if (name.empty()) name = GenerateRoomName(client.gameVersion);
  const std::string key = RoomKey(client.gameVersion, name);
  if (rooms.contains(key)) return Refuse(id, RoomRequest::Create, RoomErrorCode::NameTaken, "room name already exists");
  const std::uint8_t maxPlayers = m.maxPlayers == 0 ? 2 : std::min<std::uint8_t>(m.maxPlayers, 2);
  auto room = std::make_unique<Room>(client.gameVersion, name, maxPlayers, nextRoomSequence++);
  Room& created = *room;
  rooms.emplace(key, std::move(room));
  roomsByVersion[client.gameVersion].emplace(created.Sequence(), &created);
  Enter(id, client, created, true);
}

void RoomHub::JoinRoom(ConnectionId id, Client& client, const JoinRoomMessage& m) {
  if (client.room) return Refuse(id, RoomRequest::Join, RoomErrorCode::AlreadyInRoom, "already in a room");
  const auto it = rooms.find(RoomKey(client.gameVersion, CleanName(m.name, kMaxRoomNameCharacters)));
  if (it == rooms.end()) return Refuse(id, RoomRequest::Join, RoomErrorCode::RoomNotFound, "no such room");
  Room& room = *it->second;
  if (!room.IsOpen()) return Refuse(id, RoomRequest::Join, RoomErrorCode::RoomClosed, "the room is closed");
  if (!room.CanEnter()) return Refuse(id, RoomRequest::Join, RoomErrorCode::RoomFull, "the room is full");
  Enter(id, client, room, false);
}

void RoomHub::JoinRandom(ConnectionId id, Client& client) {
  if (client.room) return Refuse(id, RoomRequest::JoinRandom, RoomErrorCode::AlreadyInRoom, "already in a room");
  // The room waiting longest gets the newcomer.
  if (const auto lobby = roomsByVersion.find(client.gameVersion); lobby != roomsByVersion.end()) {
    for (const auto& [sequence, room] : lobby->second)
      if (room->CanEnter()) return Enter(id, client, *room, false);
  }
  Refuse(id, RoomRequest::JoinRandom, RoomErrorCode::NoOpenRoom, "no open room");
}

void RoomHub::Enter(ConnectionId id, Client& client, Room& room, bool created) {
  const Room::Member& member = room.Add(id, client.name);
  client.room = &room;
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
  const std::uint32_t actor = member ? member->actor : 0;
  for (const std::uint32_t view : room.Remove(id))
    SendToOthers(room, id, Packet(ObjectDestroyedMessage{view}));
  SendToOthers(room, id, Packet(PlayerLeftMessage{actor, dropped, room.MasterActor()}));
  if (tellLeaver) Send(id, LeftRoomMessage{});
  if (room.IsEmpty()) {
    const std::string key = RoomKey(room.GameVersion(), room.Name());
    auto& lobby = roomsByVersion[room.GameVersion()];
    lobby.erase(room.Sequence());
    if (lobby.empty()) roomsByVersion.erase(room.GameVersion());
    rooms.erase(key);  // destroys `room`
  }
}

void RoomHub::SetRoomOpen(ConnectionId id, Client& client, const SetRoomOpenMessage& m) {
  const Room::Member* member = MemberOrRefuse(id, client);
  if (!member) return;
  Room& room = *client.room;
  if (member->actor != room.MasterActor()) return Warn(id, RoomErrorCode::NotAllowed, "only the master opens and closes the room");
  room.SetOpen(m.open);
  const RoomPacket packet = Packet(RoomOpenChangedMessage{m.open});
  SendToOthers(room, 0, packet);
}

const Room::Member* RoomHub::MemberOrRefuse(ConnectionId id, const Client& client) {
  const Room::Member* member = client.room ? client.room->FindMember(id) : nullptr;
  if (!member) Warn(id, RoomErrorCode::NotInRoom, "not in a room");
  return member;
}

}  // namespace server
