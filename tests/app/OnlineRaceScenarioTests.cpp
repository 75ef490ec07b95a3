// Online races end to end: a real relay, real headless games, and a peer on the room client library
// that plays the other phone's part, correctly or not.

#include "Headless.h"
#include "RoomServerProcess.h"
#include "RoomTestPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace app::test {
namespace {

using test::RunResult;
using test::TempDir;
using platform::rooms::test::PollUntil;
using platform::rooms::test::RoomServerProcess;
using platform::rooms::test::RoomTestPlayer;

constexpr auto kSecond = std::chrono::seconds(1);

// The headless game on a profile of its own in `dir`, racing through `relay`.
std::vector<std::string> GameArgs(const TempDir& dir, const RoomServerProcess& relay, const std::string& script,
                                  int seconds, std::vector<std::string> extra = {}) {
  std::vector<std::string> args = {"--headless", "--profile", dir.File("profile"), "--device-id", "4f3a9c0d2e",
                                   "--today", "2026-12-22", "--rooms", relay.Endpoint(),
                                   "--frames", std::to_string(seconds * 60)};
  if (!script.empty()) {
    args.push_back("--script");
    args.push_back(dir.Write("script.txt", script));
  }
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

const platform::data::Json& Online(const RunResult& r, const std::string& label) {
  static const platform::data::Json none = platform::data::Json::object();
  const platform::data::Json* d = r.Dump(label);
  return d && d->contains("online") ? (*d)["online"] : none;
}

// The text on show whose object's path ends in `tail`; "<not shown>" when none.
std::string ShownText(const platform::data::Json* dump, const std::string& tail) {
  if (!dump) return "<no dump>";
  for (const auto& [path, text] : (*dump)["texts"].items()) {
    if (path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0) return text;
  }
  return "<not shown>";
}

// Dumps every quarter of a second while the race's end plays, to catch its banner on screen.
std::string BannerDumps() {
  std::string script;
  for (int quarter = 40; quarter < 60; ++quarter) script += std::to_string(quarter / 4.0) + " dump banner" + std::to_string(quarter) + "\n";
  return script;
}

// The other phone, played by a test: it joins the game's room and answers the handshake, and can
// send what a hostile or outdated peer would.
class Peer {
 public:
  explicit Peer(const RoomServerProcess& relay, const std::string& name = "Peer") : player(relay.Endpoint(), name) {
    for (const char* method : {"SendJoinRoom", "SendKickPlayer"}) Register(method, {platform::rooms::RoomValueType::String});
    Register("SendSyncAvatar", {platform::rooms::RoomValueType::Bytes});
    for (const char* method : {"SendNullAvatar", "SendSyncServer", "SendStartGame"}) Register(method, {});
    player.client.Connect("v1.0");
  }

  // Joins the first room the game opens (the game made it after its random join found none).
  bool JoinGame(std::chrono::seconds timeout = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      if (!PollUntil({&player}, [&] { return player.client.InLobby() && !player.client.RoomList().empty(); },
                     std::chrono::milliseconds(200))) {
        continue;
      }
      player.client.JoinRandomRoom();
      if (PollUntil({&player}, [&] { return player.client.InRoom(); }, 2 * kSecond)) return true;
    }
    return false;
  }
  bool WaitFor(const std::string& method, std::chrono::seconds timeout = std::chrono::seconds(20)) {
    return PollUntil({&player}, [&] { return Got(method) > 0; }, timeout);
  }
  int Got(const std::string& method) const {
    int n = 0;
    for (const auto& m : received) n += m == method;
    return n;
  }
  void Send(const std::string& method, platform::rooms::RpcTarget target, std::vector<platform::rooms::RoomValue> args = {}) {
    player.client.SendRpc(1, method, target, std::move(args));
  }
  // The joiner's part of the handshake: its sender, then the answer to the master.
  void AnswerHandshake() {
    view = player.client.CreateNetworkObject("PreSyncClient", {}, {});
    player.client.SetStreamHandler(view, [this](platform::rooms::RoomStream& stream) {
      if (!streamBytes.empty()) stream.SendNext(streamBytes);
    });
    Send("SendSyncClient", platform::rooms::RpcTarget::Master);
  }
  void PollFor(std::chrono::milliseconds time) {
    PollUntil({&player}, [] { return false; }, time);
  }

  RoomTestPlayer player;
  std::vector<std::string> received;  // the game's calls, in order
  platform::rooms::RoomBytes streamBytes;    // what its sender streams (nothing when empty)
  std::uint32_t view = 0;

 private:
  void Register(const std::string& method, std::vector<platform::rooms::RoomValueType> signature) {
    player.client.RegisterRpc(1, method, std::move(signature),
                              [this, method](const platform::rooms::RemoteCall&) { received.push_back(method); });
  }
};

class OnlineRace : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(relay.Started()); }
  RoomServerProcess relay{PLOVANTIX_ROOMS_SERVER};
};

