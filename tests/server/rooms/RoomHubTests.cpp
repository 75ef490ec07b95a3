// The relay's room logic driven directly, with a recorder in place of the WebSocket sessions.
#include "server/rooms/RoomHub.h"

#include "platform/base/Log.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

namespace server::rooms::test {
namespace {

using namespace platform::base;
using namespace platform::rooms;
using Bytes = std::vector<std::uint8_t>;

// Keeps what the hub asks of its sessions and carries out none of it. Packets stay in sending
// order for each connection, a close is only noted, and a move waits until the test hands it to
// the other hub.
class RecordingOutbox : public RoomOutbox {
 public:
  void Send(ConnectionId to, RoomPacket packet) override { sent[to].push_back(packet); }
  void Close(ConnectionId who, std::string_view) override { closed.insert(who); }
  void Move(ConnectionId who, std::uint32_t shard, std::unique_ptr<RoomArrival> arrival) override {
    // Takes over the arrival. The connection is in transit for as long as it lies here, which lets
    // a test act between departure and arrival.
    moved.push_back({who, shard, std::move(arrival)});
  }

  struct Moved {
    ConnectionId who;
    std::uint32_t shard;
    std::unique_ptr<RoomArrival> arrival;
  };
  std::map<ConnectionId, std::vector<RoomPacket>> sent;
  std::set<ConnectionId> closed;
  std::vector<Moved> moved;
};

// Drives a hub by direct calls on one thread. Time is the member now, which moves only when a test
// moves it, so rate limits do not depend on how fast the machine runs.
class RoomHubTest : public ::testing::Test {
 protected:
  RoomHubTest() { SetLogQuiet(true); }

  void Connect(ConnectionId id, const std::string& version = "v1.0", const std::string& name = "") {
    // Opens the connection and sends the hello that the hub demands before anything else. Both
    // this message and those that follow count towards the connection's rate limit.
    hub->Open(id, now);
    SendRaw(id, EncodeRoomMessage(HelloMessage{version, name.empty() ? "P" + std::to_string(id) : name}));
    ASSERT_TRUE(Last<WelcomeMessage>(id)) << "no welcome for " << id;
  }

  // The hub gets the fixture's time and not the real clock, so sending more messages restores no
  // allowance.
  void SendRaw(ConnectionId id, const Bytes& bytes, bool binary = true) { hub->Receive(id, bytes, binary, now); }

  template <class Message>
  void SendMessage(ConnectionId id, const Message& message) {
    SendRaw(id, EncodeRoomMessage(message));
  }

  // The newest message of this type sent to `id`, decoded.
  template <class Message>
  std::optional<Message> Last(ConnectionId id) {
    // Indexing adds an empty list for a connection that was sent nothing, so the search then
    // simply ends without a result.
    const auto& packets = outbox.sent[id];
    for (auto it = packets.rbegin(); it != packets.rend(); ++it) {
      Message message;
      // Decoding fails for a packet of another type, which is how the search passes over it. Going
      // backwards, the first success is the newest.
      if (DecodeRoomMessage(*it->bytes, message)) return message;
    }
    return std::nullopt;
  }

  template <class Message>
  std::vector<Message> All(ConnectionId id) {
    std::vector<Message> all;
    for (const RoomPacket& packet : outbox.sent[id]) {
      Message message;
      if (DecodeRoomMessage(*packet.bytes, message)) all.push_back(message);
    }
    return all;
  }

  void Clear() { outbox.sent.clear(); }

  void ResetHub() {  // after changing the settings
    // The new hub knows none of the old connections, so the record of packets and closes is
    // emptied too and the same numbers can be used again.
    hub = std::make_unique<RoomHub>(settings, outbox, 1);
    outbox.sent.clear();
    outbox.closed.clear();
  }

  // Connection 1 creates room "Race", connection 2 joins it.
  void Pair() {
    // The order fixes the roles that tests rely on: connection 1 becomes actor 1 and master,
    // connection 2 becomes actor 2. Clearing at the end leaves only what the test itself brings
    // about.
    Connect(1);
    Connect(2);
    SendMessage(1, CreateRoomMessage{"Race", 2});
    SendMessage(2, JoinRoomMessage{"Race"});
    ASSERT_TRUE(Last<RoomEnteredMessage>(2));
    Clear();
  }

