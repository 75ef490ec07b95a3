// The relay's WebSocket server side without sockets: upgrade requests, client frame headers, and the
// queue that gathers outgoing frames.
#include "server/rooms/SendQueue.h"
#include "server/rooms/WsServerFraming.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace server::rooms::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Each line in extraHeaders must bring its own CRLF, because the final one added here is the blank
// line that ends the request head.
std::string Request(const std::string& extraHeaders) {
  return "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n" + extraHeaders + "\r\n";
}

TEST(WsServerFraming, HandshakesAreAcceptedOnlyWhenWhole) {
  const std::string good = Request("Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n");
  // The two extra bytes are the start of a masked, empty binary frame, as from a client that sends
  // before it has seen the reply.
  const rooms::Handshake accepted = rooms::ReadHandshake(good + "\x82\x80", "relay");
  EXPECT_EQ(accepted.kind, rooms::Handshake::Kind::Accepted);
  EXPECT_EQ(accepted.consumed, good.size());  // a frame sent right behind it stays for the frame reader
  // RFC 6455 derives this value from the client's key by SHA-1 and Base64, so a slip in either
  // step shows up here.
  EXPECT_NE(accepted.response.find("Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n"), std::string::npos);
  EXPECT_EQ(accepted.response.rfind("HTTP/1.1 101 ", 0), 0u);

  // Incomplete means that more bytes may still help, Refused that none will. The 9000 header bytes
  // without a blank line must be Refused, or the server would go on buffering a head that never
  // ends.
  const struct {
    const char* label;
    std::string request;
    rooms::Handshake::Kind kind;
  } cases[] = {
      {"half a request", good.substr(0, 40), rooms::Handshake::Kind::Incomplete},
      {"no key", Request("Sec-WebSocket-Version: 13\r\n"), rooms::Handshake::Kind::Refused},
      {"short key", Request("Sec-WebSocket-Key: abc\r\nSec-WebSocket-Version: 13\r\n"), rooms::Handshake::Kind::Refused},
      {"old version", Request("Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 8\r\n"),
       rooms::Handshake::Kind::Refused},
      {"not an upgrade", "GET / HTTP/1.1\r\nHost: x\r\n\r\n", rooms::Handshake::Kind::Refused},
      {"not http", "\x16\x03\x01 hello\r\n\r\n", rooms::Handshake::Kind::Refused},
      {"endless headers", "GET / HTTP/1.1\r\n" + std::string(9000, 'a'), rooms::Handshake::Kind::Refused},
  };
  for (const auto& c : cases) EXPECT_EQ(rooms::ReadHandshake(c.request, "relay").kind, c.kind) << c.label;
}

TEST(WsServerFraming, ClientFrameHeaders) {
  // In the second byte the top bit says the frame is masked and the low seven bits give the
  // length. 0x85 is masked with length 5; 0xFE holds 126, so two big-endian bytes follow and 0x01
  // 0x00 makes 256; 0xFF holds 127, so eight bytes follow. In the first byte 0x80 marks the last
  // fragment, which is why 0x09 is a fragmented ping, and 0xC2 also sets a reserved bit. Control
  // frames carry at most 125 bytes, so a ping of 0x7E, 126, is an error.
  const struct {
    const char* label;
    Bytes bytes;
    rooms::FrameRead read;
    std::uint64_t length;
  } cases[] = {
      {"small binary", {0x82, 0x85, 1, 2, 3, 4}, rooms::FrameRead::Ready, 5},
      {"16-bit length", {0x82, 0xFE, 0x01, 0x00, 1, 2, 3, 4}, rooms::FrameRead::Ready, 256},
      {"64-bit length", {0x82, 0xFF, 0, 0, 0, 0, 0, 1, 0, 0, 1, 2, 3, 4}, rooms::FrameRead::Ready, 65536},
      {"first fragment", {0x02, 0x81, 1, 2, 3, 4}, rooms::FrameRead::Ready, 1},
      {"ping", {0x89, 0x80, 1, 2, 3, 4}, rooms::FrameRead::Ready, 0},
      {"one byte", {0x82}, rooms::FrameRead::Incomplete, 0},
      {"mask missing", {0x82, 0x85, 1, 2}, rooms::FrameRead::Incomplete, 0},
      {"16-bit length cut", {0x82, 0xFE, 0x01}, rooms::FrameRead::Incomplete, 0},
      {"unmasked", {0x82, 0x05}, rooms::FrameRead::ProtocolError, 0},
      {"extension bit", {0xC2, 0x80, 1, 2, 3, 4}, rooms::FrameRead::ProtocolError, 0},
      {"reserved opcode", {0x83, 0x80, 1, 2, 3, 4}, rooms::FrameRead::ProtocolError, 0},
      {"fragmented ping", {0x09, 0x80, 1, 2, 3, 4}, rooms::FrameRead::ProtocolError, 0},
      {"long ping", {0x89, 0xFE, 0x00, 0x7E, 1, 2, 3, 4}, rooms::FrameRead::ProtocolError, 0},
      {"top length bit", {0x82, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4}, rooms::FrameRead::ProtocolError, 0},
  };
  for (const auto& c : cases) {
    rooms::FrameHeader header;
    EXPECT_EQ(rooms::ReadFrameHeader(c.bytes, header), c.read) << c.label;
    // The 0 in the rows that are not Ready is only a filler, so the length is compared for
    // complete headers alone.
    if (c.read == rooms::FrameRead::Ready) {
      EXPECT_EQ(header.length, c.length) << c.label;
    }
  }

  // Nine bytes go twice round the four-byte mask and one step further, so the last one must use
  // mask[0] again.
  Bytes payload = {'h' ^ 1, 'e' ^ 2, 'l' ^ 3, 'l' ^ 4, 'o' ^ 1, '!' ^ 2, '?' ^ 3, '.' ^ 4, 'x' ^ 1};
  const std::uint8_t mask[4] = {1, 2, 3, 4};
  rooms::Unmask(payload.data(), payload.size(), mask);
  EXPECT_EQ(std::string(payload.begin(), payload.end()), "hello!?.x");

  // The sizes sit on both sides of each change of form: up to 125 fits the second byte, 126 to
  // 65535 takes two more bytes, and 65536 takes eight more, which fills the ten-byte buffer. No
  // mask is written, since server frames go out unmasked.
  for (const std::size_t size : {0u, 125u, 126u, 65535u, 65536u}) {
    std::uint8_t header[10];
    const std::size_t used = rooms::WriteFrameHeader(header, rooms::kBinary, size);
    EXPECT_EQ(used, size < 126 ? 2u : size <= 65535 ? 4u : 10u) << size;
    EXPECT_EQ(header[0], 0x82);
  }
}

