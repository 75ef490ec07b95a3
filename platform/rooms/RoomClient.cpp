/*
 * Runs one client's connection to a room service as a state machine from Disconnected through
 * Connecting to Lobby and Room. Connect opens the first usable endpoint; PollAt then takes the
 * transport's events, greets the relay once the link opens, passes messages to Handle and lets
 * HandleClosed try the next endpoint or end the connection. In the lobby it asks for the room list
 * at intervals, and in a room it writes the streams of its own objects. Callbacks may change the
 * connection, the listeners or the objects, so the loops check these again after each call.
 */
#include "platform/rooms/RoomClient.h"

#include "platform/base/Log.h"
#include "platform/rooms/WsRoomTransport.h"

#include <algorithm>
#include <charconv>

namespace platform::rooms {

RoomClient::RoomClient(RoomServiceSettings settings, TransportFactory makeTransport)
    : settings(std::move(settings)), makeTransport(std::move(makeTransport)) {}

RoomClient::~RoomClient() = default;

void RoomClient::AddListener(RoomServiceListener* listener) {
  if (listener && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
    listeners.push_back(listener);
}

void RoomClient::RemoveListener(RoomServiceListener* listener) { std::erase(listeners, listener); }

void RoomClient::Notify(const std::function<void(RoomServiceListener&)>& call) {
  const std::vector<RoomServiceListener*> copy = listeners;
  // A listener removed by an earlier callback is skipped, as its pointer may no longer be valid;
  // one added during the round waits for the next.
  for (RoomServiceListener* listener : copy)
    if (std::find(listeners.begin(), listeners.end(), listener) != listeners.end()) call(*listener);
}

template <class Message>
bool RoomClient::SendMessage(const Message& message) {
  if (!transport) return false;
  return SendBytes(EncodeRoomMessage(message));
}

bool RoomClient::SendBytes(std::span<const std::uint8_t> bytes) {
  if (!transport) return false;
  // An oversized message is dropped here and the connection stays up. A true result means only
  // that the transport was given the bytes.
  if (bytes.size() > maxMessageBytes) {
    base::LogF(base::LogLevel::Warning, "rooms: not sent: a message of %zu bytes is over the relay's limit of %u", bytes.size(),
         maxMessageBytes);
    return false;
  }
  transport->Send(bytes);
  return true;
}

void RoomClient::ForgetBestRegion() {
  bestRegion.clear();
  if (settings.regionStore) settings.regionStore->SaveRegion("");
}

bool RoomClient::Connect(const std::string& version) {
  if (state != State::Disconnected || settings.endpoints.empty()) return false;
  gameVersion = version;
  if (bestRegion.empty() && settings.regionStore) bestRegion = settings.regionStore->LoadRegion();
  // The stored choice first, then the others in their order.
  endpointsToTry = settings.endpoints;
  // With endpoints A, B, C and C stored, the order becomes C, A, B; a stored name that is not in
  // the list changes nothing.
  if (const auto best = std::find(endpointsToTry.begin(), endpointsToTry.end(), bestRegion); best != endpointsToTry.end())
    std::rotate(endpointsToTry.begin(), best, best + 1);
  // Set before the call, because OpenNextEndpoint goes back to Disconnected when no endpoint is
  // usable. Connect still returns true then, and listeners have already been told.
  state = State::Connecting;
  OpenNextEndpoint();
  return true;
}

void RoomClient::OpenNextEndpoint() {
  while (!endpointsToTry.empty()) {
    endpoint = endpointsToTry.front();
    // Removed before it is tried, so a bad or failed endpoint comes up only once per attempt.
    endpointsToTry.erase(endpointsToTry.begin());
    // The last colon splits host from port. Without one, the sum below wraps round to the start of
    // the text, and the npos test keeps it from being parsed.
    const std::size_t colon = endpoint.rfind(':');
    std::uint16_t port = 0;
    const char* portText = endpoint.data() + colon + 1;
    const auto parsed = colon == std::string::npos ? std::from_chars_result{portText, std::errc::invalid_argument}
                                                   : std::from_chars(portText, endpoint.data() + endpoint.size(), port);
    // The whole rest must be a number from 1 to 65535: "host:80x" stops early at the x and
    // "host:70000" does not fit the type.
    if (parsed.ec != std::errc() || parsed.ptr != endpoint.data() + endpoint.size() || port == 0) {
      base::LogF(base::LogLevel::Warning, "rooms: skipped the endpoint '%s' (want host:port)", endpoint.c_str());
      continue;
    }
    // The new transport is made while the old one still exists, so their addresses differ and
    // PollAt notices the change.
    transport = makeTransport();
    transport->Open(endpoint.substr(0, colon), port, settings.path);
    return;
  }
  transport.reset();
  state = State::Disconnected;
  Notify([](RoomServiceListener& l) { l.OnDisconnected("no room service endpoint answered"); });
}

void RoomClient::Disconnect() {
  if (state == State::Disconnected) return;
  if (transport) transport->Close();
  // Kept alive so that its close can finish in later polls, while the empty transport stops normal
  // handling at once.
  retired = std::move(transport);
  state = State::Disconnected;
  ResetRoom();
  // Told last, when the state is already Disconnected, so a listener may call Connect from the
  // callback.
  Notify([](RoomServiceListener& l) { l.OnDisconnected("disconnected"); });
}

void RoomClient::PollAt(Clock::time_point now) {
  if (retired) {
    const std::size_t count = retired->TakeEvents(events);
    // Other late events of the old connection are ignored, so they cannot affect a newer one.
    for (std::size_t i = 0; i < count && retired; ++i)
      if (events[i].kind == RoomTransport::Event::Kind::Closed) retired.reset();
  }
  if (!transport) return;
  RoomTransport* const current = transport.get();
  const std::size_t count = transport->TakeEvents(events);

  // Stream updates are never queued: of several for one view, only the newest is read.
  const auto streamView = [](const std::vector<std::uint8_t>& bytes) -> std::optional<std::uint32_t> {
    if (PeekRoomMessageType(bytes) != RoomMessageType::StreamEvent || bytes.size() < 10) return std::nullopt;
    WireReader reader(bytes);
    reader.U32();  // sender
    return reader.U32();
  };
  newestStream.clear();
  for (std::size_t i = 0; i < count; ++i) {
    const auto view = streamView(events[i].bytes);
    if (!view) continue;
    const auto seen = std::find_if(newestStream.begin(), newestStream.end(), [&](const auto& v) { return v.first == *view; });
    // Later indexes overwrite earlier ones: if events 2 and 7 both update view 1001, 7 is kept and
    // event 2 is passed over below. Other messages keep their order.
    if (seen != newestStream.end()) seen->second = i;
    else newestStream.emplace_back(*view, i);
  }
  const auto isNewestOfView = [&](std::uint32_t view, std::size_t i) {
    return std::any_of(newestStream.begin(), newestStream.end(), [&](const auto& v) { return v.first == view && v.second == i; });
  };

  // Stops once a callback has dropped or replaced the transport, since the remaining events belong
  // to the old connection.
  for (std::size_t i = 0; i < count && transport.get() == current; ++i) {
    RoomTransport::Event& event = events[i];
    switch (event.kind) {
      case RoomTransport::Event::Kind::Opened:
        SendMessage(HelloMessage{gameVersion, settings.playerName});
        break;
      case RoomTransport::Event::Kind::Message:
        if (const auto view = streamView(event.bytes); view && !isNewestOfView(*view, i)) break;
        Handle(event.bytes);
        break;
      case RoomTransport::Event::Kind::Closed:
        HandleClosed(event.reason);
        break;
    }
  }
  // The periodic sends are left to the next poll if the connection changed during the loop.
  if (transport.get() != current) return;
  if (state == State::Room && !leaving) WriteStreams(now);
  if (state == State::Lobby && now >= nextRoomListRequest) {
    SendMessage(ListRoomsMessage{});
    nextRoomListRequest = now + std::chrono::milliseconds(settings.roomListIntervalMs);
  }
}

void RoomClient::WriteStreams(Clock::time_point now) {
  if (now < nextStreamWrite) return;
  // At an interval of 100 ms, a write due at 1000 and polled at 1030 is next due at 1100, which
  // holds the average rate. Polled at 1250 it is next due at 1350, so missed writes are not made
  // up in a burst.
  nextStreamWrite = (now - nextStreamWrite > sendInterval ? now : nextStreamWrite) + sendInterval;
  // A handler may destroy objects or leave the room, so walk a copy of the views.
  streamViews.clear();
  for (const auto& [view, object] : ownObjects) streamViews.push_back(view);
  for (std::size_t i = 0; i < streamViews.size(); ++i) {
    const std::uint32_t view = streamViews[i];
    const auto handler = streamHandlers.find(view);
    // Checked anew for each view, because an earlier handler may have left the room, destroyed
    // this object or removed its handler.
    if (!InRoom() || !ownObjects.contains(view) || handler == streamHandlers.end()) continue;
    // Copied because the handler may unregister or replace itself while it runs, which would
    // destroy the function in the map.
    const StreamHandler write = handler->second;
    // The values go straight into the message (the StreamMessage layout: view, count, values).
    streamWriter.Restart(static_cast<std::uint8_t>(StreamMessage::kType));
    streamWriter.U32(view);
    const std::size_t countAt = streamWriter.Size();
    // Holds the place of the count, which is known only after the handler has run and is patched
    // in below.
    streamWriter.U8(0);
    RoomStream stream = RoomStream::ForWriting(streamWriter);
    write(stream);
    // Nothing travels when the owner wrote nothing.
    if (!InRoom() || stream.Count() == 0) continue;
    streamWriter.PatchU8(countAt, static_cast<std::uint8_t>(stream.Count()));
    SendBytes(streamWriter.View());
  }
}

void RoomClient::HandleClosed(const std::string& reason) {
  // While connecting, a close means this endpoint failed, and listeners hear nothing as long as
  // others remain. After that phase a close ends the connection without trying the rest.
  if (state == State::Connecting && !endpointsToTry.empty()) {
    base::LogF(base::LogLevel::Info, "rooms: %s: %s; trying the next endpoint", endpoint.c_str(), reason.c_str());
    return OpenNextEndpoint();
  }
  transport.reset();
  state = State::Disconnected;
  ResetRoom();
  Notify([&](RoomServiceListener& l) { l.OnDisconnected(reason); });
}

std::optional<CurrentRoomInfo> RoomClient::CurrentRoom() const {
  if (!InRoom()) return std::nullopt;
  CurrentRoomInfo info = room;
  // Counted from the player list at the time of the call, in the copy only.
  info.playerCount = static_cast<int>(players.size());
  return info;
}

bool RoomClient::SetRoomOpen(bool open) {
  if (!IsMaster() || !SendMessage(SetRoomOpenMessage{open})) return false;
  // The local value changes as soon as the request is sent, without waiting for an answer.
  room.isOpen = open;
  return true;
}

bool RoomClient::CreateRoom(const std::string& name, int maxPlayers) {
  if (!CanRequest()) return false;
  // Seats are held to 1 or 2, so a request for 8 becomes 2 and one for 0 becomes 1.
  const auto seats = static_cast<std::uint8_t>(std::clamp(maxPlayers, 1, 2));
  // Takes the result of the send, so a failed one does not block the next request.
  return requestPending = SendMessage(CreateRoomMessage{name, seats});
}

bool RoomClient::JoinRandomRoom() {
  if (!CanRequest()) return false;
  return requestPending = SendMessage(JoinRandomMessage{});
}

bool RoomClient::JoinRoom(const std::string& name) {
  if (!CanRequest()) return false;
  return requestPending = SendMessage(JoinRoomMessage{name});
}

bool RoomClient::LeaveRoom() {
  if (!InRoom()) return false;
  // Once this is set InRoom is false, although the state stays Room; that stops new room actions
  // and stream writes.
  return leaving = SendMessage(LeaveRoomMessage{});
}

std::uint32_t RoomClient::CreateNetworkObject(const std::string& templateName, RoomVector3 position,
                                              RoomQuaternion rotation) {
  // Numbers start at 1 and must stay below kViewsPerActor, or a view would run into the next
  // actor's range. At 1000 per actor, the second object of actor 2 is view 2002. Zero reports
  // failure.
  if (!InRoom() || nextObjectNumber >= kViewsPerActor) return 0;
  const std::uint32_t view = localActor * kViewsPerActor + nextObjectNumber;
  if (!SendMessage(CreateObjectMessage{view, templateName, position, rotation})) return 0;
  // Advanced only after a successful send; destroying an object does not give its number back
  // within the room.
  ++nextObjectNumber;
  ownObjects[view] = NetworkObjectInfo{templateName, templateName, view, localActor, position, rotation};
  return view;
}

bool RoomClient::DestroyNetworkObject(std::uint32_t view) {
  if (!InRoom() || !ownObjects.contains(view)) return false;
  SendMessage(DestroyObjectMessage{view});
  // Forgotten locally even if the send failed, together with its calls and stream handler.
  ownObjects.erase(view);
  UnregisterView(view);
  return true;
}

void RoomClient::RegisterRpc(std::uint32_t view, const std::string& method, std::vector<RoomValueType> signature,
                             RpcHandler handler) {
  rpcs.Register(view, method, std::move(signature), std::move(handler));
}

void RoomClient::UnregisterView(std::uint32_t view) {
  rpcs.UnregisterView(view);
  streamHandlers.erase(view);
}

bool RoomClient::SendRpc(std::uint32_t view, const std::string& method, RpcTarget target, std::vector<RoomValue> args) {
  if (!InRoom() || args.size() > kMaxValuesPerMessage) return false;
  // A master calling the master runs the handler directly and sends nothing. For All, the local
  // call follows only after a successful send.
  const bool toMyself = target == RpcTarget::Master && IsMaster();
  if (!toMyself && !SendMessage(RpcMessage{view, method, target, args})) return false;
  if (target == RpcTarget::All || toMyself) rpcs.Invoke(RemoteCall{localActor, view, method, std::move(args)});
  return true;
}

void RoomClient::SetStreamHandler(std::uint32_t view, StreamHandler handler) {
  if (handler) streamHandlers[view] = std::move(handler);
  else streamHandlers.erase(view);
}

void RoomClient::DropStreamHandlersOfObjects() {
  // The map is ordered by view, so this removes the views of actors' objects and keeps handlers
  // below kViewsPerActor for the next room.
  streamHandlers.erase(streamHandlers.lower_bound(kViewsPerActor), streamHandlers.end());
}

// Clears what belongs to one room, including the pending flags, which would otherwise block
// requests on the next connection. Listeners and the room list stay.
void RoomClient::ResetRoom() {
  room = {};
  players.clear();
  localActor = 0;
  masterActor = 0;
  nextObjectNumber = 1;
  ownObjects.clear();
  remoteObjects.clear();
  rpcs.UnregisterObjectViews();
  DropStreamHandlersOfObjects();
  leaving = false;
  requestPending = false;
}

std::unique_ptr<RoomService> CreateWebSocketRoomService(RoomServiceSettings settings) {
  return std::make_unique<RoomClient>(std::move(settings), [] { return std::make_unique<WsRoomTransport>(); });
}

}  // namespace platform::rooms
