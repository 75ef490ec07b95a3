/*
 * Carries a connection from its first frame to its end: Receive runs the checks common to all
 * messages, Dispatch decodes by type, and a handler answers the sender or relays to its room.
 * Hello has to succeed first, because it sets the game version and player id that later requests
 * use. The client map is the state they share, and both Reject and a move to another thread erase
 * the entry, so a Client reference must not be used after either. Refuse answers a failed request
 * and Warn reports a forbidden one, both keeping the connection, while Reject ends it.
 */
#include "server/rooms/RoomHub.h"

#include "platform/base/Log.h"
#include "server/rooms/NameCleaner.h"

namespace server::rooms {

using namespace platform::base;
using namespace platform::rooms;

namespace {
constexpr std::size_t kMaxVersionCharacters = 16;
constexpr std::size_t kMaxPlayerNameCharacters = 24;
}  // namespace

// An outbox serving hubs that share a directory must override this: the empty body destroys
// `arrival`, and the client record with it.
void RoomOutbox::Move(ConnectionId, std::uint32_t, std::unique_ptr<RoomArrival>) {}

// `ownDirectory` is declared before `directory` in the class, so it already exists when the
// reference is bound to it. Swapping the two fields would dereference an unset pointer. `shard`
// keeps its 0, matching a directory of one thread.
RoomHub::RoomHub(const RoomServerSettings& settings, RoomOutbox& outbox, std::uint64_t seed)
    : settings(settings), outbox(outbox), random(seed),
      ownDirectory(std::make_unique<RoomDirectory>(settings.maxRooms)), directory(*ownDirectory) {}

// `ownDirectory` stays null here, so the caller's directory has to outlive the hub.
RoomHub::RoomHub(const RoomServerSettings& settings, RoomOutbox& outbox, std::uint64_t seed,
                 RoomDirectory& directory, std::uint32_t shard)
    : settings(settings), outbox(outbox), random(seed), directory(directory), shard(shard) {}

void RoomHub::Open(ConnectionId id, Clock::time_point now) {
  // The values follow the order of Client's fields. An id that is already present keeps its old
  // record, since emplace does not overwrite.
  clients.emplace(id, Client{false, 0, {}, {}, nullptr,
                             RateLimiter(settings.messagesPerSecond, settings.messagesBurst, now),
                             RateLimiter(settings.bytesPerSecond, settings.bytesBurst, now)});
}

void RoomHub::Closed(ConnectionId id, bool dropped) {
  const auto it = clients.find(id);
  if (it == clients.end()) return;  // already closed by the logic itself
  // The others in the room are told, using `dropped`, but the leaver is not, as its connection is
  // ending.
  if (it->second.room) LeaveRoom(id, it->second, dropped, false);
  clients.erase(it);
}

void RoomHub::Receive(ConnectionId id, std::span<const std::uint8_t> data, bool binary, Clock::time_point now) {
  const auto it = clients.find(id);
  if (it == clients.end()) return;  // closed by us; its last frames may still arrive
  Client& client = it->second;
  // Budgets are charged before anything is parsed, so malformed frames count too. A frame refused
  // by the message limit takes nothing from the byte limit.
  if (!client.messages.Take(1, now) || !client.bytes.Take(static_cast<double>(data.size()), now))
    return Reject(id, RoomErrorCode::RateLimited, "too many messages");
  if (!binary) return Reject(id, RoomErrorCode::Malformed, "text frames are not part of the protocol");
  if (data.size() >= 1 && data[0] != kRoomProtocolVersion)
    return Reject(id, RoomErrorCode::UnsupportedVersion, "unsupported protocol version");
  const std::optional<RoomMessageType> type = PeekRoomMessageType(data);
  // Codes from 0x80 up stop here even when the peek recognises them: 0x7F would go on, 0x80 would
  // not.
  if (!type || static_cast<std::uint8_t>(*type) >= 0x80)
    return Reject(id, RoomErrorCode::Malformed, "unknown message type");
  // Equal values mean a breach: not greeted and not Hello (false == false), or greeted and Hello
  // again (true == true). The two allowed cases differ.
  if (client.greeted == (*type == RoomMessageType::Hello))
    return Reject(id, RoomErrorCode::HelloRequired, "Hello comes first and once");
  Dispatch(id, client, *type, data);
}

void RoomHub::Dispatch(ConnectionId id, Client& client, RoomMessageType type, std::span<const std::uint8_t> data) {
  // Decodes the message as `Message` and hands it on, or closes the connection when it does not read.
  const auto decoded = [&](auto message, auto&& handle) {
    // `message` arrives as an empty value to decode into. The return matters: Reject has erased
    // the client that `handle` would use.
    if (!DecodeRoomMessage(data, message)) return Reject(id, RoomErrorCode::Malformed, "malformed message");
    handle(message);
  };
  switch (type) {
    case RoomMessageType::Hello:
      return decoded(HelloMessage{}, [&](const HelloMessage& m) { Hello(id, client, m); });
    case RoomMessageType::Ping:
      return decoded(PingMessage{}, [&](const PingMessage& m) { Send(id, PongMessage{m.token}); });
    case RoomMessageType::ListRooms:
      return decoded(ListRoomsMessage{}, [&](const ListRoomsMessage&) { ListRooms(id, client); });
    case RoomMessageType::CreateRoom:
      return decoded(CreateRoomMessage{}, [&](const CreateRoomMessage& m) { CreateRoom(id, client, m); });
    case RoomMessageType::JoinRoom:
      return decoded(JoinRoomMessage{}, [&](const JoinRoomMessage& m) { JoinRoom(id, client, m); });
    case RoomMessageType::JoinRandom:
      return decoded(JoinRandomMessage{}, [&](const JoinRandomMessage&) { JoinRandom(id, client); });
    case RoomMessageType::LeaveRoom:
      return decoded(LeaveRoomMessage{}, [&](const LeaveRoomMessage&) {
        if (MemberOrRefuse(id, client)) LeaveRoom(id, client, false, true);
      });
    case RoomMessageType::SetRoomOpen:
      return decoded(SetRoomOpenMessage{}, [&](const SetRoomOpenMessage& m) { SetRoomOpen(id, client, m); });
    case RoomMessageType::CreateObject:
      return decoded(CreateObjectMessage{}, [&](const CreateObjectMessage& m) { CreateObject(id, client, m); });
    case RoomMessageType::DestroyObject:
      return decoded(DestroyObjectMessage{}, [&](const DestroyObjectMessage& m) { DestroyObject(id, client, m); });
    case RoomMessageType::Rpc:
      return decoded(RpcMessage{}, [&](const RpcMessage& m) { Rpc(id, client, m); });
    case RoomMessageType::Stream:
      return decoded(StreamMessage{}, [&](const StreamMessage& m) { Stream(id, client, m); });
    default:
      return Reject(id, RoomErrorCode::Malformed, "unknown message type");
  }
}

void RoomHub::Hello(ConnectionId id, Client& client, const HelloMessage& m) {
  const std::string version = CleanName(m.gameVersion, kMaxVersionCharacters);
  // A version that cleaning would alter is refused, not corrected, because rooms are grouped by it
  // and a changed text could land the player among another version's rooms.
  if (version.empty() || version != m.gameVersion)
    return Reject(id, RoomErrorCode::Malformed, "the game version must be a short plain text");
  client.greeted = true;
  client.gameVersion = version;
  client.playerId = directory.NextPlayerId();
  client.name = CleanName(m.playerName, kMaxPlayerNameCharacters);
  // The id is drawn before the name so that it can serve as the fallback, for example "Player 7".
  if (client.name.empty()) client.name = "Player " + std::to_string(client.playerId);
  WelcomeMessage welcome;
  welcome.playerId = client.playerId;
  welcome.heartbeatMs = settings.heartbeatMs;
  welcome.timeoutMs = settings.timeoutMs;
  welcome.sendRateHz = settings.sendRateHz;
  welcome.maxMessageBytes = settings.maxMessageBytes;
  Send(id, welcome);
}

void RoomHub::ListRooms(ConnectionId id, const Client& client) {
  RoomListMessage list;
  list.rooms = directory.List(client.gameVersion, settings.maxListedRooms);
  Send(id, list);
}

void RoomHub::SendToOthers(const Room& room, ConnectionId except, const RoomPacket& packet) {
  // An `except` that matches no member reaches the whole room.
  for (const Room::Member& member : room.Members())
    if (member.connection != except) outbox.Send(member.connection, packet);
}

void RoomHub::Refuse(ConnectionId id, RoomRequest request, RoomErrorCode code, const char* text) {
  Send(id, RequestFailedMessage{request, code, text});
}

void RoomHub::Warn(ConnectionId id, RoomErrorCode code, const char* text) { Send(id, ErrorMessage{code, text}); }

void RoomHub::Reject(ConnectionId id, RoomErrorCode code, const char* text) {
  LogF(LogLevel::Info, "rooms: closing connection %llu: %s", static_cast<unsigned long long>(id), text);
  // The error is queued before Close, which lets queued output go out first. Closed runs in
  // between so that the room hears of the departure and the outbox ends a connection the hub has
  // already forgotten.
  Send(id, ErrorMessage{code, text});
  Closed(id, true);
  outbox.Close(id, text);
}

}  // namespace server::rooms
