#pragma once
// The real-time room service as the game's match manager sees it: connect with a game version, meet one
// other player in a two-seat room, create networked objects, send remote calls and stream values.
// Nothing here touches the engine: objects are reported by name, view number and pose, calls by view
// number, method name and arguments. Everything is reported on the game's thread: from Poll(), and from
// the calls that report at once (Disconnect, SendRpc with the target "all").

#include "platform/rooms/RoomProtocol.h"
#include "platform/rooms/RoomStream.h"
#include "platform/rooms/RoomValue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::rooms {

// Keeps the chosen region (endpoint) between runs; the game backs it with its settings store.
class RoomRegionStore {
 public:
  virtual ~RoomRegionStore() = default;
  virtual std::string LoadRegion() = 0;               // "" when none is stored
  virtual void SaveRegion(const std::string& endpoint) = 0;
};

struct RoomServiceSettings {
  std::vector<std::string> endpoints = {"127.0.0.1:7350"};  // "host:port", one per region, tried in order
  std::string path = "/";                   // WebSocket path on the relay
  std::string playerName;                   // the relay cleans it and shows it to the other player
  std::uint32_t roomListIntervalMs = 2000;  // how often the lobby's room list is refreshed
  RoomRegionStore* regionStore = nullptr;   // optional; the choice is kept in memory otherwise
};

struct RoomListInfo {
  std::string name;
  int playerCount = 0;
  int maxPlayers = 2;
};

struct CurrentRoomInfo {
  std::string name;
  int playerCount = 0;
  int maxPlayers = 2;
  bool isOpen = true;      // newcomers may join
};

struct RoomPlayerInfo {
  std::uint32_t actor = 0;  // 1 is the room's creator; numbers are not reused within a room
  std::string name;
};

struct NetworkObjectInfo {
  std::string name;          // the template name followed by "(Clone)"
  std::string templateName;
  std::uint32_t view = 0;
  std::uint32_t owner = 0;   // the creator's actor number
  RoomVector3 position;
  RoomQuaternion rotation;
};

struct RemoteCall {
  std::uint32_t sender = 0;  // actor number (the local one for calls run at once on the sender)
  std::uint32_t view = 0;
  std::string method;
  std::vector<RoomValue> args;  // already checked against the registered signature
};

// Callbacks of the room service; override the ones you need. All run inside Poll() or, for remote calls
// with the target "all", inside SendRpc().
class RoomServiceListener {
 public:
  virtual ~RoomServiceListener() = default;
  virtual void OnJoinedLobby() {}                              // connected: in the default lobby
  virtual void OnCreatedRoom() {}                              // followed by OnJoinedRoom
  virtual void OnJoinedRoom() {}
  virtual void OnCreateRoomFailed(std::string_view /*reason*/) {}
  virtual void OnJoinRoomFailed(std::string_view /*reason*/) {}
  virtual void OnJoinRandomFailed(std::string_view /*reason*/) {}
  virtual void OnLeftRoom() {}
  virtual void OnPlayerEnteredRoom(const RoomPlayerInfo& /*player*/) {}
  virtual void OnPlayerLeftRoom(const RoomPlayerInfo& /*player*/, bool /*dropped*/) {}
  virtual void OnDisconnected(std::string_view /*reason*/) {}
  virtual void OnRoomListUpdated() {}
  virtual void OnNetworkObjectCreated(const NetworkObjectInfo& /*object*/) {}  // another player's object
  virtual void OnNetworkObjectDestroyed(std::uint32_t /*view*/) {}
};

using RpcHandler = std::function<void(const RemoteCall& call)>;
using StreamHandler = std::function<void(RoomStream& stream)>;

class RoomService {
 public:
  virtual ~RoomService() = default;

  virtual void AddListener(RoomServiceListener* listener) = 0;
  virtual void RemoveListener(RoomServiceListener* listener) = 0;
  virtual void Poll() = 0;                                   // once per frame on the game's thread

  virtual void ForgetBestRegion() = 0;                       // the next Connect chooses anew
  virtual bool Connect(const std::string& gameVersion) = 0;  // false when already connected or connecting
  virtual void Disconnect() = 0;                             // reports OnDisconnected at once

  virtual bool IsConnected() const = 0;
  virtual bool InLobby() const = 0;
  virtual bool InRoom() const = 0;
  virtual bool IsMaster() const = 0;
  virtual int PingMs() const = 0;                            // last round trip to the relay; 0 before the first
  virtual std::uint32_t LocalActor() const = 0;              // 0 outside a room

  virtual const std::vector<RoomListInfo>& RoomList() const = 0;    // open rooms with a free seat
  virtual std::optional<CurrentRoomInfo> CurrentRoom() const = 0;
  virtual const std::vector<RoomPlayerInfo>& Players() const = 0;   // in joining order, self included
  virtual bool SetRoomOpen(bool open) = 0;                   // the master only

  // Each returns whether the request was sent; the outcome is reported by callback.
  virtual bool CreateRoom(const std::string& name, int maxPlayers) = 0;  // "" lets the relay name it
  virtual bool JoinRandomRoom() = 0;
  virtual bool JoinRoom(const std::string& name) = 0;
  virtual bool LeaveRoom() = 0;                              // OnLeftRoom follows

  // Returns the new object's view number, 0 outside a room. The caller makes its own copy; the other
  // phone hears of it through OnNetworkObjectCreated.
  virtual std::uint32_t CreateNetworkObject(const std::string& templateName, RoomVector3 position,
                                            RoomQuaternion rotation) = 0;
  virtual bool DestroyNetworkObject(std::uint32_t view) = 0;

  // Only registered methods run on a view; a call with another name or other argument types is dropped
  // with a log line. Views below 1000 belong to the room and exist on both phones (the match manager is 1).
  virtual void RegisterRpc(std::uint32_t view, const std::string& method, std::vector<RoomValueType> signature,
                           RpcHandler handler) = 0;
  virtual void UnregisterView(std::uint32_t view) = 0;      // its methods and stream handler
  // Runs in order per sender on the targets' copies; "all" runs it here at once too.
  virtual bool SendRpc(std::uint32_t view, const std::string& method, RpcTarget target,
                       std::vector<RoomValue> args) = 0;
  // Called at the relay's send rate for own objects (writing) and on arrival for others' (reading).
  virtual void SetStreamHandler(std::uint32_t view, StreamHandler handler) = 0;
};

// The WebSocket implementation; its socket work runs on a thread of its own.
std::unique_ptr<RoomService> CreateWebSocketRoomService(RoomServiceSettings settings);

}  // namespace platform::rooms