// Two games meet, count down together, race with each other's live pictures, and the one that
// stays on the road wins; the win is counted and its bonus paid and kept on the profile.
TEST_F(OnlineRace, TwoGamesMeetRaceAndTheOneThatStaysWins) {
  TempDir runnerDir("online-runner"), idlerDir("online-idler");
  // The runner's bot races; it has two wins already, so this one is the third and pays 1000 coins.
  const pid_t runner = test::StartPlovantix(
      GameArgs(runnerDir, relay, "5 set Modules.totalWin 2\n5 set Modules.totalCoin 0\n", 90,
               {"--autoplay", "--online", "--seed", "3"}),
      runnerDir);
  // The other player opens the find dialog a little later and then leaves its runner to itself, so it
  // crashes into the first obstacle in its lane.
  const pid_t idler = test::StartPlovantix(
      GameArgs(idlerDir, relay, "6 call PageMainGame.ButtonOnlineClick\n8 dump counting\n50 dump late\n", 52), idlerDir);
  const RunResult b = test::WaitPlovantix(idler, idlerDir);
  const RunResult a = test::WaitPlovantix(runner, runnerDir);
  ASSERT_EQ(a.exitCode, 0) << a.output;
  ASSERT_EQ(b.exitCode, 0) << b.output;
  const platform::data::Json& won = Online(a, "end");
  const platform::data::Json& lost = Online(b, "late");
  ASSERT_FALSE(won.empty()) << a.output;
  ASSERT_FALSE(lost.empty()) << b.output;

  // Matched: one room, the idler joined the runner's, each knows the other's name.
  EXPECT_EQ(Online(b, "counting")["players"].size(), 2u);
  EXPECT_FALSE(Online(b, "counting")["master"].get<bool>());
  EXPECT_EQ(won["races"], 1);
  EXPECT_EQ(lost["races"], 1);
  // The countdowns start at one event and the race at one call: within a frame of each other.
  EXPECT_LE(std::llabs(won["countdownStartedMs"].get<long long>() - lost["countdownStartedMs"].get<long long>()), 17 + 10);
  EXPECT_LE(std::llabs(won["raceStartedMs"].get<long long>() - lost["raceStartedMs"].get<long long>()), 17 + 10);
  // Each saw the other's run: decoded test cards, their frame numbers rising.
  for (const auto* side : {&won, &lost}) {
    EXPECT_GT((*side)["framesSent"].get<int>(), 5) << side->dump();
    EXPECT_GT((*side)["framesReceived"].get<int>(), 5) << side->dump();
    EXPECT_EQ((*side)["framesRefused"], 0);
    EXPECT_TRUE((*side)["cardsIncreasing"].get<bool>());
    EXPECT_GT((*side)["lastCard"].get<long long>(), (*side)["firstCard"].get<long long>());
    EXPECT_EQ((*side)["refusedCalls"], 0) << side->dump();
  }
  EXPECT_EQ(won["result"], "win");
  EXPECT_EQ(lost["result"], "lose");
  EXPECT_EQ(ShownText(b.Dump("late"), "TextEffectWinLose/Content/Result"), "<not shown>") << "the caption has played";
  EXPECT_EQ((*a.Dump("end"))["Modules"]["winNow"], 1);
  EXPECT_EQ((*b.Dump("late"))["Modules"]["loseNow"], 1);
  EXPECT_EQ((*b.Dump("late"))["Modules"]["winNow"], 0);

  // The runner's profile keeps the win, the stage and the coins of the bonus.
  const RunResult again = test::RunPlovantix(
      {"--headless", "--profile", runnerDir.File("profile"), "--device-id", "4f3a9c0d2e", "--today", "2026-12-22",
       "--script", runnerDir.Write("again.txt", "4 dump again\n")},
      runnerDir);
  const platform::data::Json* after = again.Dump("again");
  ASSERT_NE(after, nullptr) << again.output;
  EXPECT_EQ((*after)["Modules"]["totalWin"], 3);
  EXPECT_EQ((*after)["Modules"]["bonusWin"], 1);
  EXPECT_GE((*after)["Modules"]["totalCoin"].get<int>(), 1000);
}