  // Settings and outbox are declared ahead of the hub because it is built from them, and so that
  // it is destroyed before them.
  RoomServerSettings settings;
  RecordingOutbox outbox;
  std::unique_ptr<RoomHub> hub = std::make_unique<RoomHub>(settings, outbox, 42);
  RoomHub::Clock::time_point now = RoomHub::Clock::now();
};

TEST_F(RoomHubTest, PlayersOfDifferentVersionsNeverMeet) {
  Connect(1, "v1.0");
  Connect(2, "v2.0");
  Connect(3, "v1.0");
  SendMessage(1, CreateRoomMessage{"Race", 2});

  // Listing, joining by name and joining at random are tried in turn, as each is a separate way to
  // reach a room of the other version.
  SendMessage(2, ListRoomsMessage{});
  EXPECT_TRUE(Last<RoomListMessage>(2)->rooms.empty());
  SendMessage(2, JoinRoomMessage{"Race"});
  EXPECT_EQ(Last<RequestFailedMessage>(2)->code, RoomErrorCode::RoomNotFound);
  SendMessage(2, JoinRandomMessage{});
  EXPECT_EQ(Last<RequestFailedMessage>(2)->code, RoomErrorCode::NoOpenRoom);
  // The same name is free in the other version.
  SendMessage(2, CreateRoomMessage{"Race", 2});
  EXPECT_TRUE(Last<RoomEnteredMessage>(2)->created);

  SendMessage(3, JoinRandomMessage{});
  const auto entered = Last<RoomEnteredMessage>(3);
  ASSERT_TRUE(entered);
  EXPECT_EQ(entered->name, "Race");
  // Two players show that connection 3 entered the first room; the room of the same name in the
  // other version has a different creator.
  ASSERT_EQ(entered->players.size(), 2u);
  EXPECT_EQ(entered->players[0].name, "P1");
}

TEST_F(RoomHubTest, CreatingRoomsNamesCapsAndRefuses) {
  Connect(1);
  Connect(2);
  Connect(3);
  // An empty name asks the hub to choose one, and nine seats are cut to two.
  SendMessage(1, CreateRoomMessage{"", 9});
  const auto first = Last<RoomEnteredMessage>(1);
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->created);
  EXPECT_FALSE(first->name.empty());
  EXPECT_EQ(first->maxPlayers, 2);  // two seats at most, whatever is asked
  EXPECT_EQ(first->yourActor, first->masterActor);

  SendMessage(2, CreateRoomMessage{"  " + first->name + "\n", 2});  // cleaned to the same name
  EXPECT_EQ(Last<RequestFailedMessage>(2)->code, RoomErrorCode::NameTaken);
  SendMessage(2, CreateRoomMessage{"", 2});
  EXPECT_NE(Last<RoomEnteredMessage>(2)->name, first->name);
  SendMessage(2, CreateRoomMessage{"Another", 2});
  EXPECT_EQ(Last<RequestFailedMessage>(2)->code, RoomErrorCode::AlreadyInRoom);

