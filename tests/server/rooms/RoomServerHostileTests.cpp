// Hostile clients against the real relay: each is closed or refused, while the race next door goes on.
#include "RoomServerProcess.h"
#include "RoomTestPlayer.h"

#include "platform/base/Log.h"
#include "platform/rooms/RoomProtocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace server::rooms::test {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// A client that speaks the protocol by hand through a bare transport.
class RawClient {
 public:
  explicit RawClient(std::uint16_t port) { socket.Open("127.0.0.1", port, "/"); }

  bool WaitOpened() { return WaitFor([](const platform::rooms::RoomTransport::Event& e) { return e.kind == platform::rooms::RoomTransport::Event::Kind::Opened; }); }
  bool Greet() {
    if (!WaitOpened()) return false;
    socket.Send(platform::rooms::EncodeRoomMessage(platform::rooms::HelloMessage{"v1.0", "Mallory"}));
    if (!Next<platform::rooms::WelcomeMessage>()) return false;
    socket.StartHeartbeat(100ms, 5s);  // stays connected while it waits for answers
    return true;
  }
  bool WaitClosed() { return WaitFor([](const platform::rooms::RoomTransport::Event& e) { return e.kind == platform::rooms::RoomTransport::Event::Kind::Closed; }); }

  // The next message of this type, skipping others; nothing after a few seconds or once closed.
  template <class Message>
  std::optional<Message> Next() {
    std::optional<Message> found;
    WaitFor([&](const platform::rooms::RoomTransport::Event& e) {
      Message m;
      if (e.kind == platform::rooms::RoomTransport::Event::Kind::Message && DecodeRoomMessage(e.bytes, m)) found = m;
      return found.has_value() || e.kind == platform::rooms::RoomTransport::Event::Kind::Closed;
    });
    return found;
  }

  platform::rooms::WsRoomTransport socket;

 private:
  // Consumes events until one matches.
  bool WaitFor(const std::function<bool(const platform::rooms::RoomTransport::Event&)>& match) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    for (;;) {
      while (!pending.empty()) {
        const platform::rooms::RoomTransport::Event event = std::move(pending.front());
        pending.erase(pending.begin());
        if (match(event)) return true;
      }
      if (std::chrono::steady_clock::now() > deadline) return false;
      socket.WaitForQueued([](const platform::rooms::RoomTransport::Event&) { return true; }, 50ms);
      const std::size_t count = socket.TakeEvents(taken);
      for (std::size_t i = 0; i < count; ++i) pending.push_back(std::move(taken[i]));
    }
  }

  std::vector<platform::rooms::RoomTransport::Event> pending;
  std::vector<platform::rooms::RoomTransport::Event> taken;  // the socket's, handed back at each take
};

