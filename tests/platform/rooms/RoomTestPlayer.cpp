/*
 * Drives real room clients from a single thread for the end-to-end tests. Each player listens to
 * its own client, whose callbacks append to `events`, and the tests query that record with `Saw`
 * and `Count`. Nothing here waits inside a client call: `PollUntil` polls the given players in
 * turn until a condition holds, and `PairUp` chains such waits to bring two players from
 * connecting to sharing a room.
 */
#include "RoomTestPlayer.h"

#include <algorithm>
#include <thread>

namespace platform::rooms::test {

namespace {
RoomServiceSettings SettingsFor(const std::vector<std::string>& endpoints, const std::string& name,
                                RoomRegionStore* store) {
  RoomServiceSettings settings;
  settings.endpoints = endpoints;
  settings.playerName = name;
  settings.roomListIntervalMs = 50;  // quick enough for tests to wait on
  settings.regionStore = store;
  return settings;
}
}  // namespace

RoomTestPlayer::RoomTestPlayer(const std::string& endpoint, const std::string& name)
    : RoomTestPlayer(std::vector<std::string>{endpoint}, name, nullptr) {}

RoomTestPlayer::RoomTestPlayer(const std::vector<std::string>& endpoints, const std::string& name,
                               RoomRegionStore* store)
    : client(SettingsFor(endpoints, name, store), [] { return std::make_unique<WsRoomTransport>(); }) {
  client.AddListener(this);
}

// Runs before the members are destroyed. `events` and `objects` go before `client`, so the client
// must no longer know this listener by then.
RoomTestPlayer::~RoomTestPlayer() { client.RemoveListener(this); }

bool RoomTestPlayer::Saw(const std::string& event) const { return Count(event) > 0; }

int RoomTestPlayer::Count(const std::string& event) const {
  return static_cast<int>(std::count(events.begin(), events.end(), event));
}

bool PollUntil(std::initializer_list<RoomTestPlayer*> players, const std::function<bool()>& done,
               std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    for (RoomTestPlayer* player : players) player->client.Poll();
    // Checked before the deadline, so even a zero timeout gives one poll and one check.
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool PairUp(RoomTestPlayer& master, RoomTestPlayer& joiner, const std::string& room) {
  if (!master.client.IsConnected()) master.client.Connect("v1.0");
  if (!joiner.client.IsConnected()) joiner.client.Connect("v1.0");
  // Both must be in the lobby before a room is created or joined.
  if (!PollUntil({&master, &joiner}, [&] { return master.client.InLobby() && joiner.client.InLobby(); })) return false;
  if (!master.client.CreateRoom(room, 2)) return false;
  if (!PollUntil({&master, &joiner}, [&] { return master.client.InRoom(); })) return false;
  if (!joiner.client.JoinRoom(room)) return false;
  // The two sides learn of the join separately, so this waits for the joiner's own state and for
  // the master's list to show two players.
  return PollUntil({&master, &joiner}, [&] {
    return joiner.client.InRoom() && master.client.Players().size() == 2;
  });
}

}  // namespace platform::rooms::test