  // Read by the hub built on the next line, which starts without rooms. Connections 10 and 11 fill
  // its two places and 12 is refused; the rooms of the fixture's hub do not count.
  settings.maxRooms = 2;
  RoomHub small(settings, outbox, 1);
  for (ConnectionId id : {10, 11, 12}) {
    small.Open(id, now);
    small.Receive(id, EncodeRoomMessage(HelloMessage{"v1.0", "x"}), true, now);
    small.Receive(id, EncodeRoomMessage(CreateRoomMessage{"", 2}), true, now);
  }
  EXPECT_EQ(small.RoomCount(), 2u);
  EXPECT_EQ(Last<RequestFailedMessage>(12)->code, RoomErrorCode::ServerFull);
}

TEST_F(RoomHubTest, JoiningFullAndClosedRooms) {
  Pair();
  Connect(3);
  SendMessage(3, JoinRoomMessage{"Race"});
  // Failed attempts to create or join come back as RequestFailedMessage, whereas misuse of other
  // messages, such as closing a room without being in one, is answered with ErrorMessage.
  EXPECT_EQ(Last<RequestFailedMessage>(3)->code, RoomErrorCode::RoomFull);

  Connect(4);
  Connect(5);
  SendMessage(4, CreateRoomMessage{"Solo", 2});
  SendMessage(3, ListRoomsMessage{});
  ASSERT_EQ(Last<RoomListMessage>(3)->rooms.size(), 1u);  // full rooms are not listed
  EXPECT_EQ(Last<RoomListMessage>(3)->rooms[0], (RoomListEntry{"Solo", 1, 2}));

  SendMessage(5, SetRoomOpenMessage{false});  // not in a room
  EXPECT_EQ(Last<ErrorMessage>(5)->code, RoomErrorCode::NotInRoom);
  SendMessage(4, SetRoomOpenMessage{false});
  // The change is reported to the master who asked for it as well as to the others in the room.
  EXPECT_FALSE(Last<RoomOpenChangedMessage>(4)->open);
  SendMessage(3, JoinRoomMessage{"Solo"});
  EXPECT_EQ(Last<RequestFailedMessage>(3)->code, RoomErrorCode::RoomClosed);
  // Closing shuts out three kinds of access: joining by name, joining at random and appearing in
  // the list. The room has a free seat, so only its closed state can explain the refusals.
  SendMessage(3, JoinRandomMessage{});
  EXPECT_EQ(Last<RequestFailedMessage>(3)->code, RoomErrorCode::NoOpenRoom);
  SendMessage(3, ListRoomsMessage{});
  EXPECT_TRUE(Last<RoomListMessage>(3)->rooms.empty());
}

TEST_F(RoomHubTest, OnlyTheMasterClosesTheRoom) {
  Pair();
  SendMessage(2, SetRoomOpenMessage{false});
  EXPECT_EQ(Last<ErrorMessage>(2)->code, RoomErrorCode::NotAllowed);
  // Checked before the master closes the room, as the refused request must not have been announced
  // to anyone.
  EXPECT_FALSE(Last<RoomOpenChangedMessage>(1));
  SendMessage(1, SetRoomOpenMessage{false});
  EXPECT_FALSE(Last<RoomOpenChangedMessage>(2)->open);
}

TEST_F(RoomHubTest, LeavingAndDroppingAreReportedAndEmptyRoomsDisappear) {
  Pair();
  // One request gives two different answers: the leaver gets LeftRoomMessage, the one who stays
  // gets PlayerLeftMessage with the new master in it.
  SendMessage(1, LeaveRoomMessage{});
  EXPECT_TRUE(Last<LeftRoomMessage>(1));
  const auto left = Last<PlayerLeftMessage>(2);
  ASSERT_TRUE(left);
  EXPECT_EQ(left->actor, 1u);
  EXPECT_FALSE(left->dropped);
  EXPECT_EQ(left->masterActor, 2u);  // the one who stays takes over
  EXPECT_EQ(hub->RoomCount(), 1u);

  SendMessage(1, JoinRoomMessage{"Race"});
  // Numbers 1 and 2 have been given out, so the returning player becomes 3. Reusing 1 would let
  // old messages and object numbers be taken for the new player's.
  EXPECT_EQ(Last<RoomEnteredMessage>(1)->yourActor, 3u);  // actor numbers are not reused
  // The flag tells a lost connection from an orderly leave and reaches the remaining player as
  // dropped.
  hub->Closed(2, true);
  EXPECT_TRUE(Last<PlayerLeftMessage>(1)->dropped);
  SendMessage(1, LeaveRoomMessage{});
  EXPECT_EQ(hub->RoomCount(), 0u);
  // The room is gone by now, so a second leave is answered with an error and does not disturb the
  // hub.
  SendMessage(1, LeaveRoomMessage{});
  EXPECT_EQ(Last<ErrorMessage>(1)->code, RoomErrorCode::NotInRoom);
}

TEST_F(RoomHubTest, RemoteCallsReachTheirTargetsInTheSendersRoomOnly) {
  Pair();
  Connect(3);
  Connect(4);
  // The second room has actors numbered 1 and 2 as well. A call sent on by actor number without
  // regard to the room would turn up at connections 3 or 4.
  SendMessage(3, CreateRoomMessage{"Other", 2});
  SendMessage(4, JoinRoomMessage{"Other"});
  Clear();

  struct Case {
    ConnectionId from;
    RpcTarget target;
    std::vector<ConnectionId> reached;
  };
  const std::vector<Case> cases = {
      {1, RpcTarget::Other, {2}}, {2, RpcTarget::Other, {1}}, {1, RpcTarget::All, {2}},
      {2, RpcTarget::Master, {1}}, {1, RpcTarget::Master, {}},  // the master ran its own call already
  };
  for (const Case& c : cases) {
    // Events of the previous case have to go, or Last would find them where this case expects
    // none.
    Clear();
    SendMessage(c.from, RpcMessage{1, "AskJoinRoom", c.target, {std::string("Ann"), RoomBytes{1, 2, 3}}});
    // Looks at the sender and the other room as well as at the target, so a call that reaches too
    // many is caught too.
    for (ConnectionId id : {1, 2, 3, 4}) {
      const bool expected = std::find(c.reached.begin(), c.reached.end(), id) != c.reached.end();
      const auto event = Last<RpcEventMessage>(id);
      EXPECT_EQ(event.has_value(), expected) << "from " << c.from << " target " << int(c.target) << " at " << id;
      if (event) {
        EXPECT_EQ(event->method, "AskJoinRoom");
        EXPECT_EQ(event->args, (std::vector<RoomValue>{std::string("Ann"), RoomBytes{1, 2, 3}}));
        // The sender is given as an actor number, which in this room happens to equal the
        // connection number.
        EXPECT_EQ(event->sender, c.from == 1 ? 1u : 2u);
      }
    }
  }

  Clear();
  // Number 2005 falls in the second actor's range, but no object has been created under it.
  SendMessage(1, RpcMessage{2005, "SendImage", RpcTarget::All, {}});  // a view of nobody in this room
  EXPECT_EQ(Last<ErrorMessage>(1)->code, RoomErrorCode::NotAllowed);
  SendMessage(1, RpcMessage{1, "", RpcTarget::All, {}});
  EXPECT_EQ(Last<ErrorMessage>(1)->code, RoomErrorCode::NotAllowed);
  Connect(5);
  SendMessage(5, RpcMessage{1, "SendStartGame", RpcTarget::All, {}});
  EXPECT_EQ(Last<ErrorMessage>(5)->code, RoomErrorCode::NotInRoom);
  // The three refused calls must not have reached anyone; the record was cleared before them.
  for (ConnectionId id : {1, 2, 3, 4}) EXPECT_FALSE(Last<RpcEventMessage>(id));
}

TEST_F(RoomHubTest, NetworkedObjectsBelongToTheirCreator) {
  Pair();
  // Object numbers carry their owner: actor 1 has 1001 and up, actor 2 has 2001 and up. The hub
  // can thus tell from the number alone whether the sender may use it.
  SendMessage(1, CreateObjectMessage{1001, "PreSyncServer", {1, 2, 3}, {}});
  const auto created = Last<ObjectCreatedMessage>(2);
  ASSERT_TRUE(created);
  EXPECT_EQ(created->owner, 1u);
  EXPECT_EQ(created->templateName, "PreSyncServer");
  EXPECT_FLOAT_EQ(created->position.z, 3);

  for (const std::uint32_t view : {2001u, 1000u, 1001u, 5u}) {  // the other's range, no object number, taken, room view
    SendMessage(1, CreateObjectMessage{view, "PreSyncServer", {}, {}});
    EXPECT_EQ(Last<ErrorMessage>(1)->code, RoomErrorCode::NotAllowed) << view;
  }
  // Connection 2 is in the same room and the object exists, so ownership is the only ground for
  // refusing its stream and its destroy request.
  SendMessage(2, StreamMessage{1001, {RoomBytes{9}}});  // not its object
  EXPECT_EQ(Last<ErrorMessage>(2)->code, RoomErrorCode::NotAllowed);
  SendMessage(2, DestroyObjectMessage{1001});
  EXPECT_EQ(Last<ErrorMessage>(2)->code, RoomErrorCode::NotAllowed);

  SendMessage(1, StreamMessage{1001, {RoomBytes{7, 7}}});
  // Guards the call to back(), which must not be made on an empty list.
  ASSERT_FALSE(outbox.sent[2].empty());
  EXPECT_EQ(outbox.sent[2].back().streamView, 1001u);  // the session may replace it with a newer frame
  EXPECT_EQ(Last<StreamEventMessage>(2)->values, std::vector<RoomValue>{RoomBytes({7, 7})});

  // A player joining later sees the objects already there; a leaving player's objects go with it.
  SendMessage(2, LeaveRoomMessage{});
  Clear();
  Connect(3);
  SendMessage(3, JoinRoomMessage{"Race"});
  // The object was created before connection 3 came in, so the hub has to keep it and tell each
  // joiner about it.
  EXPECT_EQ(Last<ObjectCreatedMessage>(3)->view, 1001u);
  // The creator's leaving alone ends the object; no destroy request is sent.
  SendMessage(1, LeaveRoomMessage{});
  EXPECT_EQ(Last<ObjectDestroyedMessage>(3)->view, 1001u);
}

TEST_F(RoomHubTest, HostileMessagesCloseOnlyTheirConnection) {
  // A valid message that the next few cases spoil in one place each, so the damage itself is what
  // gets refused.
  const Bytes rpc = EncodeRoomMessage(RpcMessage{1, "SendImage", RpcTarget::All, {RoomBytes{1}}});
  Bytes trailing = rpc;
  trailing.push_back(0);
  Bytes badTag = rpc;
  // The argument stands last in the message and takes six bytes, its tag first, followed by its
  // length and its single data byte.
  badTag[badTag.size() - 6] = 77;  // the value tag of the one argument
  Bytes tooMany = EncodeRoomMessage(StreamMessage{1001, {}});
  // A stream without values ends in their count, so changing the last byte from 0 to 200 announces
  // values that do not follow.
  tooMany.back() = 200;
  // The first byte of a message is the protocol version and the second its type, which is what the
  // short hand-written rows vary.
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"empty", {}},
      {"version only", {1}},
      {"other protocol version", {2, 0x0B}},
      {"unknown type", {1, 0x55, 0, 0}},
      {"a server message", EncodeRoomMessage(PongMessage{1})},
      {"truncated", Bytes(rpc.begin(), rpc.end() - 1)},
      {"trailing bytes", trailing},
      {"unknown value tag", badTag},
      {"too many values", tooMany},
      {"second hello", EncodeRoomMessage(HelloMessage{"v1.0", "again"})},
  };
  for (const auto& [label, bytes] : cases) {
    SCOPED_TRACE(label);
    // A case ends with connection 1 closed, so the next one needs a new hub and a new pair.
    ResetHub();
    Pair();
    SendRaw(1, bytes);
    EXPECT_TRUE(outbox.closed.contains(1));
    EXPECT_TRUE(Last<ErrorMessage>(1));
    EXPECT_TRUE(Last<PlayerLeftMessage>(2)->dropped);
    // The hub carries on for everyone else, and ignores anything more from the closed one.
    SendRaw(1, rpc);
    // The message sent just before is the valid one, so its absence here is due to the closed
    // sender and not to its content.
    EXPECT_FALSE(Last<RpcEventMessage>(2));
    SendMessage(2, PingMessage{5});
    EXPECT_EQ(Last<PongMessage>(2)->token, 5u);
    EXPECT_FALSE(outbox.closed.contains(2));
  }

  // Three ways to fail the greeting: another message first, a text frame in place of a binary one,
  // and a version holding a line break and markup.
  hub->Open(9, now);
  SendRaw(9, EncodeRoomMessage(ListRoomsMessage{}));  // before Hello
  EXPECT_TRUE(outbox.closed.contains(9));
  hub->Open(10, now);
  SendRaw(10, EncodeRoomMessage(HelloMessage{"v1.0", "x"}), false);  // a text frame
  EXPECT_TRUE(outbox.closed.contains(10));
  hub->Open(11, now);
  SendMessage(11, HelloMessage{"v1.0\n<b>", "x"});  // a version that is not a plain short text
  EXPECT_TRUE(outbox.closed.contains(11));
}