// A bare TCP connection, for bytes that are not WebSocket at all. It may come from another loopback
// address and keep a tiny receive buffer, so that a client that never reads backs up quickly.
class TcpClient {
 public:
  explicit TcpClient(std::uint16_t port, const char* from = nullptr, int receiveBuffer = 0) {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (receiveBuffer > 0) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    if (from) {
      sockaddr_in source{};
      source.sin_family = AF_INET;
      inet_pton(AF_INET, from, &source.sin_addr);
      ::bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~TcpClient() { ::close(fd); }

  // False once the relay has closed the connection (the write fails).
  bool Write(const std::string& bytes) { return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) >= 0; }
  std::string ReadSome() {
    char buffer[4096];
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 3000) <= 0) return {};
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
  }
  // True when the relay ends the connection within a few seconds (whatever it sends first).
  bool ClosedByPeer() {
    for (int i = 0; i < 100; ++i) {
      char buffer[4096];
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 3000) <= 0) return false;
      const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
      if (got <= 0) return true;
    }
    return false;
  }

  bool Handshake() {
    Write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
          "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    return ReadSome().find(" 101 ") != std::string::npos;
  }
  // One frame as a client sends it: masked, here with a zero key, which leaves the bytes as they are.
  bool SendFrame(const Bytes& payload, std::uint8_t opcode = 0x2, bool fin = true) {
    return Write(Frame(payload, opcode, fin));
  }
  static std::string Frame(const Bytes& payload, std::uint8_t opcode = 0x2, bool fin = true) {
    std::string frame(1, static_cast<char>((fin ? 0x80 : 0) | opcode));
    if (payload.size() < 126) {
      frame.push_back(static_cast<char>(0x80 | payload.size()));
    } else {
      frame.push_back(static_cast<char>(0x80 | 126));
      frame.push_back(static_cast<char>(payload.size() >> 8));
      frame.push_back(static_cast<char>(payload.size() & 0xFF));
    }
    frame.append(4, '\0');
    frame.append(payload.begin(), payload.end());
    return frame;
  }
  // The payloads of the whole binary frames the relay sent (unmasked), reading until it has been quiet for
  // `quiet`; a partial frame stays for the next call.
  std::vector<Bytes> ReadMessages(std::chrono::milliseconds quiet) {
    for (;;) {
      char chunk[65536];
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(quiet.count())) <= 0) break;
      const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
      if (got <= 0) break;
      unread.append(chunk, static_cast<std::size_t>(got));
    }
    std::vector<Bytes> messages;
    std::size_t at = 0;
    for (;;) {
      if (unread.size() - at < 2) break;
      std::size_t length = static_cast<std::uint8_t>(unread[at + 1]) & 0x7F, header = 2;
      if (length == 126) {
        if (unread.size() - at < 4) break;
        length = static_cast<std::size_t>(static_cast<std::uint8_t>(unread[at + 2]) << 8 | static_cast<std::uint8_t>(unread[at + 3]));
        header = 4;
      } else if (length == 127) {
        if (unread.size() - at < 10) break;
        length = 0;
        for (int i = 0; i < 8; ++i) length = length << 8 | static_cast<std::uint8_t>(unread[at + 2 + i]);
        header = 10;
      }
      if (unread.size() - at < header + length) break;
      if (unread[at] == '\x82') messages.emplace_back(unread.begin() + static_cast<std::ptrdiff_t>(at + header),
                                                      unread.begin() + static_cast<std::ptrdiff_t>(at + header + length));
      at += header + length;
    }
    unread.erase(0, at);
    return messages;
  }
  // Whether a binary message of this type arrives within a few seconds (frames of the relay are unmasked).
  bool Receives(platform::rooms::RoomMessageType type) {
    std::string seen;
    for (int i = 0; i < 50; ++i) {
      const std::string got = ReadSome();
      if (got.empty()) return false;
      seen += got;
      for (std::size_t at = 0; at + 3 < seen.size(); ++at)
        if (seen[at] == '\x82' && static_cast<std::uint8_t>(seen[at + 1]) < 126 && seen[at + 2] == platform::rooms::kRoomProtocolVersion &&
            static_cast<std::uint8_t>(seen[at + 3]) == static_cast<std::uint8_t>(type))
          return true;
    }
    return false;
  }

  bool connected = false;

 private:
  int fd = -1;
  std::string unread;  // bytes of ReadMessages not yet a whole frame
};

class RoomServerHostileTest : public ::testing::Test {
 protected:
  RoomServerHostileTest() { platform::base::SetLogQuiet(true); }

  void SetUp() override {
    ASSERT_TRUE(server.Started());
    for (auto [player, got] : {std::pair{&ann, &annGot}, std::pair{&bob, &bobGot}})
      player->client.RegisterRpc(1, "Say", {platform::rooms::RoomValueType::String},
                                 [got = got](const platform::rooms::RemoteCall& call) { got->push_back(std::get<std::string>(call.args[0])); });
    ASSERT_TRUE(platform::rooms::test::PairUp(ann, bob));
    annView = ann.client.CreateNetworkObject("PreSyncServer", {}, {});
    ASSERT_TRUE(platform::rooms::test::PollUntil({&ann, &bob}, [&] { return !bob.objects.empty(); }));
    bob.client.SetStreamHandler(annView, [&](platform::rooms::RoomStream&) { ++bobStreamReads; });
  }

