#pragma once
// RoomService over a RoomTransport: the protocol state machine, run on the game's thread in Poll().

#include "platform/rooms/RoomService.h"
#include "platform/rooms/RoomTransport.h"
#include "platform/rooms/RpcRegistry.h"

#include <chrono>
#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace platform::rooms {

class RoomClient : public RoomService {
 public:
  using Clock = std::chrono::steady_clock;
  // The transport to open for each connection (a new one per attempt).
  using TransportFactory = std::function<std::unique_ptr<RoomTransport>()>;

  RoomClient(RoomServiceSettings settings, TransportFactory makeTransport);
  ~RoomClient() override;

  void AddListener(RoomServiceListener* listener) override;
  void RemoveListener(RoomServiceListener* listener) override;
  void Poll() override { PollAt(Clock::now()); }
  void PollAt(Clock::time_point now);  // Poll with the time given (tests drive the send rate with it)

  void ForgetBestRegion() override;
  bool Connect(const std::string& gameVersion) override;
  void Disconnect() override;

  bool IsConnected() const override { return state == State::Lobby || state == State::Room; }
  bool InLobby() const override { return state == State::Lobby; }
  bool InRoom() const override { return state == State::Room && !leaving; }
  bool IsMaster() const override { return InRoom() && localActor == masterActor; }
  int PingMs() const override { return transport ? transport->PingMs() : 0; }
  std::uint32_t LocalActor() const override { return InRoom() ? localActor : 0; }

  const std::vector<RoomListInfo>& RoomList() const override { return roomList; }
  std::optional<CurrentRoomInfo> CurrentRoom() const override;
  const std::vector<RoomPlayerInfo>& Players() const override { return players; }
  bool SetRoomOpen(bool open) override;

  bool CreateRoom(const std::string& name, int maxPlayers) override;
  bool JoinRandomRoom() override;
  bool JoinRoom(const std::string& name) override;
  bool LeaveRoom() override;

  std::uint32_t CreateNetworkObject(const std::string& templateName, RoomVector3 position,
                                    RoomQuaternion rotation) override;
  bool DestroyNetworkObject(std::uint32_t view) override;

  void RegisterRpc(std::uint32_t view, const std::string& method, std::vector<RoomValueType> signature,
                   RpcHandler handler) override;
  void UnregisterView(std::uint32_t view) override;
  bool SendRpc(std::uint32_t view, const std::string& method, RpcTarget target, std::vector<RoomValue> args) override;
  void SetStreamHandler(std::uint32_t view, StreamHandler handler) override;

  RoomTransport* Transport() { return transport.get(); }  // tests reach the socket through it

 private:
  enum class State { Disconnected, Connecting, Lobby, Room };

  void OpenNextEndpoint();
  void Handle(std::span<const std::uint8_t> message);
  void HandleClosed(const std::string& reason);
  void EnterRoom(const RoomEnteredMessage& m);
  void ResetRoom();
  void WriteStreams(Clock::time_point now);
  bool CanRequest() const { return state == State::Lobby && !requestPending; }
  void DropStreamHandlersOfObjects();
  template <class Message>
  bool SendMessage(const Message& message);
  bool SendBytes(std::span<const std::uint8_t> bytes);  // an encoded message, within the relay's limit
  // Every listener, on a copy of the list (a callback may remove itself or another).
  void Notify(const std::function<void(RoomServiceListener&)>& call);

  RoomServiceSettings settings;
  TransportFactory makeTransport;
  std::unique_ptr<RoomTransport> transport;
  std::unique_ptr<RoomTransport> retired;      // closing cleanly after Disconnect, dropped once closed
  std::vector<RoomServiceListener*> listeners;
  State state = State::Disconnected;
  std::string gameVersion;
  std::string bestRegion;                      // the endpoint that answered last
  std::vector<std::string> endpointsToTry;     // the rest of this connection attempt
  std::string endpoint;                        // the one being tried or in use
  bool requestPending = false;                 // a create or join is under way
  bool leaving = false;                        // LeaveRoom sent, "left room" not yet seen
  std::uint32_t maxMessageBytes = 65536;
  Clock::duration sendInterval = std::chrono::milliseconds(100);
  Clock::time_point nextStreamWrite{};
  Clock::time_point nextRoomListRequest{};
  std::vector<RoomListInfo> roomList;
  CurrentRoomInfo room;                        // valid while in a room
  std::vector<RoomPlayerInfo> players;
  std::uint32_t localActor = 0;
  std::uint32_t masterActor = 0;
  std::uint32_t nextObjectNumber = 1;          // of the own views: localActor * 1000 + n
  std::map<std::uint32_t, NetworkObjectInfo> ownObjects;     // by view
  std::map<std::uint32_t, NetworkObjectInfo> remoteObjects;  // by view
  RpcRegistry rpcs;
  std::map<std::uint32_t, StreamHandler> streamHandlers;     // by view
  static constexpr std::size_t kStreamBufferBytes = 64u << 10;  // the stream message buffer's size, at most
  // Kept between polls so that a running stream takes no new memory.
  std::vector<RoomTransport::Event> events;                  // the transport's, handed back at each poll
  std::vector<std::pair<std::uint32_t, std::size_t>> newestStream;  // per view, its newest stream update
  std::vector<std::uint32_t> streamViews;                    // the own views being written
  WireWriter streamWriter{static_cast<std::uint8_t>(RoomMessageType::Stream)};  // the stream message being built
};

}  // namespace platform::rooms