TEST_F(RoomHubTest, RandomBytesNeverHarmTheHub) {
  // Well-formed headers of every client type with random bodies: each is read, answered or refused.
  Pair();
  // A fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(3);
  for (ConnectionId id = 100; id < 2100; ++id) {
    hub->Open(id, now);
    SendMessage(id, HelloMessage{"v1.0", "fuzz"});
    // Half of the connections own a room when the random bytes arrive, so messages are tried both
    // inside and outside one.
    if (id % 2 == 0) SendMessage(id, CreateRoomMessage{"", 2});
    // The version is right and the type lies between 1 and 12, which gets the bytes past the
    // header and into the reading of the body. The body has 0 to 47 bytes.
    Bytes bytes = {kRoomProtocolVersion, static_cast<std::uint8_t>(1 + random() % 12)};
    const std::size_t length = random() % 48;
    for (std::size_t i = 0; i < length; ++i) bytes.push_back(static_cast<std::uint8_t>(random()));
    SendRaw(id, bytes);
    // Called whether or not the bytes already made the hub close the connection, so it has to
    // accept both. Rooms made in the loop go with their creators, which the count below confirms.
    hub->Closed(id, true);
  }
  EXPECT_EQ(hub->RoomCount(), 1u);  // only the pair's room is left
  // The pair that was there from the start can still talk to each other.
  SendMessage(1, RpcMessage{1, "SendStartGame", RpcTarget::Other, {}});
  EXPECT_TRUE(Last<RpcEventMessage>(2));
}