  // The race goes on: calls both ways, and a newcomer still gets into the lobby.
  void ExpectRaceUnharmed() {
    EXPECT_TRUE(server.Alive());
    annGot.clear();
    bobGot.clear();
    ann.client.SendRpc(1, "Say", platform::rooms::RpcTarget::Other, {std::string("hello bob")});
    bob.client.SendRpc(1, "Say", platform::rooms::RpcTarget::Master, {std::string("hello ann")});
    EXPECT_TRUE(platform::rooms::test::PollUntil({&ann, &bob}, [&] { return annGot.size() == 1 && bobGot.size() == 1; }));
    EXPECT_EQ(annGot, std::vector<std::string>{"hello ann"});
    EXPECT_EQ(bobGot, std::vector<std::string>{"hello bob"});
    EXPECT_FALSE(ann.Saw("dropped Bob"));
    EXPECT_FALSE(bob.Saw("disconnected"));
    platform::rooms::test::RoomTestPlayer newcomer(server.Endpoint(), "New");
    newcomer.client.Connect("v1.0");
    EXPECT_TRUE(platform::rooms::test::PollUntil({&newcomer}, [&] { return newcomer.client.InLobby(); }));
  }

  platform::rooms::test::RoomServerProcess server{PLOVANTIX_ROOMS_SERVER,
                           {"--heartbeat-ms", "100", "--timeout-ms", "600", "--max-message-bytes", "65536"}};
  platform::rooms::test::RoomTestPlayer ann{server.Endpoint(), "Ann"};
  platform::rooms::test::RoomTestPlayer bob{server.Endpoint(), "Bob"};
  std::vector<std::string> annGot, bobGot;
  std::uint32_t annView = 0;
  int bobStreamReads = 0;
};

TEST_F(RoomServerHostileTest, BrokenMessagesCloseOnlyTheirSender) {
  const Bytes rpc = platform::rooms::EncodeRoomMessage(platform::rooms::RpcMessage{1, "Say", platform::rooms::RpcTarget::All, {std::string("x")}});
  const std::vector<std::pair<const char*, std::function<void(platform::rooms::WsRoomTransport&)>>> attacks = {
      {"oversized", [](platform::rooms::WsRoomTransport& s) { s.Send(platform::rooms::EncodeRoomMessage(platform::rooms::RpcMessage{1, "Say", platform::rooms::RpcTarget::All, {platform::rooms::RoomBytes(200000, 1)}})); }},
      {"unknown type", [](platform::rooms::WsRoomTransport& s) { s.Send(Bytes{platform::rooms::kRoomProtocolVersion, 0x55, 1, 2, 3}); }},
      {"other protocol version", [&](platform::rooms::WsRoomTransport& s) { Bytes b = rpc; b[0] = 9; s.Send(b); }},
      {"truncated", [&](platform::rooms::WsRoomTransport& s) { s.Send(Bytes(rpc.begin(), rpc.end() - 2)); }},
      {"text frame", [](platform::rooms::WsRoomTransport& s) { s.SendText("{\"type\":\"rpc\"}"); }},
      {"second hello", [](platform::rooms::WsRoomTransport& s) { s.Send(platform::rooms::EncodeRoomMessage(platform::rooms::HelloMessage{"v1.0", "again"})); }},
  };
  for (const auto& [label, attack] : attacks) {
    SCOPED_TRACE(label);
    RawClient mallory(server.Port());
    ASSERT_TRUE(mallory.Greet());
    mallory.socket.Send(platform::rooms::EncodeRoomMessage(platform::rooms::CreateRoomMessage{"Evil", 2}));
    ASSERT_TRUE(mallory.Next<platform::rooms::RoomEnteredMessage>());
    attack(mallory.socket);
    EXPECT_TRUE(mallory.WaitClosed());
  }
  RawClient early(server.Port());
  ASSERT_TRUE(early.WaitOpened());
  early.socket.Send(platform::rooms::EncodeRoomMessage(platform::rooms::ListRoomsMessage{}));  // before Hello
  EXPECT_TRUE(early.WaitClosed());
  ExpectRaceUnharmed();
}

