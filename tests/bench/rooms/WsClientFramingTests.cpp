// The load generator's client side of WebSocket, read back by the relay's own server side: what the
// generator writes must be exactly what the relay accepts, and what the relay writes what it reads.
#include "WsClientFraming.h"

#include "server/rooms/WsServerFraming.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <string>
#include <vector>

namespace bench::rooms::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::uint8_t kMask[4] = {0x37, 0xFA, 0x21, 0x3D};

Bytes Payload(std::size_t size) {
  Bytes bytes(size);
  std::iota(bytes.begin(), bytes.end(), std::uint8_t{3});
  return bytes;
}

TEST(WsClientFraming, TheRelayReadsTheGeneratorsHandshakeAndTheGeneratorItsAnswer) {
  const std::string key = UpgradeKey(42);
  EXPECT_EQ(key.size(), 24u);
  EXPECT_NE(key, UpgradeKey(43));
  const std::string request = UpgradeRequest("127.0.0.1", key);
  const server::rooms::Handshake handshake = server::rooms::ReadHandshake(request, "relay");
  ASSERT_EQ(handshake.kind, server::rooms::Handshake::Kind::Accepted);
  EXPECT_EQ(handshake.consumed, request.size());

  const UpgradeReply reply = ReadUpgradeReply(handshake.response + "\x82\x00", key);
  EXPECT_EQ(reply.kind, UpgradeReply::Kind::Accepted);
  EXPECT_EQ(reply.consumed, handshake.response.size());  // the frame behind it stays for the frame reader

  std::string wrongKey = handshake.response;
  wrongKey[wrongKey.find("Accept: ") + 8] ^= 1;
  const struct {
    const char* label;
    std::string reply;
    UpgradeReply::Kind kind;
  } cases[] = {
      {"half an answer", handshake.response.substr(0, 30), UpgradeReply::Kind::Incomplete},
      {"accept value of another key", wrongKey, UpgradeReply::Kind::Refused},
      {"refused", "HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Length: 0\r\n\r\n", UpgradeReply::Kind::Refused},
      {"server full", "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n\r\n", UpgradeReply::Kind::Refused},
      {"endless headers", "HTTP/1.1 101 Switching\r\n" + std::string(9000, 'a'), UpgradeReply::Kind::Refused},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadUpgradeReply(c.reply, key).kind, c.kind) << c.label;
}

TEST(WsClientFraming, FramesCrossBothWaysAtEveryLengthForm) {
  for (const std::size_t size : {0u, 1u, 125u, 126u, 65535u, 65536u, 70000u}) {
    const Bytes payload = Payload(size);
    // Generator to relay: masked, and unmasked there to the same bytes.
    Bytes frame(kMaxClientFrameHeaderBytes + size);
    const std::size_t headerBytes = WriteClientFrameHeader(frame.data(), kWsBinary, size, kMask);
    std::memcpy(frame.data() + headerBytes, payload.data(), size);
    MaskBytes(frame.data() + headerBytes, size, kMask);
    frame.resize(headerBytes + size);
    server::rooms::FrameHeader header;
    ASSERT_EQ(server::rooms::ReadFrameHeader(frame, header), server::rooms::FrameRead::Ready) << size;
    EXPECT_TRUE(header.fin);
    EXPECT_EQ(header.opcode, server::rooms::kBinary);
    EXPECT_EQ(header.length, size);
    EXPECT_EQ(header.headerBytes, headerBytes);
    server::rooms::Unmask(frame.data() + headerBytes, size, header.mask);
    EXPECT_TRUE(std::equal(payload.begin(), payload.end(), frame.begin() + static_cast<std::ptrdiff_t>(headerBytes))) << size;

    // Relay to generator: every cut of the header is incomplete, the whole of it ready.
    std::uint8_t relayHeader[10];
    const std::size_t relayHeaderBytes = server::rooms::WriteFrameHeader(relayHeader, server::rooms::kBinary, size);
    ServerFrame read;
    for (std::size_t cut = 0; cut < relayHeaderBytes; ++cut)
      EXPECT_EQ(ReadServerFrameHeader({relayHeader, cut}, read), ServerFrameRead::Incomplete) << size << " cut " << cut;
    ASSERT_EQ(ReadServerFrameHeader({relayHeader, relayHeaderBytes}, read), ServerFrameRead::Ready) << size;
    EXPECT_TRUE(read.fin);
    EXPECT_EQ(read.opcode, kWsBinary);
    EXPECT_EQ(read.length, size);
    EXPECT_EQ(read.headerBytes, relayHeaderBytes);
  }
}

// The generator patches each message's send time into a frame masked once: masking those bytes on their
// own, at their offset, must give the frame masked whole.
TEST(WsClientFraming, PatchingMaskedBytesAtAnOffsetMatchesMaskingTheWhole) {
  const Bytes payload = Payload(40);
  for (const std::size_t offset : {0u, 1u, 2u, 3u, 5u, 16u, 29u}) {
    Bytes whole = payload;
    MaskBytes(whole.data(), whole.size(), kMask);
    Bytes patched = payload;
    MaskBytes(patched.data(), patched.size(), kMask);
    std::memcpy(patched.data() + offset, payload.data() + offset, 11);  // the plain bytes put back ...
    MaskBytes(patched.data() + offset, 11, kMask, offset);             // ... and masked where they stand
    EXPECT_EQ(patched, whole) << offset;
  }
}

TEST(WsClientFraming, RelayFramesOutsideTheProtocolAreRefused) {
  const struct {
    const char* label;
    Bytes bytes;
  } cases[] = {
      {"masked", {0x82, 0x81, 1, 2, 3, 4, 5}},
      {"extension bit", {0xC2, 0x01, 0}},
      {"unknown opcode", {0x83, 0x00}},
      {"long ping", {0x89, 126, 0, 200}},
      {"fragmented close", {0x08, 0x02, 3, 232}},
      {"length with the top bit", {0x82, 127, 0x80, 0, 0, 0, 0, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    ServerFrame frame;
    EXPECT_EQ(ReadServerFrameHeader(c.bytes, frame), ServerFrameRead::ProtocolError) << c.label;
  }
}

}  // namespace
}  // namespace bench::rooms::test