TEST_F(RoomHubTest, AFloodClosesTheConnection) {
  settings.messagesPerSecond = 10;
  // A connection may use up 20 messages at once and regains 10 a second. Connection 2 has its own
  // allowance, so the flood from connection 1 does not cost it anything.
  settings.messagesBurst = 20;
  ResetHub();
  Pair();
  for (int i = 0; i < 18; ++i) SendMessage(1, PingMessage{static_cast<std::uint32_t>(i)});
  EXPECT_FALSE(outbox.closed.contains(1));  // within the burst (hello, create and 18 pings)
  now += std::chrono::seconds(1);           // ten more allowed
  for (int i = 0; i < 10; ++i) SendMessage(1, PingMessage{0});
  EXPECT_FALSE(outbox.closed.contains(1));
  // One more than the ten regained in that second, at the same moment, so nothing is left to pay
  // for it.
  SendMessage(1, PingMessage{0});
  EXPECT_TRUE(outbox.closed.contains(1));
  EXPECT_EQ(Last<ErrorMessage>(1)->code, RoomErrorCode::RateLimited);
  EXPECT_TRUE(Last<PlayerLeftMessage>(2)->dropped);

  // Bytes are counted apart from messages: this is only the third message of connection 1, but its
  // 3000 bytes exceed the burst of 2000.
  settings.bytesPerSecond = 1000;
  settings.bytesBurst = 2000;
  ResetHub();
  Pair();
  SendMessage(1, RpcMessage{1, "SendImage", RpcTarget::Other, {RoomBytes(3000, 1)}});
  EXPECT_TRUE(outbox.closed.contains(1));
}

