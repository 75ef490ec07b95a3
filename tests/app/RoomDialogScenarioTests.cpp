// The room list and the room dialog end to end: a real relay, headless games driven by taps and typing,
// and players on the room client library that open, fill and close rooms around them.

#include "Headless.h"
#include "RoomServerProcess.h"
#include "RoomTestPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace app::test {
namespace {

using platform::rooms::test::PollUntil;
using platform::rooms::test::RoomServerProcess;
using platform::rooms::test::RoomTestPlayer;
using test::RunResult;
using test::TempDir;

// Taps on the 480 x 800 screen (pixels from the bottom-left corner).
constexpr const char* kTapRooms = "tap 405 350";        // the menu's ROOMS button
constexpr const char* kTapNameRoom = "tap 345 590";     // the room-name field
constexpr const char* kTapCreate = "tap 345 530";
constexpr const char* kTapFirstRoom = "tap 240 470";    // the first entry of the list
constexpr const char* kTapSecondRoom = "tap 240 437";
constexpr const char* kTapClose = "tap 430 690";        // the room list's close button
constexpr const char* kTapKick = "tap 145 310";         // the room dialog's buttons
constexpr const char* kTapStart = "tap 335 310";

constexpr const char* kListPath = "Canvas/NetworkBox/Network/List/Rooms/Item(Clone)";
constexpr const char* kQuickMessage = "Canvas/NetworkBox/QuickMessage/Text";

std::vector<std::string> GameArgs(const TempDir& dir, const RoomServerProcess& relay, const std::string& script, int seconds,
                                  const std::string& deviceId = "4f3a9c0d2e") {
  return {"--headless", "--profile", dir.File("profile"), "--device-id", deviceId, "--today", "2026-12-22",
          "--rooms", relay.Endpoint(), "--frames", std::to_string(seconds * 60), "--script", dir.Write("script.txt", script)};
}

// A script line at `seconds`.
std::string At(double seconds, const std::string& command) { return std::to_string(seconds) + " " + command + "\n"; }

// Opens the room list from the menu, with the welcome bonus and the first-run guide behind the player.
std::string OpenRoomList(double seconds) {
  return At(seconds - 0.5, "set Modules.bonusFirst 1") + At(seconds - 0.5, "set Modules.gameGuide NO") + At(seconds, kTapRooms);
}

// Types `name` into the room-name field in place of what it holds, and ends the edit.
std::string TypeRoomName(double seconds, const std::string& name) {
  return At(seconds, kTapNameRoom) + At(seconds + 0.2, "erase 40") + At(seconds + 0.3, "type " + name) +
         At(seconds + 0.4, "key return");
}

const platform::data::Json& Section(const RunResult& r, const std::string& label, const std::string& section) {
  static const platform::data::Json none = platform::data::Json::object();
  const platform::data::Json* d = r.Dump(label);
  return d && d->contains(section) ? (*d)[section] : none;
}

// The text on show at `path` from the scene's root; "<not shown>" when none.
std::string Shown(const RunResult& r, const std::string& label, const std::string& path) {
  const platform::data::Json& texts = Section(r, label, "texts");
  const std::string key = "MainGame/" + path;
  return texts.contains(key) ? texts[key].get<std::string>() : "<not shown>";
}

// The room list's entries on show: "1/2 Room name" each, in their order.
std::vector<std::string> ListedRooms(const RunResult& r, const std::string& label) {
  std::vector<std::string> rooms;
  for (int n = 1;; ++n) {
    const std::string suffix = n == 1 ? "" : "#" + std::to_string(n);
    const std::string name = Shown(r, label, std::string(kListPath) + "/Name" + suffix);
    if (name == "<not shown>") break;
    rooms.push_back(Shown(r, label, std::string(kListPath) + "/Member" + suffix) + " " + name);
  }
  return rooms;
}

class RoomDialogs : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(relay.Started()); }
  // A player on the client library, connected and in the lobby.
  RoomTestPlayer& Player(const std::string& name) {
    players.push_back(std::make_unique<RoomTestPlayer>(relay.Endpoint(), name));
    RoomTestPlayer& p = *players.back();
    p.client.Connect("v1.0");
    EXPECT_TRUE(PollUntil({&p}, [&] { return p.client.InLobby(); })) << name << " reaches the lobby";
    return p;
  }
  void PollAll(std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
      for (auto& p : players) p->client.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // Two games at once on profiles of their own, the host's and the guest's, for `seconds`.
  std::pair<RunResult, RunResult> RunPair(const std::string& tag, const std::string& host, const std::string& guest, int seconds) {
    TempDir hostDir(tag + "-host"), guestDir(tag + "-guest");
    const pid_t a = test::StartPlovantix(GameArgs(hostDir, relay, host, seconds), hostDir);
    const pid_t b = test::StartPlovantix(GameArgs(guestDir, relay, guest, seconds, "77aa01bc9d"), guestDir);
    RunResult h = test::WaitPlovantix(a, hostDir);
    RunResult g = test::WaitPlovantix(b, guestDir);
    EXPECT_EQ(h.exitCode, 0) << h.output;
    EXPECT_EQ(g.exitCode, 0) << g.output;
    return {std::move(h), std::move(g)};
  }
  RoomServerProcess relay{PLOVANTIX_ROOMS_SERVER};
  std::vector<std::unique_ptr<RoomTestPlayer>> players;
};

