// The relay's answers and events, turned into state changes and callbacks.
#include "platform/rooms/RoomClient.h"

#include "platform/base/Log.h"

#include <algorithm>

namespace platform::rooms {

namespace {
// Indexed by the RoomRequest value, which runs from 1 to 3; slot 0 only fills the gap, since no
// request has that number.
constexpr const char* kRequestNames[] = {"", "create", "join", "random join"};
}  // namespace

// Applies one relay message: the type is peeked from the header, the body decoded, and the result
// checked against the connection state before it changes anything. Events that do not fit the
// state are ignored without a log line. Where a listener is told, the fields are updated first, so
// a callback that queries the client sees the new state.
void RoomClient::Handle(std::span<const std::uint8_t> bytes) {
  const std::optional<RoomMessageType> type = PeekRoomMessageType(bytes);
  // Decodes the message as `Message` and hands it on; a message that does not read is dropped.
  const auto decoded = [&](auto message, auto&& handle) {
    if (!DecodeRoomMessage(bytes, message)) {
      base::LogF(base::LogLevel::Warning, "rooms: dropped a malformed message of type 0x%02x from the relay",
           static_cast<unsigned>(*type));
      return;
    }
    handle(message);
  };
  // The lambda above dereferences `type`, so this return must stay ahead of the first call to it.
  if (!type) {
    base::Log(base::LogLevel::Warning, "rooms: dropped a message of an unknown type or protocol version from the relay");
    return;
  }
  switch (*type) {
    case RoomMessageType::Welcome:
      return decoded(WelcomeMessage{}, [&](const WelcomeMessage& m) {
        // Only the first Welcome of a connection counts; a repeated one would otherwise throw a
        // client that is in a room back to the lobby state.
        if (state != State::Connecting) return;
        state = State::Lobby;
        // A rate of 10 gives 1,000,000 / 10 = 100,000 microseconds between updates. The clamp
        // turns 0 into 1, which avoids a division by zero, and caps the rate at 100, or 10,000
        // microseconds.
        sendInterval = std::chrono::microseconds(1'000'000 / std::clamp<std::uint32_t>(m.sendRateHz, 1, 100));
        maxMessageBytes = m.maxMessageBytes;
        streamWriter.Reserve(std::min<std::size_t>(maxMessageBytes, kStreamBufferBytes));  // frames then never grow it
        // The floors keep a zero or tiny value from the relay from producing an interval of
        // nothing: 0 and 0 become 10 ms and 20 ms.
        transport->StartHeartbeat(std::chrono::milliseconds(std::max<std::uint32_t>(m.heartbeatMs, 10)),
                                  std::chrono::milliseconds(std::max<std::uint32_t>(m.timeoutMs, 20)));
        // The region is remembered here, once the relay has answered, so an endpoint that never
        // welcomed the client is not stored by this step.
        bestRegion = endpoint;
        if (settings.regionStore) settings.regionStore->SaveRegion(endpoint);
        nextRoomListRequest = {};
        Notify([](RoomServiceListener& l) { l.OnJoinedLobby(); });
      });
    case RoomMessageType::RoomList:
      return decoded(RoomListMessage{}, [&](const RoomListMessage& m) {
        // Each message carries the complete list, so the old entries are replaced rather than
        // merged.
        roomList.clear();
        for (const RoomListEntry& e : m.rooms) roomList.push_back({e.name, e.playerCount, e.maxPlayers});
        Notify([](RoomServiceListener& l) { l.OnRoomListUpdated(); });
      });
    case RoomMessageType::RoomEntered:
      return decoded(RoomEnteredMessage{}, [&](const RoomEnteredMessage& m) { EnterRoom(m); });
    case RoomMessageType::RequestFailed:
      return decoded(RequestFailedMessage{}, [&](const RequestFailedMessage& m) {
        // Cleared before the callback, so a listener that tries another request from inside it
        // does not find the refused one still pending.
        requestPending = false;
        const auto request = static_cast<std::size_t>(m.request);
        // Decoding accepts any byte as the request, hence the bound before the lookup: 3 logs
        // "random join", 7 logs plain "request".
        base::LogF(base::LogLevel::Info, "rooms: %s refused: %s", request < 4 ? kRequestNames[request] : "request", m.text.c_str());
        if (m.request == RoomRequest::Create) Notify([&](RoomServiceListener& l) { l.OnCreateRoomFailed(m.text); });
        else if (m.request == RoomRequest::Join) Notify([&](RoomServiceListener& l) { l.OnJoinRoomFailed(m.text); });
        else Notify([&](RoomServiceListener& l) { l.OnJoinRandomFailed(m.text); });
      });
    case RoomMessageType::LeftRoom:
      return decoded(LeftRoomMessage{}, [&](const LeftRoomMessage&) {
        if (state != State::Room) return;
        // The room's state is dropped before the callback, so OnLeftRoom already runs in the lobby
        // state.
        ResetRoom();
        state = State::Lobby;
        nextRoomListRequest = {};
        Notify([](RoomServiceListener& l) { l.OnLeftRoom(); });
      });
    case RoomMessageType::PlayerJoined:
      return decoded(PlayerJoinedMessage{}, [&](const PlayerJoinedMessage& m) {
        if (!InRoom()) return;
        // The callback gets this local copy, not a reference into `players`, which a listener
        // could invalidate by leaving or disconnecting.
        const RoomPlayerInfo player{m.player.actor, m.player.name};
        players.push_back(player);
        Notify([&](RoomServiceListener& l) { l.OnPlayerEnteredRoom(player); });
      });
    case RoomMessageType::PlayerLeft:
      return decoded(PlayerLeftMessage{}, [&](const PlayerLeftMessage& m) {
        if (!InRoom()) return;
        const auto it = std::find_if(players.begin(), players.end(), [&](const auto& p) { return p.actor == m.actor; });
        if (it == players.end()) return;
        // Copied before the erase, which destroys the entry while the callback still needs its
        // name.
        const RoomPlayerInfo player = *it;
        players.erase(it);
        masterActor = m.masterActor;
        Notify([&](RoomServiceListener& l) { l.OnPlayerLeftRoom(player, m.dropped); });
      });
    case RoomMessageType::ObjectCreated:
      return decoded(ObjectCreatedMessage{}, [&](const ObjectCreatedMessage& m) {
        // The local player's own objects are skipped because the caller of CreateNetworkObject
        // makes its own copy; reporting them would create a second one.
        if (!InRoom() || m.owner == localActor) return;
        const NetworkObjectInfo info{m.templateName + "(Clone)", m.templateName, m.view, m.owner, m.position, m.rotation};
        // A repeated view number overwrites the earlier entry. StreamEvent consults this map to
        // decide whether a view may receive values.
        remoteObjects[m.view] = info;
        Notify([&](RoomServiceListener& l) { l.OnNetworkObjectCreated(info); });
      });
    case RoomMessageType::ObjectDestroyed:
      return decoded(ObjectDestroyedMessage{}, [&](const ObjectDestroyedMessage& m) {
        // The erase is also the test: a view not recorded here yields 0, and then neither its
        // handlers are removed nor a callback made.
        if (!InRoom() || remoteObjects.erase(m.view) == 0) return;
        UnregisterView(m.view);
        Notify([&](RoomServiceListener& l) { l.OnNetworkObjectDestroyed(m.view); });
      });
    case RoomMessageType::RpcEvent:
      // Taken by non-const reference so that the name and arguments can be moved out of the
      // message, which `decoded` owns.
      return decoded(RpcEventMessage{}, [&](RpcEventMessage& m) {
        if (InRoom()) rpcs.Invoke(RemoteCall{m.sender, m.view, std::move(m.method), std::move(m.args)});
      });
    case RoomMessageType::StreamEvent: {
      // Read in place (the StreamEventMessage layout: sender, view, count, values): the handler copies
      // what it keeps, so a stream of frames costs no memory here.
      WireReader reader(bytes);
      reader.U32();  // sender
      const std::uint32_t view = reader.U32();
      const std::uint8_t count = reader.U8();
      // This copy keeps the position of the first value, while `reader` runs on to check the whole
      // message before the handler sees any of it.
      const WireReader values = reader;
      // A count above 32 ends the loop before its first pass and is then refused below; a short
      // message ends it through Ok().
      for (std::uint8_t i = 0; i < count && count <= kMaxValuesPerMessage && reader.Ok(); ++i) reader.SkipValue();
      if (count > kMaxValuesPerMessage || !reader.AtEnd()) {
        base::LogF(base::LogLevel::Warning, "rooms: dropped a malformed message of type 0x%02x from the relay",
                   static_cast<unsigned>(*type));
        return;
      }
      // View 2005 belongs to actor 2005 / 1000 = 2 and needs an entry in `remoteObjects`, so
      // frames arriving after its destruction are ignored. View 1 has owner 0 and passes without
      // one.
      if (!InRoom() || (OwnerOfView(view) != 0 && !remoteObjects.contains(view))) return;
      const auto handler = streamHandlers.find(view);
      if (handler == streamHandlers.end()) return;
      RoomStream stream = RoomStream::ForReading(values, count);
      const StreamHandler call = handler->second;  // the handler may unregister itself
      call(stream);
      return;
    }
    case RoomMessageType::RoomOpenChanged:
      return decoded(RoomOpenChangedMessage{}, [&](const RoomOpenChangedMessage& m) {
        if (InRoom()) room.isOpen = m.open;
      });
    case RoomMessageType::Error:
      return decoded(ErrorMessage{}, [&](const ErrorMessage& m) {
        base::LogF(base::LogLevel::Warning, "rooms: the relay refused a message (%u): %s", static_cast<unsigned>(m.code),
             m.text.c_str());
      });
    // Reached by types that PeekRoomMessageType knows but that have no case above, such as the
    // client's own 0x01 to 0x0C.
    default:
      base::LogF(base::LogLevel::Warning, "rooms: dropped an unexpected message of type 0x%02x", static_cast<unsigned>(*type));
  }
}

// Moves from the lobby into the room the relay describes, filling every field before the first
// callback. In any other state the message is ignored.
void RoomClient::EnterRoom(const RoomEnteredMessage& m) {
  if (state != State::Lobby) return;
  requestPending = false;
  // Must come before the fields are filled: `players` is only appended to below, so entries of an
  // earlier room would otherwise remain.
  ResetRoom();
  state = State::Room;
  room = CurrentRoomInfo{m.name, static_cast<int>(m.players.size()), m.maxPlayers, m.open};
  localActor = m.yourActor;
  masterActor = m.masterActor;
  for (const RoomPlayer& p : m.players) players.push_back({p.actor, p.name});
  nextStreamWrite = {};
  if (m.created) Notify([](RoomServiceListener& l) { l.OnCreatedRoom(); });
  // Asked again because a listener may have left or disconnected during OnCreatedRoom;
  // OnJoinedRoom is then not reported.
  if (InRoom()) Notify([](RoomServiceListener& l) { l.OnJoinedRoom(); });
}

}  // namespace platform::rooms