TEST_F(RoomHubTest, MethodAndTemplateNamesArePlainIdentifiers) {
  Pair();
  // An accepted name has 1 to 64 characters, begins with a letter or underscore and goes on with
  // letters, digits or underscores, in plain ASCII. The rows with 64 and 65 characters mark the
  // upper limit.
  const struct {
    std::string name;
    bool relayed;
  } cases[] = {
      {"AskJoinRoom", true}, {"_private2", true}, {std::string(64, 'x'), true},
      {std::string(65, 'x'), false}, {"", false}, {"2fast", false}, {"Send Image", false},
      {"Send;Image", false}, {"Caf\xc3\xa9", false}, {"Say\n", false},
  };
  std::uint32_t view = 1001;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    SendMessage(1, RpcMessage{1, c.name, RpcTarget::Other, {}});
    EXPECT_EQ(Last<RpcEventMessage>(2).has_value(), c.relayed);
    // Refusal and relaying exclude each other: a name is either passed on without an error or
    // refused with one.
    EXPECT_EQ(Last<ErrorMessage>(1).has_value(), !c.relayed);
    SendMessage(1, CreateObjectMessage{view, c.name, {}, {}});
    EXPECT_EQ(Last<ObjectCreatedMessage>(2).has_value(), c.relayed);
    // Destroys the object just made and then moves on to the next number. A refused name creates
    // nothing, so its number stays free for the next row.
    if (c.relayed) SendMessage(1, DestroyObjectMessage{view++});
  }
}