// One player types a room name and creates the room; the other finds it in its list and joins it with
// a tap; the creator starts the race from the room dialog, both run, and the one who stays wins.
TEST_F(RoomDialogs, ANamedRoomIsCreatedJoinedFromTheListAndRaced) {
  const std::string host = OpenRoomList(4) + TypeRoomName(4.6, "Rumble Lane") + At(5.4, kTapCreate) + At(7, "dump created") +
                           At(12.5, "dump paired") + At(13, kTapStart) + At(15, "dump racing") + At(22, "dump end");
  // The guest joins once its list has refreshed with the host's room, and crashes two seconds into the race.
  const std::string guest = OpenRoomList(4) + At(8, "dump list") + At(8.5, kTapFirstRoom) + At(12.5, "dump paired") +
                            At(15, "call HeroController.ColliderWithBarrier 1") + At(22, "dump end");
  const auto [h, g] = RunPair("rooms-race", host, guest, 23);
  ASSERT_FALSE(HasFailure());

  // The host's room carries the typed name, kept as the profile's room name.
  EXPECT_EQ(Section(h, "created", "online")["room"], "Rumble Lane") << h.output;
  EXPECT_TRUE(Section(h, "created", "online")["master"].get<bool>());
  EXPECT_EQ(Shown(h, "created", "Canvas/RoomBox/Title"), "Rumble Lane (1/2)");
  EXPECT_EQ(Shown(h, "created", "Canvas/RoomBox/Competitor"), "COMPETITOR");
  EXPECT_EQ(Section(h, "created", "Modules")["nameRoomOnline"], "Rumble Lane");
  // The guest saw it in its list and joined it.
  EXPECT_EQ(ListedRooms(g, "list"), std::vector<std::string>{"1/2 Rumble Lane"});
  EXPECT_EQ(Section(g, "paired", "online")["room"], "Rumble Lane") << g.output;
  EXPECT_FALSE(Section(g, "paired", "online")["master"].get<bool>());
  // Paired: each room dialog names the other player, and only the host's can start the race.
  const std::string hostName = Section(h, "paired", "Modules")["namePlayOnline"];
  const std::string guestName = Section(g, "paired", "Modules")["namePlayOnline"];
  EXPECT_EQ(Shown(h, "paired", "Canvas/RoomBox/Title"), "Rumble Lane (2/2)");
  EXPECT_EQ(Shown(h, "paired", "Canvas/RoomBox/Competitor"), guestName);
  EXPECT_EQ(Shown(g, "paired", "Canvas/RoomBox/Competitor"), hostName);
  // The race ran on both, with live pictures, and the one still on the road won.
  for (const RunResult* r : {&h, &g}) {
    const platform::data::Json& online = Section(*r, "end", "online");
    EXPECT_EQ(online["races"], 1) << online.dump();
    EXPECT_GT(online["framesReceived"].get<int>(), 0) << online.dump();
    EXPECT_EQ(online["refusedCalls"], 0) << online.dump();
  }
  EXPECT_EQ(Section(h, "racing", "online")["raceState"], "racing");
  EXPECT_EQ(Shown(h, "racing", "Canvas/RoomBox/Title"), "<not shown>") << "the dialogs go when the race starts";
  EXPECT_EQ(Shown(h, "racing", "Canvas/NetworkBox/Title"), "<not shown>");
  EXPECT_EQ(Section(h, "end", "online")["result"], "win");
  EXPECT_EQ(Section(g, "end", "online")["result"], "lose");
}

