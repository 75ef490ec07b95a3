// The serialised stream reads and writes the wire in place: what a writing stream puts into a message
// is the relay's stream message, and a reading stream gives back the values of a stream event.
#include "platform/rooms/RoomProtocol.h"
#include "platform/rooms/RoomStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::rooms::test {
namespace {

// One value of each kind the tests send. The bytes value stays last, because the first test takes
// it from `back()` and sends it through `SendNextBytes` instead of `SendNext`.
const std::vector<RoomValue> kValues = {true, std::int32_t{-7}, 2.5f, std::string("frame"), RoomBytes{1, 2, 3, 250}};

TEST(RoomStreamTest, WrittenValuesMakeTheStreamMessageTheRelayReads) {
  WireWriter message(static_cast<std::uint8_t>(RoomMessageType::Stream));
  message.U32(2001);
  const std::size_t countAt = message.Size();
  // The count comes before the values but is known only after them, so a zero holds its place.
  // `countAt` is taken before this byte is written and `PatchU8` overwrites it below.
  message.U8(0);
  RoomStream stream = RoomStream::ForWriting(message);
  for (std::size_t i = 0; i + 1 < kValues.size(); ++i) stream.SendNext(kValues[i]);
  const RoomBytes& frame = std::get<RoomBytes>(kValues.back());
  stream.SendNextBytes(frame);
  ASSERT_EQ(stream.Count(), kValues.size());
  message.PatchU8(countAt, static_cast<std::uint8_t>(stream.Count()));

  StreamMessage decoded;
  ASSERT_TRUE(DecodeRoomMessage(message.View(), decoded));
  EXPECT_EQ(decoded.view, 2001u);
  EXPECT_EQ(decoded.values, kValues);
  // Decoding could accept more than one encoding, so the bytes are also compared with those of the
  // one-call encoder.
  EXPECT_EQ(std::vector<std::uint8_t>(message.View().begin(), message.View().end()),
            EncodeRoomMessage(StreamMessage{2001, kValues}));
}

TEST(RoomStreamTest, AStreamTakesNoMoreThanAMessageCarries) {
  WireWriter message(static_cast<std::uint8_t>(RoomMessageType::Stream));
  RoomStream stream = RoomStream::ForWriting(message);
  // The five sends past the limit are dropped: the count stops at the limit.
  for (std::size_t i = 0; i < kMaxValuesPerMessage + 5; ++i) stream.SendNext(std::int32_t{1});
  EXPECT_EQ(stream.Count(), kMaxValuesPerMessage);
  RoomValue value;
  EXPECT_FALSE(stream.ReceiveNext(value)) << "a writing stream has nothing to read";
}

TEST(RoomStreamTest, ReadsTheValuesOfAStreamEventInOrderAndLeavesAValueOfAnotherTypeUnread) {
  const std::vector<std::uint8_t> bytes = EncodeRoomMessage(StreamEventMessage{2, 2001, {std::string("name"), RoomBytes(3000, 7)}});
  WireReader reader(bytes);
  // Steps over the event's two leading numbers, 2 and 2001, so that the reader stands on the count
  // byte and then on the first value.
  reader.U32();
  reader.U32();
  const std::uint8_t count = reader.U8();
  RoomStream stream = RoomStream::ForReading(reader, count);
  EXPECT_FALSE(stream.IsWriting());
  RoomBytes frame;
  // Room for 4096 bytes is reserved before the address is noted. The 3000 bytes read later fit in
  // it, so a changed address would mean the buffer was replaced.
  frame.reserve(4096);
  const auto* memory = frame.data();
  EXPECT_FALSE(stream.ReceiveNextBytes(frame)) << "the next value is a string";
  // The refused read consumed nothing: both values are still counted and the string can still be
  // read.
  EXPECT_EQ(stream.Count(), 2u);
  RoomValue name;
  ASSERT_TRUE(stream.ReceiveNext(name));
  EXPECT_EQ(name, RoomValue(std::string("name")));
  ASSERT_TRUE(stream.ReceiveNextBytes(frame));
  EXPECT_EQ(frame, RoomBytes(3000, 7));
  EXPECT_EQ(frame.data(), memory) << "copied into the caller's buffer";
  EXPECT_EQ(stream.Count(), 0u);
  EXPECT_FALSE(stream.ReceiveNextBytes(frame));
}

TEST(RoomStreamTest, SkippingChecksAValueAsReadingItWould) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> value;  // after the header
    bool ok;
  };
  // A tag byte, then the value, low byte first: {4, 2, 0, 'h', 'i'} is a string of length 2, and
  // 0, 0, 0xC0, 0x7F is the float 0x7FC00000, a NaN.
  const std::vector<Case> cases = {
      {"bool", {1, 1}, true},
      {"bool of 2", {1, 2}, false},
      {"int", {2, 1, 0, 0, 0}, true},
      {"float NaN", {3, 0, 0, 0xC0, 0x7F}, false},
      {"string", {4, 2, 0, 'h', 'i'}, true},
      {"string cut short", {4, 5, 0, 'h'}, false},
      {"bytes cut short", {5, 9, 0, 0, 0, 1}, false},
      {"unknown tag", {9}, false},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = {kRoomProtocolVersion, 0};
    bytes.insert(bytes.end(), c.value.begin(), c.value.end());
    // Two readers over the same bytes, so that skipping does not move the one that reads.
    WireReader skip(bytes), read(bytes);
    EXPECT_EQ(skip.SkipValue() && skip.AtEnd(), c.ok) << c.name;
    read.Value();
    // "bool of 2" uses up its bytes and must still not count as at the end, so a refused value has
    // to leave the reader failed.
    EXPECT_EQ(read.AtEnd(), c.ok) << c.name << ": Value() agrees";
  }
}

}  // namespace
}  // namespace platform::rooms::test