// Two hubs, as two threads of the relay run them, sharing one lobby.
TEST_F(RoomHubTest, AJoinerMovesToTheThreadOfItsRoom) {
  RoomDirectory directory(settings.maxRooms);
  // Both hubs record into one outbox, so connection numbers must differ between them. The last
  // argument is the hub's own place in the directory, the same number that a move names as its
  // shard.
  RoomHub first(settings, outbox, 1, directory, 0), second(settings, outbox, 2, directory, 1);
  const auto greet = [&](RoomHub& hub, ConnectionId id) {
    hub.Open(id, now);
    hub.Receive(id, EncodeRoomMessage(HelloMessage{"v1.0", "P" + std::to_string(id)}), true, now);
  };
  greet(first, 1);
  greet(second, 2);
  greet(second, 3);
  first.Receive(1, EncodeRoomMessage(CreateRoomMessage{"Race", 2}), true, now);
  second.Receive(2, EncodeRoomMessage(CreateRoomMessage{"Race", 2}), true, now);
  EXPECT_EQ(Last<RequestFailedMessage>(2)->code, RoomErrorCode::NameTaken);  // names are unique across threads
  second.Receive(3, EncodeRoomMessage(ListRoomsMessage{}), true, now);
  EXPECT_EQ(Last<RoomListMessage>(3)->rooms, (std::vector<RoomListEntry>{{"Race", 1, 2}}));

  // The only open room is on the other hub, so this one does not let the player in itself but
  // gives up the connection, together with a seat already reserved in that room.
  second.Receive(2, EncodeRoomMessage(JoinRandomMessage{}), true, now);
  ASSERT_EQ(outbox.moved.size(), 1u);
  EXPECT_EQ(outbox.moved[0].who, 2u);
  EXPECT_EQ(outbox.moved[0].shard, 0u);
  // Connections 2 and 3 were greeted here, and 2 no longer counts once its move is handed out.
  EXPECT_EQ(second.ConnectionCount(), 1u);
  // The seat is taken while it moves: the room is full to everyone else.
  second.Receive(3, EncodeRoomMessage(JoinRoomMessage{"Race"}), true, now);
  EXPECT_EQ(Last<RequestFailedMessage>(3)->code, RoomErrorCode::RoomFull);
  second.Receive(3, EncodeRoomMessage(ListRoomsMessage{}), true, now);
  EXPECT_TRUE(Last<RoomListMessage>(3)->rooms.empty());

  // Moves the arrival out but leaves the record in place, so the next move is found at index 1.
  first.Arrive(2, std::move(outbox.moved[0].arrival));
  const auto entered = Last<RoomEnteredMessage>(2);
  ASSERT_TRUE(entered);
  EXPECT_EQ(entered->players.size(), 2u);
  EXPECT_EQ(Last<PlayerJoinedMessage>(1)->player.name, "P2");
  // From now on the messages of connection 2 belong to the first hub, where both players of the
  // room are.
  first.Receive(2, EncodeRoomMessage(RpcMessage{1, "AskJoinRoom", RpcTarget::Master, {std::string("P2")}}), true, now);
  EXPECT_EQ(Last<RpcEventMessage>(1)->method, "AskJoinRoom");

  // When the creator leaves while the joiner is still on its way, the room waits for the joiner.
  greet(second, 4);
  // Empties the first room so that the part below starts from none.
  first.Receive(1, EncodeRoomMessage(LeaveRoomMessage{}), true, now);
  first.Receive(2, EncodeRoomMessage(LeaveRoomMessage{}), true, now);
  EXPECT_EQ(first.RoomCount(), 0u);
  first.Receive(1, EncodeRoomMessage(CreateRoomMessage{"Again", 2}), true, now);
  second.Receive(4, EncodeRoomMessage(JoinRoomMessage{"Again"}), true, now);
  ASSERT_EQ(outbox.moved.size(), 2u);
  first.Receive(1, EncodeRoomMessage(LeaveRoomMessage{}), true, now);
  // Nobody is in the room at this point; the seat reserved for connection 4 is what keeps it.
  EXPECT_EQ(first.RoomCount(), 1u);
  first.Arrive(4, std::move(outbox.moved[1].arrival));
  // The creator has gone, so the joiner becomes master on arrival.
  EXPECT_EQ(Last<RoomEnteredMessage>(4)->masterActor, Last<RoomEnteredMessage>(4)->yourActor);
  first.Closed(4, true);
  EXPECT_EQ(first.RoomCount(), 0u);
  // The shared directory has to forget the rooms along with the hub, or their names and places
  // would stay taken.
  EXPECT_EQ(directory.RoomCount(), 0u);
}