// The creator sends the other player away: the kicked game hears why and goes back to the menu with
// the list's close button; the creator keeps its room, alone, and can take the next player.
TEST_F(RoomDialogs, TheCreatorKicksTheOtherPlayerAndKeepsItsRoom) {
  const std::string host = OpenRoomList(4) + TypeRoomName(4.6, "Kick Corner") + At(5.4, kTapCreate) + At(12, "dump paired") +
                           At(12.5, kTapKick) + At(14.5, "dump alone");
  const std::string guest = OpenRoomList(4) + At(8.5, kTapFirstRoom) + At(12, "dump paired") + At(13.2, "dump kicked") +
                            At(14, kTapClose) + At(15, "dump menu");
  const auto [h, g] = RunPair("rooms-kick", host, guest, 16);
  ASSERT_FALSE(HasFailure());

  ASSERT_EQ(Section(g, "paired", "online")["room"], "Kick Corner") << g.output;
  // The kicked player is out of the room, on the room list, with the reason on show.
  EXPECT_FALSE(Section(g, "kicked", "online")["inRoom"].get<bool>());
  EXPECT_EQ(Shown(g, "kicked", kQuickMessage), "The room's creator asked you to leave the room.");
  EXPECT_EQ(Shown(g, "kicked", "Canvas/RoomBox/Title"), "<not shown>");
  // And back in the menu after closing the list.
  EXPECT_EQ(Shown(g, "menu", "Canvas/NetworkBox/Title"), "<not shown>");
  EXPECT_EQ(Section(g, "menu", "Modules")["statusGame"], 0);
  EXPECT_NE(Shown(g, "menu", "Canvas/MainPage/Menu/Rooms"), "<not shown>");
  // The creator stays in its room, one player in it, and its dialog back in the waiting state.
  const platform::data::Json& alone = Section(h, "alone", "online");
  EXPECT_TRUE(alone["inRoom"].get<bool>()) << alone.dump();
  EXPECT_EQ(alone["players"].size(), 1u);
  EXPECT_EQ(alone["names"].size(), 1u);
  EXPECT_EQ(Shown(h, "alone", "Canvas/RoomBox/Title"), "Kick Corner (1/2)");
  EXPECT_EQ(Shown(h, "alone", "Canvas/RoomBox/Competitor"), "COMPETITOR");
  EXPECT_EQ(Section(h, "alone", "online")["races"], 0);
}

