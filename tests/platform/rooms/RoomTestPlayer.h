#pragma once
// A player of the end-to-end tests: a real room client with a listener that records every callback.

#include "platform/rooms/RoomClient.h"
#include "platform/rooms/WsRoomTransport.h"

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace platform::rooms::test {

class RoomTestPlayer : public RoomServiceListener {
 public:
  RoomTestPlayer(const std::string& endpoint, const std::string& name);
  RoomTestPlayer(const std::vector<std::string>& endpoints, const std::string& name, RoomRegionStore* store);
  ~RoomTestPlayer() override;

  bool Saw(const std::string& event) const;   // one of the recorded callbacks, such as "joined"
  int Count(const std::string& event) const;
  WsRoomTransport* Socket() { return static_cast<WsRoomTransport*>(client.Transport()); }

  void OnJoinedLobby() override { events.push_back("lobby"); }
  void OnCreatedRoom() override { events.push_back("created"); }
  void OnJoinedRoom() override { events.push_back("joined"); }
  void OnCreateRoomFailed(std::string_view) override { events.push_back("create failed"); }
  void OnJoinRoomFailed(std::string_view) override { events.push_back("join failed"); }
  void OnJoinRandomFailed(std::string_view) override { events.push_back("random failed"); }
  void OnLeftRoom() override { events.push_back("left room"); }
  void OnPlayerEnteredRoom(const RoomPlayerInfo& p) override { events.push_back("entered " + p.name); }
  void OnPlayerLeftRoom(const RoomPlayerInfo& p, bool dropped) override {
    events.push_back((dropped ? "dropped " : "left ") + p.name);
  }
  void OnDisconnected(std::string_view) override { events.push_back("disconnected"); }
  void OnRoomListUpdated() override { events.push_back("room list"); }
  void OnNetworkObjectCreated(const NetworkObjectInfo& o) override {
    objects.push_back(o);
    events.push_back("object " + o.name);
  }
  void OnNetworkObjectDestroyed(std::uint32_t view) override { events.push_back("destroyed " + std::to_string(view)); }

  RoomClient client;
  std::vector<std::string> events;        // the callbacks in order
  std::vector<NetworkObjectInfo> objects;  // created on the other phones
};

// Polls the players (about once a millisecond, like frames) until `done` holds; false after `timeout`.
bool PollUntil(std::initializer_list<RoomTestPlayer*> players, const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));

// Connects both and puts them in one room: `master` creates it, `joiner` joins it by name.
bool PairUp(RoomTestPlayer& master, RoomTestPlayer& joiner, const std::string& room = "Race");

}  // namespace platform::rooms::test