// Creators accepted on one thread: their rooms still spread over both, each room made on the thread with
// the fewest (rooms on their way to a thread count there already).
TEST_F(RoomHubTest, NewRoomsSpreadOverTheThreadsWhereverTheirCreatorsWereAccepted) {
  // The second argument is the number of threads over which new rooms are spread.
  RoomDirectory directory(settings.maxRooms, 2);
  RoomHub first(settings, outbox, 1, directory, 0), second(settings, outbox, 2, directory, 1);
  for (ConnectionId id = 1; id <= 5; ++id) {
    first.Open(id, now);
    first.Receive(id, EncodeRoomMessage(HelloMessage{"v1.0", "P" + std::to_string(id)}), true, now);
  }
  first.Receive(1, EncodeRoomMessage(CreateRoomMessage{"A", 2}), true, now);
  EXPECT_TRUE(Last<RoomEnteredMessage>(1)->created);
  // Neither thread has a room yet, and on a tie the creator stays where it is.
  EXPECT_TRUE(outbox.moved.empty());

  first.Receive(3, EncodeRoomMessage(CreateRoomMessage{"B", 2}), true, now);
  ASSERT_EQ(outbox.moved.size(), 1u);
  EXPECT_EQ(outbox.moved[0].who, 3u);
  // One room here against none on the other thread sends the creation there.
  EXPECT_EQ(outbox.moved[0].shard, 1u);
  EXPECT_FALSE(Last<RoomEnteredMessage>(3));  // nothing is made before it arrives
  EXPECT_EQ(first.ConnectionCount(), 4u);
  // With B counted the threads stand at one room each, so this is a tie and C stays. Counting only
  // finished rooms would have sent it away as well.
  first.Receive(5, EncodeRoomMessage(CreateRoomMessage{"C", 2}), true, now);  // B counts on thread 1 already
  EXPECT_TRUE(Last<RoomEnteredMessage>(5));
  EXPECT_EQ(outbox.moved.size(), 1u);
  EXPECT_EQ(first.RoomCount(), 2u);

  second.Arrive(3, std::move(outbox.moved[0].arrival));
  const auto created = Last<RoomEnteredMessage>(3);
  ASSERT_TRUE(created);
  EXPECT_TRUE(created->created);
  EXPECT_EQ(created->name, "B");
  // The name came with the greeting given to the first hub; the second hub did not see a greeting
  // from connection 3.
  EXPECT_EQ(created->players, (std::vector<RoomPlayer>{{1, "P3"}}));  // its hello went with it
  EXPECT_EQ(created->masterActor, created->yourActor);
  EXPECT_EQ(second.RoomCount(), 1u);

  // A joiner follows the room to its thread; the room's traffic flows there.
  first.Receive(2, EncodeRoomMessage(JoinRoomMessage{"B"}), true, now);
  ASSERT_EQ(outbox.moved.size(), 2u);
  EXPECT_EQ(outbox.moved[1].shard, 1u);
  second.Arrive(2, std::move(outbox.moved[1].arrival));
  EXPECT_EQ(Last<PlayerJoinedMessage>(3)->player.name, "P2");
  second.Receive(2, EncodeRoomMessage(RpcMessage{1, "AskJoinRoom", RpcTarget::Master, {std::string("P2")}}), true, now);
  EXPECT_EQ(Last<RpcEventMessage>(3)->method, "AskJoinRoom");

  // A creation refused on arrival (the name was taken meanwhile) gives its place back.
  first.Receive(4, EncodeRoomMessage(CreateRoomMessage{"A", 2}), true, now);
  ASSERT_EQ(outbox.moved.size(), 3u);
  // A and C are here and only B is there, so the creation travels before the name is compared; the
  // refusal comes from the second hub.
  EXPECT_EQ(outbox.moved[2].shard, 1u);
  second.Arrive(4, std::move(outbox.moved[2].arrival));
  EXPECT_EQ(Last<RequestFailedMessage>(4)->code, RoomErrorCode::NameTaken);
  second.Receive(4, EncodeRoomMessage(CreateRoomMessage{"D", 2}), true, now);  // 2 rooms here, 1 there: stays
  EXPECT_TRUE(Last<RoomEnteredMessage>(4));
  EXPECT_EQ(outbox.moved.size(), 3u);
  EXPECT_EQ(second.RoomCount(), 2u);
  // A and C on the first hub, B and D on the second. The refused creation takes up no place in the
  // total.
  EXPECT_EQ(directory.RoomCount(), 4u);

  // Rooms that empty leave their thread's count: the next room goes where there are fewest.
  second.Closed(2, false);
  second.Closed(3, false);
  second.Closed(4, false);
  // Connections 2 and 3 shared B and connection 4 was alone in D, so both rooms are now empty.
  EXPECT_EQ(second.RoomCount(), 0u);
  first.Open(6, now);
  first.Receive(6, EncodeRoomMessage(HelloMessage{"v1.0", "P6"}), true, now);
  first.Receive(6, EncodeRoomMessage(CreateRoomMessage{"E", 2}), true, now);
  ASSERT_EQ(outbox.moved.size(), 4u);
  // Two rooms against none: the creator is sent to the thread that has just emptied.
  EXPECT_EQ(outbox.moved[3].shard, 1u);
}

TEST_F(RoomHubTest, NamesAreCleanedBeforeOthersSeeThem) {
  // Only the escape byte itself is a control character. The "[31m" after it is ordinary text and
  // stays, while the two direction marks and the last space go.
  Connect(1, "v1.0", "\x1b[31mEve\u202Eevil\u202C ");
  Connect(2);
  // Covers four rules at once: the ends are trimmed, the bell is dropped, the double space becomes
  // one and the invalid byte disappears.
  SendMessage(1, CreateRoomMessage{" \tMy\x07  Room\xff ", 2});
  EXPECT_EQ(Last<RoomEnteredMessage>(1)->name, "My Room");
  SendMessage(2, ListRoomsMessage{});
  EXPECT_EQ(Last<RoomListMessage>(2)->rooms.at(0).name, "My Room");
  SendMessage(2, JoinRoomMessage{"My Room"});
  EXPECT_EQ(Last<RoomEnteredMessage>(2)->players.at(0).name, "[31mEveevil");
  Connect(3, "v1.0", " \n ");
  SendMessage(3, CreateRoomMessage{"x", 2});
  // A name with nothing readable in it is replaced. The number is that of the connection, as the
  // actor number in this new room would be 1.
  EXPECT_EQ(Last<RoomEnteredMessage>(3)->players.at(0).name, "Player 3");
}

}  // namespace
}  // namespace server::rooms::test