// Joins the gathered parts into one string without consuming anything, so it can be called between
// steps. The array has 16 entries, so a test must keep its queue short enough to fit.
std::string Pending(const SendQueue& queue) {
  iovec parts[16];
  const int used = queue.Gather(parts, 16);
  std::string bytes;
  for (int i = 0; i < used; ++i) bytes.append(static_cast<const char*>(parts[i].iov_base), parts[i].iov_len);
  return bytes;
}

// The span borrows the characters, and strlen leaves the terminating null out of the payload.
std::span<const std::uint8_t> Text(const char* text) {
  return {reinterpret_cast<const std::uint8_t*>(text), std::strlen(text)};
}

TEST(SendQueue, GathersFramesReplacesStaleStreamUpdatesAndCountsWhatItHolds) {
  BufferPool pool;
  SendQueue queue;
  queue.Push(pool, Text("<"), Text("call"));
  queue.Push(pool, Text("<"), Text("pos1"), 1001);
  queue.Push(pool, Text("<"), Text("other"), 2001);
  queue.Push(pool, Text("<"), Text("pos2"), 1001);  // the unsent older update of view 1001 gives way
  // The replacement joins at the tail instead of taking the slot of pos1, so other now comes
  // before pos2.
  EXPECT_EQ(Pending(queue), "<call<other<pos2");
  EXPECT_GE(queue.ChargedBytes(), 3 * BufferPool::kClasses[0]);  // the buffers held, not just the payload

  // "<call" is five bytes: three go out here and two below, after which "<other" is the front
  // frame.
  queue.Consumed(pool, 3);  // half of the first frame went out
  EXPECT_EQ(Pending(queue), "ll<other<pos2");
  queue.Consumed(pool, 2);
  // Nothing of pos2 has been sent yet, so it can still be dropped in favour of pos3.
  queue.Push(pool, Text("<"), Text("pos3"), 1001);
  queue.Consumed(pool, 3);  // partly into "<other"
  // Three bytes of "<other" are already out. Dropping the rest would leave the client in the
  // middle of a frame, so "her" stays and other2 waits behind pos3.
  queue.Push(pool, Text("<"), Text("other2"), 2001);  // the half-written front stays whole
  EXPECT_EQ(Pending(queue), "her<pos3<other2");
  queue.Consumed(pool, std::string("her<pos3<other2").size());
  EXPECT_TRUE(queue.Empty());
  EXPECT_EQ(queue.ChargedBytes(), 0u);

  // Updates queued while the client keeps up (both go out at the end of the turn) are all kept.
  queue.Push(pool, Text("<"), Text("pos4"), 1001, false);
  // The false argument keeps the older update of the same stream; leaving it out, as in the next
  // push, lets the new one replace it.
  queue.Push(pool, Text("<"), Text("pos5"), 1001, false);
  EXPECT_EQ(Pending(queue), "<pos4<pos5");
  queue.Push(pool, Text("<"), Text("pos6"), 1001);  // it fell behind: the newest replaces all that wait
  EXPECT_EQ(Pending(queue), "<pos6");
  queue.Clear(pool);

  // A payload far larger than the short texts above must be charged in full as well.
  const Bytes picture(20000, 7);
  queue.Push(pool, Text("<"), picture);
  EXPECT_GE(queue.ChargedBytes(), picture.size());
  // Clear drops a frame that was never sent, and the charge must return to zero just as it does
  // after Consumed.
  queue.Clear(pool);
  EXPECT_EQ(queue.ChargedBytes(), 0u);
}

}  // namespace
}  // namespace server::rooms::test