// A race decided in its first second (before the live panel would have shown) still ends with the
// result and the way back to the menu; the peer that stays sees the game leave.
TEST_F(OnlineRace, ACrashInTheFirstSecondSettlesTheRaceAndLeadsBackToTheMenu) {
  TempDir dir("online-early");
  const pid_t game = test::StartPlovantix(
      GameArgs(dir, relay,
               "4 call PageMainGame.ButtonOnlineClick\n"
               "9.6 dump playing\n"
               "9.7 call HeroController.ColliderWithBarrier 1\n" +
                   BannerDumps() +
               "15 dump result\n"
               "15.5 tap 240 150\n"
               "17 dump menu\n",
               18),
      dir);
  Peer peer(relay);
  ASSERT_TRUE(peer.JoinGame());
  ASSERT_TRUE(peer.WaitFor("SendSyncServer"));
  peer.AnswerHandshake();
  ASSERT_TRUE(peer.WaitFor("SendStartGame"));
  // The game leaves the room when its runner crashes.
  EXPECT_TRUE(PollUntil({&peer.player}, [&] { return peer.player.client.Players().size() == 1; }, std::chrono::seconds(15)));
  const RunResult r = test::WaitPlovantix(game, dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const platform::data::Json* playing = r.Dump("playing");
  ASSERT_NE(playing, nullptr);
  EXPECT_EQ((*playing)["online"]["raceState"], "racing") << (*playing)["online"].dump();
  EXPECT_EQ(Online(r, "result")["result"], "lose");
  // On the way to the result the banner says how the race ended.
  bool banner = false;
  for (const auto& d : r.dumps) banner |= ShownText(&d, "TextEffectWinLose/Content/Result") == "YOU LOSE";
  EXPECT_TRUE(banner) << "the lose banner showed";
  EXPECT_NE(ShownText(r.Dump("result"), "ResultOnlineBox/Okay"), "<not shown>") << "the result box offers the way back";
  const platform::data::Json* menu = r.Dump("menu");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ((*menu)["Modules"]["statusGame"], 0) << "back in the menu";
  EXPECT_FALSE((*menu)["Modules"]["startViewOnline"].get<bool>());
  // Counted with the result (an upload from the menu may take it off again).
  EXPECT_EQ((*r.Dump("result"))["Modules"]["loseNow"], 1);
}

// A peer that sends calls out of its role, pictures beyond the limits and a name that would break
// the name list gets each refused; the race goes on, and when it drops its connection the game wins.
TEST_F(OnlineRace, AHostilePeerIsRefusedAndItsDroppedConnectionIsAWin) {
  TempDir dir("online-hostile");
  const pid_t game = test::StartPlovantix(GameArgs(dir, relay, "10 dump racing\n", 60, {"--autoplay", "--online"}), dir);
  Peer peer(relay, "Eve");
  ASSERT_TRUE(peer.JoinGame());
  peer.Send("AskJoinRoom", platform::rooms::RpcTarget::Master, {std::string("Eve;\x01Mallory the very long-named")});
  peer.Send("SendStartGame", platform::rooms::RpcTarget::All);                   // only the master starts a race
  peer.Send("SendSyncClient", platform::rooms::RpcTarget::Master);               // no handshake is waiting
  peer.Send("SendSyncAvatar", platform::rooms::RpcTarget::Other, {platform::rooms::RoomBytes(60000, 0xAB)});  // not a picture
  peer.Send("SendJoinRoom", platform::rooms::RpcTarget::Other, {std::string("A;B;C")});  // only the master sends names
  ASSERT_TRUE(peer.WaitFor("SendSyncServer"));
  peer.player.client.CreateNetworkObject("PreSyncServer", {}, {});        // the master's sender, from the joiner
  peer.streamBytes = platform::rooms::RoomBytes(20000, 0x55);                     // frames that are no pictures
  peer.AnswerHandshake();
  ASSERT_TRUE(peer.WaitFor("SendStartGame"));
  peer.PollFor(std::chrono::milliseconds(1500));
  peer.Send("SendSyncServer", platform::rooms::RpcTarget::Other);                // the handshake again, from the joiner
  peer.Send("SendKickPlayer", platform::rooms::RpcTarget::Other, {std::string("Play1")});
  peer.Send("SendStartGame", platform::rooms::RpcTarget::All);
  peer.PollFor(std::chrono::seconds(3));
  peer.player.client.Disconnect();  // gone without leaving the room
  const RunResult r = test::WaitPlovantix(game, dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const platform::data::Json& online = Online(r, "end");
  ASSERT_FALSE(online.empty()) << r.output;
  EXPECT_EQ(online["races"], 1);
  EXPECT_EQ(online["result"], "win") << online.dump();
  EXPECT_GE(online["refusedCalls"].get<int>(), 8) << online.dump();
  EXPECT_GT(online["framesRefused"].get<int>(), 0);
  EXPECT_EQ(online["framesReceived"], 0);
  EXPECT_FALSE(online["enemyAvatar"].get<bool>());
  EXPECT_EQ((*r.Dump("end"))["Modules"]["winNow"], 1);
  // The joiner's name went into the list cleaned: no ";" to split it, no control character, 24 characters.
  const platform::data::Json& racing = Online(r, "racing");
  EXPECT_EQ(racing["raceState"], "racing") << racing.dump();
  ASSERT_EQ(racing["names"].size(), 2u) << racing.dump();
  EXPECT_EQ(racing["names"][1], "EveMallory the very long");
}

}  // namespace
}  // namespace app::test
