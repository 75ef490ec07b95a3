// The client library against the real relay over loopback: matching, rooms, calls, objects and the stream.
#include "RoomServerProcess.h"
#include "RoomTestPlayer.h"

#include "platform/base/Log.h"

#include <gtest/gtest.h>

namespace platform::rooms::test {
namespace {

using namespace std::chrono_literals;

// GoogleTest builds a new fixture for each test, so each one has its own relay and no rooms are
// left from another. The server is declared before the players because their initialisers ask it
// for its endpoint, and the reverse order of destruction removes the players before the relay. The
// short heartbeat and timeout keep the tests for lost players quick.
class RoomServiceTest : public ::testing::Test {
 protected:
  RoomServiceTest() { base::SetLogQuiet(true); }

  // Checked here and not in the constructor: an ASSERT needs a function it can return from, and a
  // fatal failure in SetUp skips the test body.
  void SetUp() override { ASSERT_TRUE(server.Started()); }

  RoomServerProcess server{PLOVANTIX_ROOMS_SERVER, {"--heartbeat-ms", "100", "--timeout-ms", "600"}};
  RoomTestPlayer ann{server.Endpoint(), "Ann"};
  RoomTestPlayer bob{server.Endpoint(), "Bob"};
  RoomTestPlayer cid{server.Endpoint(), "Cid"};
};

TEST_F(RoomServiceTest, RandomJoinFailsThenCreatesAndTheNextPlayerJoinsIt) {
  EXPECT_FALSE(ann.client.JoinRandomRoom());  // not connected yet
  ASSERT_TRUE(ann.client.Connect("v1.0"));
  // The first attempt is still under way, and a second one is refused.
  EXPECT_FALSE(ann.client.Connect("v1.0"));
  ASSERT_TRUE(PollUntil({&ann}, [&] { return ann.client.InLobby(); }));
  EXPECT_TRUE(ann.client.IsConnected());
  EXPECT_FALSE(ann.client.InRoom());

  // True says no more than that the request went out. The relay's answer comes later as an event,
  // here a failure because no room exists yet.
  ASSERT_TRUE(ann.client.JoinRandomRoom());
  ASSERT_TRUE(PollUntil({&ann}, [&] { return ann.Saw("random failed"); }));
  ASSERT_TRUE(ann.client.CreateRoom("", 2));  // the relay names it
  ASSERT_TRUE(PollUntil({&ann}, [&] { return ann.client.InRoom(); }));
  // Room lists arrive at the relay's own pace, so they are taken out before the exact order of the
  // other events is compared.
  std::erase(ann.events, "room list");
  EXPECT_EQ(ann.events, (std::vector<std::string>{"lobby", "random failed", "created", "joined"}));
  EXPECT_TRUE(ann.client.IsMaster());
  const auto room = ann.client.CurrentRoom();
  ASSERT_TRUE(room);
  EXPECT_FALSE(room->name.empty());
  EXPECT_EQ(room->playerCount, 1);
  EXPECT_EQ(room->maxPlayers, 2);

  bob.client.Connect("v1.0");
  ASSERT_TRUE(PollUntil({&ann, &bob}, [&] { return bob.client.InLobby(); }));
  ASSERT_TRUE(bob.client.JoinRandomRoom());
  // Bob's entry and Ann's news of it are separate messages to separate clients, so the wait covers
  // both before either side is checked.
  ASSERT_TRUE(PollUntil({&ann, &bob}, [&] { return bob.client.InRoom() && ann.Saw("entered Bob"); }));
  EXPECT_FALSE(bob.client.IsMaster());
  EXPECT_FALSE(bob.Saw("created"));
  EXPECT_EQ(bob.client.CurrentRoom()->name, room->name);
  EXPECT_EQ(bob.client.CurrentRoom()->playerCount, 2);
  ASSERT_EQ(bob.client.Players().size(), 2u);
  EXPECT_EQ(bob.client.Players()[0].name, "Ann");  // the creator first
  EXPECT_EQ(bob.client.Players()[1].name, "Bob");
  EXPECT_EQ(ann.client.CurrentRoom()->playerCount, 2);

  // A full room takes nobody else, by name or at random.
  cid.client.Connect("v1.0");
  ASSERT_TRUE(PollUntil({&cid}, [&] { return cid.client.InLobby(); }));
  cid.client.JoinRoom(room->name);
  ASSERT_TRUE(PollUntil({&cid}, [&] { return cid.Saw("join failed"); }));
  cid.client.JoinRandomRoom();
  ASSERT_TRUE(PollUntil({&cid}, [&] { return cid.Saw("random failed"); }));
}

TEST_F(RoomServiceTest, PlayersOfAnotherVersionNeverMeet) {
  ann.client.Connect("v1.0");
  bob.client.Connect("v0.9");
  ASSERT_TRUE(PollUntil({&ann, &bob}, [&] { return ann.client.InLobby() && bob.client.InLobby(); }));
  ann.client.CreateRoom("Race", 2);
  ASSERT_TRUE(PollUntil({&ann}, [&] { return ann.client.InRoom(); }));
  // Starts the count afresh. One list may have been on its way since before the room was made, so
  // the test waits for a second one before it takes the empty list as proof.
  bob.events.clear();
  ASSERT_TRUE(PollUntil({&bob}, [&] { return bob.Count("room list") >= 2; }));
  EXPECT_TRUE(bob.client.RoomList().empty());
  bob.client.JoinRoom("Race");
  ASSERT_TRUE(PollUntil({&bob}, [&] { return bob.Saw("join failed"); }));
  bob.client.JoinRandomRoom();
  ASSERT_TRUE(PollUntil({&bob}, [&] { return bob.Saw("random failed"); }));
  EXPECT_FALSE(bob.client.InRoom());
}

TEST_F(RoomServiceTest, TheRoomListShowsOpenRoomsAndAClosedRoomKeepsNewcomersOut) {
  ann.client.Connect("v1.0");
  bob.client.Connect("v1.0");
  cid.client.Connect("v1.0");
  ASSERT_TRUE(PollUntil({&ann, &bob, &cid}, [&] { return ann.client.InLobby() && bob.client.InLobby() && cid.client.InLobby(); }));
  ann.client.CreateRoom("Alpha", 2);
  // Waiting for Ann's room before Bob asks for his fixes the order. The two requests use different
  // connections and could otherwise reach the relay either way round.
  ASSERT_TRUE(PollUntil({&ann}, [&] { return ann.client.InRoom(); }));
  bob.client.CreateRoom("Beta", 2);
  ASSERT_TRUE(PollUntil({&bob}, [&] { return bob.client.InRoom(); }));
  ASSERT_TRUE(PollUntil({&cid}, [&] { return cid.client.RoomList().size() == 2; }));
  EXPECT_EQ(cid.client.RoomList()[0].name, "Alpha");  // in the order they were made
  EXPECT_EQ(cid.client.RoomList()[0].playerCount, 1);
  EXPECT_EQ(cid.client.RoomList()[0].maxPlayers, 2);
  EXPECT_EQ(cid.client.RoomList()[1].name, "Beta");

  EXPECT_FALSE(cid.client.SetRoomOpen(false));  // not in a room
  ASSERT_TRUE(ann.client.SetRoomOpen(false));
  // No poll lies between the call and this check, so the client updates its own copy of the room
  // without waiting for the relay.
  EXPECT_FALSE(ann.client.CurrentRoom()->isOpen);
  // A closed room leaves the list but still exists: Ann stays in it, and joining it by name fails.
  ASSERT_TRUE(PollUntil({&ann, &cid}, [&] { return cid.client.RoomList().size() == 1; }));
  EXPECT_EQ(cid.client.RoomList()[0].name, "Beta");
  cid.client.JoinRoom("Alpha");
  ASSERT_TRUE(PollUntil({&cid}, [&] { return cid.Saw("join failed"); }));
  ann.client.SetRoomOpen(true);
  ASSERT_TRUE(PollUntil({&ann, &cid}, [&] { return cid.client.RoomList().size() == 2; }));
  // Reopened, Alpha is back in front of Beta, so closing did not cost it its place.
  EXPECT_EQ(cid.client.RoomList()[0].name, "Alpha");
}

TEST_F(RoomServiceTest, RemoteCallsReachOtherMasterAndAllInOrder) {
  ASSERT_TRUE(PairUp(ann, bob));
  ASSERT_TRUE(ann.client.IsMaster());
  std::vector<std::string> annGot, bobGot;
  for (auto [player, got] : {std::pair{&ann, &annGot}, std::pair{&bob, &bobGot}}) {
    // `got = got` copies the pointer into the handler, which therefore does not depend on the
    // loop's variables. Each call is noted as text/byte count/sender, such as "m3/3/2".
    player->client.RegisterRpc(1, "Note", {RoomValueType::String, RoomValueType::Bytes}, [got = got](const RemoteCall& call) {
      const auto& bytes = std::get<RoomBytes>(call.args[1]);
      got->push_back(std::get<std::string>(call.args[0]) + "/" + std::to_string(bytes.size()) + "/" +
                     std::to_string(call.sender));
    });
  }
  RoomBytes picture(5000);
  // The cast keeps the low eight bits, so byte 36 is 252 and byte 37 is 259 - 256 = 3.
  // Neighbouring bytes differ, which makes a lost or shifted piece of the 5000 bytes visible.
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint8_t>(i * 7);
  bool pictureIntact = false;
  ann.client.RegisterRpc(1, "SendSyncAvatar", {RoomValueType::Bytes},
                         [&](const RemoteCall& call) { pictureIntact = std::get<RoomBytes>(call.args[0]) == picture; });

  // Call i carries i bytes, so the first has an empty byte argument and each result can be told
  // from the others. Ann made the room and is its master, so these go to her.
  for (int i = 0; i < 30; ++i)
    ASSERT_TRUE(bob.client.SendRpc(1, "Note", RpcTarget::Master, {"m" + std::to_string(i), RoomBytes(i)}));
  bob.client.SendRpc(1, "SendSyncAvatar", RpcTarget::Other, {picture});
  ASSERT_TRUE(PollUntil({&ann, &bob}, [&] { return annGot.size() == 30 && pictureIntact; }));
  // The final 2 is Bob's actor number, as he was the second to enter. Comparing by index checks
  // the order as well as the content.
  for (int i = 0; i < 30; ++i) EXPECT_EQ(annGot[i], "m" + std::to_string(i) + "/" + std::to_string(i) + "/2");

  // "all" runs on the sender at once; the master's call to the master stays on its phone.
  annGot.clear();
  ann.client.SendRpc(1, "Note", RpcTarget::All, {std::string("start"), RoomBytes{}});
  // Checked before any poll, so the local run must have happened inside SendRpc.
  EXPECT_EQ(annGot, std::vector<std::string>{"start/0/1"});
  ann.client.SendRpc(1, "Note", RpcTarget::Master, {std::string("self"), RoomBytes{}});
  EXPECT_EQ(annGot.size(), 2u);
  // Doubles as an end mark. Calls arrive in order, so once Bob has "last", a "self" sent to him by
  // mistake would already be in his list.
  ann.client.SendRpc(1, "Note", RpcTarget::Other, {std::string("last"), RoomBytes{}});
  ASSERT_TRUE(PollUntil({&ann, &bob}, [&] { return bobGot.size() == 2; }));
  EXPECT_EQ(bobGot, (std::vector<std::string>{"start/0/1", "last/0/1"}));
  EXPECT_EQ(annGot.size(), 2u);
}

TEST_F(RoomServiceTest, UnknownMethodsAndWrongArgumentsAreDroppedNotRun) {
  ASSERT_TRUE(PairUp(ann, bob));
  std::vector<std::string> got;
  bob.client.RegisterRpc(1, "AskJoinRoom", {RoomValueType::String},
                         [&](const RemoteCall& call) { got.push_back(std::get<std::string>(call.args[0])); });
  // The five calls that must be dropped differ from the registered one in a single respect each:
  // the name, the argument's type, one argument too many, none at all, and the view.
  ann.client.SendRpc(1, "Unknown", RpcTarget::Other, {std::string("x")});
  ann.client.SendRpc(1, "AskJoinRoom", RpcTarget::Other, {std::int32_t{5}});
  ann.client.SendRpc(1, "AskJoinRoom", RpcTarget::Other, {std::string("a"), std::string("b")});
  ann.client.SendRpc(1, "AskJoinRoom", RpcTarget::Other, {});
  ann.client.SendRpc(7, "AskJoinRoom", RpcTarget::Other, {std::string("other view")});
  // The one valid call goes last. When it has run, the earlier ones have been dealt with too, so
  // an exact match of `got` shows that none of them ran.
  ann.client.SendRpc(1, "AskJoinRoom", RpcTarget::Other, {std::string("Ann")});
  ASSERT_TRUE(PollUntil({&ann, &bob}, [&] { return !got.empty(); }));
  EXPECT_EQ(got, std::vector<std::string>{"Ann"});
}

TEST_F(RoomServiceTest, NetworkedObjectsAppearAsClonesAndGoWithTheirOwner) {
  ASSERT_TRUE(PairUp(ann, bob));
  // 0 stands for failure, so it is never the view of a created object.
  EXPECT_EQ(cid.client.CreateNetworkObject("PreSyncServer", {}, {}), 0u);  // outside a room
  const std::uint32_t view = ann.client.CreateNetworkObject("PreSyncServer", {0, 1, 2}, {0, 0, 0, 1});
  // The numbers fit actor * 1000 + 1 for a player's first object: Ann is actor 1 and gets 1001,
  // Bob is actor 2 and gets 2001. Players can thus number objects without clashing.
  EXPECT_EQ(view, 1001u);
  ASSERT_TRUE(PollUntil({&ann, &bob}, [&] { return !bob.objects.empty(); }));
  EXPECT_EQ(bob.objects[0].name, "PreSyncServer(Clone)");
  EXPECT_EQ(bob.objects[0].view, view);
  EXPECT_EQ(bob.objects[0].owner, ann.client.LocalActor());
  EXPECT_FLOAT_EQ(bob.objects[0].position.z, 2);
  EXPECT_TRUE(ann.objects.empty());  // its own copy is the caller's to make

  const std::uint32_t joinerView = bob.client.CreateNetworkObject("PreSyncClient", {}, {});
  EXPECT_EQ(joinerView, 2001u);
  ASSERT_TRUE(PollUntil({&ann, &bob}, [&] { return ann.Saw("object PreSyncClient(Clone)"); }));

  ASSERT_TRUE(ann.client.DestroyNetworkObject(view));
  ASSERT_TRUE(PollUntil({&ann, &bob}, [&] { return bob.Saw("destroyed 1001"); }));
  // Bob does not destroy his object first. Ann must still see 2001 go, because objects leave the
  // room with their owner.
  bob.client.LeaveRoom();
  ASSERT_TRUE(PollUntil({&ann, &bob}, [&] { return ann.Saw("destroyed 2001") && ann.Saw("left Bob") && bob.Saw("left room"); }));
  EXPECT_TRUE(ann.client.IsMaster());
}

TEST_F(RoomServiceTest, TheStreamRunsAtTheSendRateAndSendsNothingWhenNothingWasWritten) {
  ASSERT_TRUE(PairUp(ann, bob));
  const std::uint32_t view = ann.client.CreateNetworkObject("PreSyncServer", {}, {});
  ASSERT_TRUE(PollUntil({&ann, &bob}, [&] { return !bob.objects.empty(); }));
  int writes = 0;
  // The handler runs once per send interval whether or not it writes, and `writes` counts those
  // runs. Odd runs write a frame filled with their own number; even runs leave the stream empty,
  // and nothing may be sent for them.
  ann.client.SetStreamHandler(view, [&](RoomStream& stream) {
    ASSERT_TRUE(stream.IsWriting());
    ++writes;
    if (writes % 2 == 1) stream.SendNext(RoomBytes(3000, static_cast<std::uint8_t>(writes)));  // a frame every other call
  });
  std::vector<int> received;
  bob.client.SetStreamHandler(view, [&](RoomStream& stream) {
    ASSERT_FALSE(stream.IsWriting());
    RoomBytes frame;
    ASSERT_TRUE(stream.ReceiveNextBytes(frame));
    EXPECT_EQ(frame.size(), 3000u);
    // The first byte is enough to identify a frame, since all 3000 hold the number of the run that
    // wrote it.
    received.push_back(frame[0]);
  });
  // One second of frames on the owner's clock (10 per second by default).
  const auto start = RoomClient::Clock::now() + 1s;  // ahead of the polls made while pairing
  // PollAt takes the time as an argument, so a second of sending passes without waiting. There are
  // 200 polls 5 ms apart, but a send is due every 100 ms: at 0, 100 and so on to 900, which makes
  // 10.
  for (int ms = 0; ms < 1000; ms += 5) ann.client.PollAt(start + std::chrono::milliseconds(ms));
  EXPECT_EQ(writes, 10);
  ann.client.SendRpc(1, "Marker", RpcTarget::Other, {});
  bool marker = false;
  // Registering after the send is in time, because Bob is not polled until the next line and the
  // call cannot be handled before that.
  bob.client.RegisterRpc(1, "Marker", {}, [&](const RemoteCall&) { marker = true; });
  ASSERT_TRUE(PollUntil({&bob}, [&] { return marker; }));
  // Only the written frames travel (1, 3, 5, 7, 9), in order; some may have been overtaken by newer ones.
  ASSERT_FALSE(received.empty());
  // Frame 9 is the newest and nothing can overtake it, so it must be the last one read however
  // many earlier ones were skipped.
  EXPECT_EQ(received.back(), 9);
  for (std::size_t i = 0; i < received.size(); ++i) {
    EXPECT_EQ(received[i] % 2, 1);
    if (i > 0) {
      EXPECT_GT(received[i], received[i - 1]);
    }
  }
}

TEST_F(RoomServiceTest, OnlyTheNewestFrameOfAnIntervalIsRead) {
  ASSERT_TRUE(PairUp(ann, bob));
  const std::uint32_t view = ann.client.CreateNetworkObject("PreSyncServer", {}, {});
  ASSERT_TRUE(PollUntil({&ann, &bob}, [&] { return !bob.objects.empty(); }));
  std::uint8_t frameNumber = 0;
  // Writes on each run, so the twenty sends carry frames 1 to 20.
  ann.client.SetStreamHandler(view, [&](RoomStream& stream) { stream.SendNext(RoomBytes(100, ++frameNumber)); });
  std::vector<int> reads;
  bob.client.SetStreamHandler(view, [&](RoomStream& stream) {
    RoomBytes frame;
    stream.ReceiveNextBytes(frame);
    reads.push_back(frame.at(0));
  });
  bool marker = false;
  bob.client.RegisterRpc(1, "Marker", {}, [&](const RemoteCall&) { marker = true; });
  const auto start = RoomClient::Clock::now() + 1s;  // ahead of the polls made while pairing
  // Steps of 100 ms match the send interval, so each poll is due for exactly one send. The loop
  // itself takes far less than the two seconds it pretends to cover.
  for (int i = 0; i < 20; ++i) ann.client.PollAt(start + std::chrono::milliseconds(100 * i));
  EXPECT_EQ(frameNumber, 20);
  // Sent after the last frame, so once this call waits in Bob's queue, the frames that reached him
  // are already there.
  ann.client.SendRpc(1, "Marker", RpcTarget::Other, {});
  // Bob's game is busy for a while: everything reaches its socket before its next frame.
  ASSERT_TRUE(bob.Socket()->WaitForQueued(
      [](const RoomTransport::Event& e) { return PeekRoomMessageType(e.bytes) == RoomMessageType::RpcEvent; }, 5s));
  // A single poll has to empty the queue: it runs the marker and calls the stream handler once,
  // with frame 20, passing over the older frames.
  bob.client.Poll();
  EXPECT_TRUE(marker);
  EXPECT_EQ(reads, std::vector<int>{20});
}

TEST_F(RoomServiceTest, AKilledConnectionIsReportedAsDroppedToTheOtherPlayer) {
  ASSERT_TRUE(PairUp(ann, bob));
  // The connection breaks without a LeaveRoom, which is why Ann sees "dropped Bob" and not "left
  // Bob".
  bob.Socket()->Abort();
  ASSERT_TRUE(PollUntil({&ann, &bob}, [&] { return ann.Saw("dropped Bob"); }, 3s));
  ASSERT_TRUE(PollUntil({&bob}, [&] { return bob.Saw("disconnected"); }));
  EXPECT_FALSE(bob.client.IsConnected());
  EXPECT_TRUE(ann.client.IsMaster());
  // Bob's place is free again as soon as the drop is reported.
  EXPECT_EQ(ann.client.CurrentRoom()->playerCount, 1);
}

TEST_F(RoomServiceTest, APlayerWhoStopsAnsweringIsDroppedWithinTheTimeout) {
  ASSERT_TRUE(PairUp(ann, bob));
  // The connection stays open but falls silent, so the relay can notice the loss by its timeout
  // and not by a closed socket.
  bob.Socket()->StopHeartbeat();
  const auto start = std::chrono::steady_clock::now();
  // Bob is not polled: a frozen phone. The relay gives up after 600 ms of silence.
  ASSERT_TRUE(PollUntil({&ann}, [&] { return ann.Saw("dropped Bob"); }, 3s));
  // The margin over 600 ms allows for a slow machine, while 2 s still shows that the configured
  // timeout was the one at work.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST_F(RoomServiceTest, LeavingDisconnectingAndLosingTheRelayAreReported) {
  ASSERT_TRUE(PairUp(ann, bob));
  ASSERT_TRUE(bob.client.LeaveRoom());
  // The client counts itself out of the room at once, before the relay confirms, so a second
  // LeaveRoom is refused.
  EXPECT_FALSE(bob.client.InRoom());
  EXPECT_FALSE(bob.client.LeaveRoom());
  ASSERT_TRUE(PollUntil({&ann, &bob}, [&] { return bob.Saw("left room") && ann.Saw("left Bob"); }));
  EXPECT_TRUE(bob.client.InLobby());
  ann.client.LeaveRoom();
  ASSERT_TRUE(PollUntil({&ann, &bob}, [&] { return ann.Saw("left room"); }));
  bob.events.clear();
  // As in the version test, a second list is awaited because the first may date from before Ann
  // left.
  ASSERT_TRUE(PollUntil({&bob}, [&] { return bob.Count("room list") >= 2; }));
  EXPECT_TRUE(bob.client.RoomList().empty());  // the empty room is gone

  bob.client.Disconnect();
  // Checked without a poll: Disconnect reports its event before it returns.
  EXPECT_TRUE(bob.Saw("disconnected"));
  EXPECT_FALSE(bob.client.IsConnected());

  // The relay gets no chance to say goodbye, so Ann has to find the loss herself. Kill also clears
  // the process id, which leaves the fixture's destructor nothing to stop.
  server.Kill();
  ASSERT_TRUE(PollUntil({&ann}, [&] { return ann.Saw("disconnected"); }, 3s));
  EXPECT_FALSE(ann.client.IsConnected());
}

// Keeps the remembered endpoint in memory, where the test can read it directly and nothing
// outlives the test.
class MemoryRegionStore : public RoomRegionStore {
 public:
  std::string LoadRegion() override { return stored; }
  void SaveRegion(const std::string& endpoint) override { stored = endpoint; }
  std::string stored;
};

TEST_F(RoomServiceTest, TheFirstEndpointThatAnswersIsRememberedUntilForgotten) {
  MemoryRegionStore store;
  // The working endpoint stands last, behind one that does not answer and one that is malformed.
  // Neither may end the search, and the endpoint stored must be the one that answered.
  RoomTestPlayer dee({"127.0.0.1:1", "bad endpoint", server.Endpoint()}, "Dee", &store);
  dee.client.Connect("v1.0");
  ASSERT_TRUE(PollUntil({&dee}, [&] { return dee.client.InLobby(); }));
  EXPECT_EQ(store.stored, server.Endpoint());
  dee.client.ForgetBestRegion();
  EXPECT_EQ(store.stored, "");

  // Shares the store after it was cleared, so no remembered endpoint can help. With its one
  // address dead, the client must report "disconnected" and not go on trying silently.
  RoomTestPlayer nowhere({"127.0.0.1:1"}, "Eve", &store);
  nowhere.client.Connect("v1.0");
  ASSERT_TRUE(PollUntil({&nowhere}, [&] { return nowhere.Saw("disconnected"); }));
  EXPECT_FALSE(nowhere.client.IsConnected());
}

}  // namespace
}  // namespace platform::rooms::test