TEST_F(RoomServerHostileTest, NothingReachesARoomFromOutside) {
  RawClient mallory(server.Port());
  ASSERT_TRUE(mallory.Greet());
  mallory.socket.Send(platform::rooms::EncodeRoomMessage(platform::rooms::RpcMessage{1, "Say", platform::rooms::RpcTarget::All, {std::string("not in a room")}}));
  EXPECT_EQ(mallory.Next<platform::rooms::ErrorMessage>()->code, platform::rooms::RoomErrorCode::NotInRoom);

  mallory.socket.Send(platform::rooms::EncodeRoomMessage(platform::rooms::CreateRoomMessage{"Evil", 2}));
  ASSERT_TRUE(mallory.Next<platform::rooms::RoomEnteredMessage>());
  const std::vector<Bytes> intrusions = {
      platform::rooms::EncodeRoomMessage(platform::rooms::RpcMessage{annView, "Say", platform::rooms::RpcTarget::All, {std::string("into ann's object")}}),
      platform::rooms::EncodeRoomMessage(platform::rooms::StreamMessage{annView, {platform::rooms::RoomBytes(100, 6)}}),
      platform::rooms::EncodeRoomMessage(platform::rooms::CreateObjectMessage{annView + 1000, "PreSyncServer", {}, {}}),  // another actor's range
      platform::rooms::EncodeRoomMessage(platform::rooms::DestroyObjectMessage{annView}),
  };
  for (const Bytes& intrusion : intrusions) {
    mallory.socket.Send(intrusion);
    EXPECT_EQ(mallory.Next<platform::rooms::ErrorMessage>()->code, platform::rooms::RoomErrorCode::NotAllowed);
  }
  // Its own room's view 1 is only its own room's.
  mallory.socket.Send(platform::rooms::EncodeRoomMessage(platform::rooms::RpcMessage{1, "Say", platform::rooms::RpcTarget::All, {std::string("evil")}}));
  mallory.socket.Send(platform::rooms::EncodeRoomMessage(platform::rooms::JoinRoomMessage{"Race"}));
  EXPECT_EQ(mallory.Next<platform::rooms::RequestFailedMessage>()->code, platform::rooms::RoomErrorCode::AlreadyInRoom);

  ExpectRaceUnharmed();
  EXPECT_EQ(bobStreamReads, 0);
  EXPECT_FALSE(bob.Saw("destroyed " + std::to_string(annView)));
}

TEST_F(RoomServerHostileTest, AFloodIsCutOff) {
  RawClient mallory(server.Port());
  ASSERT_TRUE(mallory.Greet());
  for (std::uint32_t i = 0; i < 3000; ++i) mallory.socket.Send(platform::rooms::EncodeRoomMessage(platform::rooms::PingMessage{i}));
  EXPECT_EQ(mallory.Next<platform::rooms::ErrorMessage>()->code, platform::rooms::RoomErrorCode::RateLimited);
  EXPECT_TRUE(mallory.WaitClosed());
  ExpectRaceUnharmed();
}

TEST_F(RoomServerHostileTest, AMisbehavingOpponentIsDroppedAndTheOtherStays) {
  bob.Socket()->Send(Bytes{platform::rooms::kRoomProtocolVersion, 0x7F});
  ASSERT_TRUE(platform::rooms::test::PollUntil({&ann, &bob}, [&] { return ann.Saw("dropped Bob") && bob.Saw("disconnected"); }));
  EXPECT_TRUE(ann.client.IsMaster());
  platform::rooms::test::RoomTestPlayer cid(server.Endpoint(), "Cid");
  cid.client.Connect("v1.0");
  ASSERT_TRUE(platform::rooms::test::PollUntil({&ann, &cid}, [&] { return cid.client.InLobby(); }));
  cid.client.JoinRoom("Race");
  // Ann's object is shown to the newcomer too.
  ASSERT_TRUE(platform::rooms::test::PollUntil({&ann, &cid}, [&] { return cid.client.InRoom() && ann.Saw("entered Cid") && !cid.objects.empty(); }));
  EXPECT_EQ(cid.objects[0].view, annView);
}

