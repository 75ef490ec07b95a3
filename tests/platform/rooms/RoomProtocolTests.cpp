// The wire format: every message survives a round trip, and no damaged message decodes.
#include "platform/rooms/RoomProtocol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace platform::rooms::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Every message kind with fields set away from their defaults, and a check that a decoded copy matches.
std::vector<std::pair<Bytes, std::function<bool(const Bytes&)>>> Samples() {
  std::vector<std::pair<Bytes, std::function<bool(const Bytes&)>>> samples;
  // Encodes at once, and keeps the message and its comparison by value in the check, because both
  // parameters are gone when the test runs it. The check takes its bytes as an argument, so a test
  // can hand it a damaged copy of the message.
  const auto add = [&](auto message, auto same) {
    samples.emplace_back(EncodeRoomMessage(message), [message, same](const Bytes& bytes) {
      // decltype gives the message's own type without the const of the captured copy, so the
      // decoder can fill it, and it also selects the right DecodeRoomMessage overload.
      decltype(message) decoded;
      return DecodeRoomMessage(bytes, decoded) && same(message, decoded);
    });
  };
  // One value of each kind a call or stream can carry. The text has a two-byte UTF-8 character and
  // the bytes include 0 and 255, which would suffer if they were handled as a C string or as
  // signed characters. 2.5 is exact in a float, so == works after the trip.
  const std::vector<RoomValue> values = {true, std::int32_t{-7}, 2.5f, std::string("caf\xc3\xa9"), RoomBytes{0, 255, 3}};
  add(HelloMessage{"v1.0", "Ann"}, [](auto& a, auto& b) { return a.gameVersion == b.gameVersion && a.playerName == b.playerName; });
  add(PingMessage{0xDEADBEEF}, [](auto& a, auto& b) { return a.token == b.token; });
  add(CreateRoomMessage{"Race", 2}, [](auto& a, auto& b) { return a.name == b.name && a.maxPlayers == b.maxPlayers; });
  add(JoinRoomMessage{"Race"}, [](auto& a, auto& b) { return a.name == b.name; });
  add(SetRoomOpenMessage{false}, [](auto& a, auto& b) { return a.open == b.open; });
  add(CreateObjectMessage{1001, "PreSyncServer", {1, -2, 3}, {0, 0.5f, 0, 0.5f}}, [](auto& a, auto& b) {
    return a.view == b.view && a.templateName == b.templateName && a.position.y == b.position.y && a.rotation.w == b.rotation.w;
  });
  add(DestroyObjectMessage{2001}, [](auto& a, auto& b) { return a.view == b.view; });
  add(RpcMessage{1, "SendJoinRoom", RpcTarget::Master, values},
      [](auto& a, auto& b) { return a.view == b.view && a.method == b.method && a.target == b.target && a.args == b.args; });
  // 3000 is 0x0BB8, a length that needs more than one byte, so a mistake in the byte order of
  // lengths shows here.
  add(StreamMessage{1001, {RoomBytes(3000, 9)}}, [](auto& a, auto& b) { return a.view == b.view && a.values == b.values; });
  add(WelcomeMessage{7, 100, 600, 10, 65536}, [](auto& a, auto& b) {
    return a.playerId == b.playerId && a.heartbeatMs == b.heartbeatMs && a.timeoutMs == b.timeoutMs &&
           a.sendRateHz == b.sendRateHz && a.maxMessageBytes == b.maxMessageBytes;
  });
  add(RoomListMessage{{{"A", 1, 2}, {"B", 2, 2}}}, [](auto& a, auto& b) { return a.rooms == b.rooms; });
  add(RoomEnteredMessage{true, "Race", 2, false, 2, 1, {{1, "Ann"}, {2, "Bob"}}}, [](auto& a, auto& b) {
    return a.created == b.created && a.name == b.name && a.open == b.open && a.yourActor == b.yourActor &&
           a.masterActor == b.masterActor && a.players == b.players;
  });
  add(RequestFailedMessage{RoomRequest::JoinRandom, RoomErrorCode::NoOpenRoom, "none"},
      [](auto& a, auto& b) { return a.request == b.request && a.code == b.code && a.text == b.text; });
  add(PlayerJoinedMessage{{2, "Bob"}}, [](auto& a, auto& b) { return a.player == b.player; });
  add(PlayerLeftMessage{2, true, 1}, [](auto& a, auto& b) {
    return a.actor == b.actor && a.dropped == b.dropped && a.masterActor == b.masterActor;
  });
  add(RpcEventMessage{2, 1, "AskJoinRoom", values},
      [](auto& a, auto& b) { return a.sender == b.sender && a.method == b.method && a.args == b.args; });
  add(StreamEventMessage{1, 1001, values}, [](auto& a, auto& b) { return a.sender == b.sender && a.values == b.values; });
  add(ErrorMessage{RoomErrorCode::RateLimited, "slow down"}, [](auto& a, auto& b) { return a.code == b.code && a.text == b.text; });
  return samples;
}