// Joining a room that filled up, or that went, after the list was drawn shows the refusal; so do a
// random join with no room open and creating a room under a name that is taken.
TEST_F(RoomDialogs, JoiningAFullOrMissingRoomShowsTheRefusal) {
  RoomTestPlayer& lonely = Player("Lonely");
  RoomTestPlayer& gone = Player("Gone");
  RoomTestPlayer& third = Player("Third");
  lonely.client.CreateRoom("Lonely Road", 2);
  ASSERT_TRUE(PollUntil({&lonely}, [&] { return lonely.client.InRoom(); }));
  gone.client.CreateRoom("Gone Street", 2);
  ASSERT_TRUE(PollUntil({&gone}, [&] { return gone.client.InRoom(); }));

  TempDir dir("rooms-refused");
  // The list is drawn at 4 s and next at 7 s; in between both rooms stop taking anyone.
  const std::string script = OpenRoomList(4) + At(5, "dump listed") + At(6, kTapFirstRoom) + At(6.4, "dump full") +
                             At(6.6, kTapSecondRoom) + At(7.0, "dump missing") +
                             // Later: the list is empty, a random join finds nothing, and the taken name is refused.
                             At(10, "dump empty") + At(10.5, "tap 135 530") + At(10.9, "dump random") +
                             TypeRoomName(12, "Taken") + At(13, kTapCreate) + At(13.4, "dump taken") + At(15, "dump later");
  const pid_t game = test::StartPlovantix(GameArgs(dir, relay, script, 16), dir);
  PollAll(std::chrono::milliseconds(5300));
  third.client.JoinRoom("Lonely Road");  // full now
  gone.client.LeaveRoom();               // and this one is no more
  RoomTestPlayer& taker = Player("Taker");
  taker.client.CreateRoom("Taken", 1);   // a one-seat room: never listed, but its name is taken
  PollAll(std::chrono::milliseconds(9000));
  const RunResult r = test::WaitPlovantix(game, dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;

  EXPECT_EQ(ListedRooms(r, "listed"), (std::vector<std::string>{"1/2 Lonely Road", "1/2 Gone Street"})) << r.output;
  const std::string started = "The race was started in this room, please choose another room!";
  EXPECT_EQ(Shown(r, "full", kQuickMessage), started);
  EXPECT_EQ(Shown(r, "missing", kQuickMessage), started);
  EXPECT_FALSE(Section(r, "missing", "online")["inRoom"].get<bool>());
  EXPECT_TRUE(ListedRooms(r, "empty").empty());
  EXPECT_EQ(Shown(r, "random", kQuickMessage), "No room is found at this time, please create a new room!");
  EXPECT_EQ(Shown(r, "taken", kQuickMessage), "Room name already exists, please enter another name!");
  EXPECT_EQ(Shown(r, "later", kQuickMessage), "<not shown>") << "each message shows for a second";
  EXPECT_FALSE(Section(r, "later", "online")["inRoom"].get<bool>());
}

// With twelve rooms open the list shows the first ten in the relay's order (oldest first), each with
// its seats taken and its name.
TEST_F(RoomDialogs, TheListShowsTheFirstTenOfTwelveRooms) {
  std::vector<std::string> expected;
  for (int i = 1; i <= 12; ++i) {
    const std::string name = "Room " + std::string(i < 10 ? "0" : "") + std::to_string(i);
    RoomTestPlayer& p = Player("Host" + std::to_string(i));
    p.client.CreateRoom(name, 2);
    ASSERT_TRUE(PollUntil({&p}, [&] { return p.client.InRoom(); })) << name;
    if (i <= 10) expected.push_back("1/2 " + name);
  }
  TempDir dir("rooms-twelve");
  const pid_t game = test::StartPlovantix(GameArgs(dir, relay, OpenRoomList(4) + At(4.05, "dump opening") + At(6, "dump list"), 7), dir);
  PollAll(std::chrono::milliseconds(8000));
  const RunResult r = test::WaitPlovantix(game, dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(ListedRooms(r, "list"), expected) << r.output;
  EXPECT_EQ(Shown(r, "list", "Canvas/NetworkBox/Network/List/Rooms/Item/Name"), "<not shown>") << "the template stays hidden";
  EXPECT_EQ(Shown(r, "list", "Canvas/NetworkBox/Network/Loading"), "<not shown>");
  // Until the relay answers the list waits behind its loading text.
  EXPECT_NE(Shown(r, "opening", "Canvas/NetworkBox/Network/Loading"), "<not shown>");
}

}  // namespace
}  // namespace app::test