TEST_F(RoomServerHostileTest, BytesThatAreNotWebSocketCloseTheConnection) {
  TcpClient garbage(server.Port());
  ASSERT_TRUE(garbage.connected);
  garbage.Write(std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03 not http at all\r\n\r\n", 32));
  EXPECT_TRUE(garbage.ClosedByPeer());

  TcpClient badFrame(server.Port());
  ASSERT_TRUE(badFrame.Handshake());
  badFrame.Write(std::string("\x83\x80\x01\x02\x03\x04", 6));  // a reserved opcode
  EXPECT_TRUE(badFrame.ClosedByPeer());

  TcpClient unmasked(server.Port());
  ASSERT_TRUE(unmasked.Handshake());
  unmasked.Write(std::string("\x82\x7f\xff\xff\xff\xff\xff\xff\xff\xff", 10));  // unmasked, 2^64 bytes long
  EXPECT_TRUE(unmasked.ClosedByPeer());
  ExpectRaceUnharmed();
}

TEST_F(RoomServerHostileTest, NothingIsReadAfterARejectedMessage) {
  // The relay starts closing on the first message; whatever follows, a fragmented message included, is
  // not read at all (reading on would trip the assertions of builds that have them).
  const std::vector<std::pair<const char*, Bytes>> rejected = {
      {"unknown type", {platform::rooms::kRoomProtocolVersion, 0x55}},
      {"before hello", platform::rooms::EncodeRoomMessage(platform::rooms::ListRoomsMessage{})},
  };
  for (const auto& [label, message] : rejected) {
    SCOPED_TRACE(label);
    TcpClient mallory(server.Port());
    ASSERT_TRUE(mallory.Handshake());
    if (std::string(label) != "before hello") {
      mallory.SendFrame(platform::rooms::EncodeRoomMessage(platform::rooms::HelloMessage{"v1.0", "Mallory"}));
      ASSERT_TRUE(mallory.Receives(platform::rooms::RoomMessageType::Welcome));
    }
    mallory.SendFrame(message);
    mallory.SendFrame(platform::rooms::EncodeRoomMessage(platform::rooms::PingMessage{1}));
    mallory.SendFrame({0x01, 0x02}, 0x9);  // a ping frame
    const Bytes list = platform::rooms::EncodeRoomMessage(platform::rooms::ListRoomsMessage{});
    mallory.SendFrame({list.begin(), list.begin() + 1}, 0x2, false);
    mallory.SendFrame({list.begin() + 1, list.end()}, 0x0, true);
    EXPECT_TRUE(mallory.Receives(platform::rooms::RoomMessageType::Error));
    EXPECT_TRUE(mallory.ClosedByPeer());
  }
  ExpectRaceUnharmed();
}

TEST(RoomServerSlowReader, AClientThatStopsReadingIsClosedInsteadOfPilingUpMessages) {
  platform::base::SetLogQuiet(true);
  platform::rooms::test::RoomServerProcess server(PLOVANTIX_ROOMS_SERVER, {"--max-queued-bytes", "65536", "--bytes-per-second", "100000000",
                                                    "--bytes-burst", "100000000", "--messages-per-second", "10000",
                                                    "--messages-burst", "10000", "--timeout-ms", "60000"});
  ASSERT_TRUE(server.Started());
  platform::rooms::test::RoomTestPlayer ann(server.Endpoint(), "Ann");
  ann.client.Connect("v1.0");
  ASSERT_TRUE(platform::rooms::test::PollUntil({&ann}, [&] { return ann.client.InLobby(); }));
  ann.client.CreateRoom("Slow", 2);
  ASSERT_TRUE(platform::rooms::test::PollUntil({&ann}, [&] { return ann.client.InRoom(); }));

  // It joins, then reads nothing more while the other player sends it large calls. (Its silence would
  // take a minute to count.)
  TcpClient sloth(server.Port());
  ASSERT_TRUE(sloth.Handshake());
  sloth.SendFrame(platform::rooms::EncodeRoomMessage(platform::rooms::HelloMessage{"v1.0", "Sloth"}));
  sloth.SendFrame(platform::rooms::EncodeRoomMessage(platform::rooms::JoinRoomMessage{"Slow"}));
  ASSERT_TRUE(platform::rooms::test::PollUntil({&ann}, [&] { return ann.Saw("entered Sloth"); }));
  const platform::rooms::RoomBytes picture(60000, 7);
  for (int i = 0; i < 400 && !ann.Saw("dropped Sloth"); ++i) {
    ann.client.SendRpc(1, "SendSyncAvatar", platform::rooms::RpcTarget::Other, {picture});
    if (i % 20 == 0) platform::rooms::test::PollUntil({&ann}, [] { return true; });
  }
  EXPECT_TRUE(platform::rooms::test::PollUntil({&ann}, [&] { return ann.Saw("dropped Sloth"); }));
  EXPECT_TRUE(server.Alive());
  EXPECT_TRUE(ann.client.InRoom());
}

// The relay with generous rates, so that only the limit under test stops a client.
std::vector<std::string> Unlimited(std::vector<std::string> more) {
  std::vector<std::string> args = {"--messages-per-second", "10000000", "--messages-burst", "10000000",
                                   "--bytes-per-second", "1000000000", "--bytes-burst", "1000000000",
                                   "--timeout-ms", "60000", "--threads", "2"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// A frame as TcpClient::Write sends it: masked with a zero key.
std::string ClientFrame(const Bytes& payload) {
  std::string frame = {'\x82', static_cast<char>(0x80 | payload.size())};
  frame.append(4, '\0');
  frame.append(payload.begin(), payload.end());
  return frame;
}

TEST(RoomServerSlowReader, ANeverReadingPingerStaysSmallAndIsDropped) {
  platform::base::SetLogQuiet(true);
  platform::rooms::test::RoomServerProcess server(PLOVANTIX_ROOMS_SERVER, Unlimited({"--max-queued-bytes", "262144"}));
  ASSERT_TRUE(server.Started());
  TcpClient pinger(server.Port(), nullptr, 4096);
  ASSERT_TRUE(pinger.Handshake());
  ASSERT_TRUE(pinger.SendFrame(platform::rooms::EncodeRoomMessage(platform::rooms::HelloMessage{"v1.0", "Pinger"})));
  const long before = platform::rooms::test::RoomServerProcess::StatusKb(server.Pid(), "VmHWM");
  // Pings in batches, never reading a pong, until the relay hangs up.
  std::string batch;
  for (std::uint32_t i = 0; i < 1000; ++i) batch += ClientFrame(platform::rooms::EncodeRoomMessage(platform::rooms::PingMessage{i}));
  bool dropped = false;
  for (int round = 0; round < 2000 && !dropped; ++round) dropped = !pinger.Write(batch);
  EXPECT_TRUE(dropped);
  // Each tiny pong is counted with what it really costs: the relay grew by about the cap, not by many
  // times it.
  const long grownKb = platform::rooms::test::RoomServerProcess::StatusKb(server.Pid(), "VmHWM") - before;
  EXPECT_LT(grownKb, 4096) << "the relay grew by " << grownKb << " kB for a never-reading client";
  EXPECT_TRUE(server.Alive());
}

TEST(RoomServerSlowReader, ARejectedClientIsClosedWithinItsGraceWhetherItReadsOrNot) {
  platform::base::SetLogQuiet(true);
  platform::rooms::test::RoomServerProcess server(PLOVANTIX_ROOMS_SERVER, Unlimited({"--close-grace-ms", "300", "--max-queued-bytes", "100000000"}));
  ASSERT_TRUE(server.Started());
  TcpClient sloth(server.Port(), nullptr, 4096);
  ASSERT_TRUE(sloth.Handshake());
  ASSERT_TRUE(sloth.SendFrame(platform::rooms::EncodeRoomMessage(platform::rooms::HelloMessage{"v1.0", "Sloth"})));
  // Enough pongs that the relay's writes to it are stuck, then a message that gets it rejected; it goes on
  // pinging and never reads.
  std::string batch;
  for (std::uint32_t i = 0; i < 1000; ++i) batch += ClientFrame(platform::rooms::EncodeRoomMessage(platform::rooms::PingMessage{i}));
  for (int round = 0; round < 100; ++round) ASSERT_TRUE(sloth.Write(batch));
  ASSERT_TRUE(sloth.SendFrame({platform::rooms::kRoomProtocolVersion, 0x55}));
  const auto rejected = std::chrono::steady_clock::now();
  bool closed = false;
  while (!closed && std::chrono::steady_clock::now() - rejected < 10s) {
    closed = !sloth.Write(ClientFrame(platform::rooms::EncodeRoomMessage(platform::rooms::PingMessage{0})));
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_TRUE(closed);
  EXPECT_LT(std::chrono::steady_clock::now() - rejected, 3s);
}

// The sequence numbers of the room view's stream updates among `messages`.
std::vector<std::int32_t> StreamedNumbers(const std::vector<Bytes>& messages) {
  std::vector<std::int32_t> numbers;
  for (const Bytes& message : messages) {
    platform::rooms::StreamEventMessage event;
    if (platform::rooms::DecodeRoomMessage(message, event) && !event.values.empty() && std::holds_alternative<std::int32_t>(event.values[0]))
      numbers.push_back(std::get<std::int32_t>(event.values[0]));
  }
  return numbers;
}

// Stream updates are dropped for a client only while it is behind: a burst that reaches the relay at once
// is relayed whole to a client that keeps up, while one that stopped reading is left only the newest of
// those it could not take (it is neither flooded nor closed).
TEST(RoomServerStream, ABurstReachesAReaderThatKeepsUpAndOneThatFellBehindGetsTheNewest) {
  platform::base::SetLogQuiet(true);
  platform::rooms::test::RoomServerProcess server(PLOVANTIX_ROOMS_SERVER, Unlimited({}));
  ASSERT_TRUE(server.Started());
  TcpClient master(server.Port()), reader(server.Port(), nullptr, 4096);
  ASSERT_TRUE(master.Handshake() && reader.Handshake());
  ASSERT_TRUE(master.SendFrame(platform::rooms::EncodeRoomMessage(platform::rooms::HelloMessage{"v1.0", "Master"})));
  ASSERT_TRUE(master.SendFrame(platform::rooms::EncodeRoomMessage(platform::rooms::CreateRoomMessage{"Stream", 2})));
  ASSERT_TRUE(master.Receives(platform::rooms::RoomMessageType::RoomEntered));
  ASSERT_TRUE(reader.SendFrame(platform::rooms::EncodeRoomMessage(platform::rooms::HelloMessage{"v1.0", "Reader"})));
  ASSERT_TRUE(reader.SendFrame(platform::rooms::EncodeRoomMessage(platform::rooms::JoinRoomMessage{"Stream"})));
  ASSERT_TRUE(master.Receives(platform::rooms::RoomMessageType::PlayerJoined));
  reader.ReadMessages(100ms);
  const auto update = [](std::int32_t number, std::size_t padding) {
    return platform::rooms::EncodeRoomMessage(platform::rooms::StreamMessage{1, {number, platform::rooms::RoomBytes(padding, 1)}});
  };

  std::string burst;  // twenty updates of the room view in one write
  for (std::int32_t i = 0; i < 20; ++i) burst += TcpClient::Frame(update(i, 100));
  ASSERT_TRUE(master.Write(burst));
  std::vector<std::int32_t> expected(20);
  std::iota(expected.begin(), expected.end(), 0);
  EXPECT_EQ(StreamedNumbers(reader.ReadMessages(300ms)), expected);

  // The reader stops reading; 16 MB of updates come, far more than the sockets hold or the relay lets
  // a client fall behind (1 MB).
  constexpr std::int32_t kMany = 1000;
  for (std::int32_t i = 100; i < 100 + kMany; ++i) ASSERT_TRUE(master.SendFrame(update(i, 16000)));
  std::this_thread::sleep_for(300ms);
  const std::vector<std::int32_t> late = StreamedNumbers(reader.ReadMessages(300ms));
  ASSERT_FALSE(late.empty());
  EXPECT_LT(late.size(), static_cast<std::size_t>(kMany / 2));
  EXPECT_TRUE(std::is_sorted(late.begin(), late.end()));
  EXPECT_EQ(late.back(), 100 + kMany - 1);  // the newest always arrives
  ASSERT_TRUE(reader.SendFrame(platform::rooms::EncodeRoomMessage(platform::rooms::PingMessage{5})));
  EXPECT_TRUE(reader.Receives(platform::rooms::RoomMessageType::Pong));  // still served
  EXPECT_TRUE(server.Alive());
}

TEST(RoomServerHandshakes, HalfOpenConnectionsFromOneAddressDoNotKeepAnotherOut) {
  platform::base::SetLogQuiet(true);
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);  // this test holds 5,000 sockets
  platform::rooms::test::RoomServerProcess server(PLOVANTIX_ROOMS_SERVER, {"--threads", "2"});
  ASSERT_TRUE(server.Started());
  std::vector<std::unique_ptr<TcpClient>> halfOpen;
  for (int i = 0; i < 5000; ++i) {
    halfOpen.push_back(std::make_unique<TcpClient>(server.Port()));
    ASSERT_TRUE(halfOpen.back()->connected) << i;
  }
  halfOpen.back()->Write("GET / HTTP/1.1\r\n");  // and never the rest
  TcpClient newcomer(server.Port(), "127.0.0.2");
  ASSERT_TRUE(newcomer.connected);
  ASSERT_TRUE(newcomer.Handshake());
  ASSERT_TRUE(newcomer.SendFrame(platform::rooms::EncodeRoomMessage(platform::rooms::HelloMessage{"v1.0", "Newcomer"})));
  EXPECT_TRUE(newcomer.Receives(platform::rooms::RoomMessageType::Welcome));
  EXPECT_TRUE(server.Alive());
}

TEST(RoomServerDescriptors, AtTheDescriptorLimitTheRelayServesWhatItHasAndRecovers) {
  platform::base::SetLogQuiet(true);
  platform::rooms::test::RoomServerProcess server(PLOVANTIX_ROOMS_SERVER,
                           {"--threads", "2", "--max-connections", "5000", "--max-handshakes-per-address", "1000"}, 64);
  ASSERT_TRUE(server.Started());
  TcpClient player(server.Port());
  ASSERT_TRUE(player.Handshake());
  ASSERT_TRUE(player.SendFrame(platform::rooms::EncodeRoomMessage(platform::rooms::HelloMessage{"v1.0", "Player"})));
  ASSERT_TRUE(player.Receives(platform::rooms::RoomMessageType::Welcome));

  // Far more connections than descriptors; they sit there without a word.
  std::vector<std::unique_ptr<TcpClient>> flood;
  for (int i = 0; i < 300; ++i) flood.push_back(std::make_unique<TcpClient>(server.Port()));
  std::this_thread::sleep_for(300ms);
  const double cpuBefore = platform::rooms::test::RoomServerProcess::CpuSeconds(server.Pid());
  std::this_thread::sleep_for(1s);
  EXPECT_LT(platform::rooms::test::RoomServerProcess::CpuSeconds(server.Pid()) - cpuBefore, 0.5) << "the relay spins at the limit";
  // The connection it has is still served.
  ASSERT_TRUE(player.SendFrame(platform::rooms::EncodeRoomMessage(platform::rooms::PingMessage{7})));
  EXPECT_TRUE(player.Receives(platform::rooms::RoomMessageType::Pong));

  flood.clear();
  TcpClient newcomer(server.Port());
  ASSERT_TRUE(newcomer.Handshake());
  ASSERT_TRUE(newcomer.SendFrame(platform::rooms::EncodeRoomMessage(platform::rooms::HelloMessage{"v1.0", "Newcomer"})));
  EXPECT_TRUE(newcomer.Receives(platform::rooms::RoomMessageType::Welcome));
}

}  // namespace
}  // namespace server::rooms::test