TEST(RoomProtocol, EveryMessageSurvivesARoundTrip) {
  // Byte 1 of an encoded message is its type, which names the failing kind in the output; byte 0
  // is the protocol version.
  for (const auto& [bytes, check] : Samples()) EXPECT_TRUE(check(bytes)) << "type " << int(bytes[1]);
}

TEST(RoomProtocol, NoCutShortOrLengthenedMessageDecodes) {
  for (const auto& [bytes, check] : Samples()) {
    // Starts at 0, the empty message, and stops one byte short of the whole, so each possible cut
    // is tried.
    for (std::size_t length = 0; length < bytes.size(); ++length)
      EXPECT_FALSE(check(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length))))
          << "type " << int(bytes[1]) << " cut to " << length;
    Bytes longer = bytes;
    // One spare byte must be refused as well: a decoder has to end exactly where the message ends.
    longer.push_back(0);
    EXPECT_FALSE(check(longer)) << "type " << int(bytes[1]);
    Bytes otherVersion = bytes;
    // The rest of the message stays intact, so the version byte alone is the reason to refuse it.
    otherVersion[0] = kRoomProtocolVersion + 1;
    EXPECT_FALSE(check(otherVersion));
  }
}

TEST(RoomProtocol, BadValuesAreRefused) {
  StreamMessage stream;
  // Decodes into the shared `stream`, so the values of the last successful call can be inspected
  // afterwards.
  const auto decodes = [&](Bytes bytes) { return DecodeRoomMessage(bytes, stream); };
  Bytes nan = EncodeRoomMessage(StreamMessage{1001, {1.0f}});
  const float notANumber = std::nanf("");
  // The float is the last value, so its four bytes end the message. Overwriting them in place
  // keeps the layout valid and makes the NaN the single thing wrong.
  std::memcpy(&nan[nan.size() - 4], &notANumber, 4);
  EXPECT_FALSE(decodes(nan));
  Bytes badBool = EncodeRoomMessage(StreamMessage{1001, {true}});
  // A bool travels as one byte, the last one here, and 2 is neither false nor true.
  badBool.back() = 2;
  EXPECT_FALSE(decodes(badBool));
  Bytes hugeLength = EncodeRoomMessage(StreamMessage{1001, {RoomBytes{1}}});
  // The message ends with a four-byte length, low byte first, and one byte of data. 01 00 00 00
  // becomes 01 00 00 FF, which promises 4278190081 bytes; the decoder must compare that with what
  // is left.
  hugeLength[hugeLength.size() - 2] = 0xFF;  // the top byte of the length: 4 GB promised, 1 byte there
  EXPECT_FALSE(decodes(hugeLength));

  std::vector<RoomValue> tooMany(kMaxValuesPerMessage + 5, std::int32_t{1});
  // The encoder drops the five values over the limit and still produces a message that decodes.
  ASSERT_TRUE(decodes(EncodeRoomMessage(StreamMessage{1001, tooMany})));
  EXPECT_EQ(stream.values.size(), kMaxValuesPerMessage);  // the writer never sends more than a reader takes
  // The version is right, but 0x40 is no known message type, so peeking gives nothing.
  EXPECT_FALSE(PeekRoomMessageType(Bytes{kRoomProtocolVersion, 0x40}));
}

}  // namespace
}  // namespace platform::rooms::test
