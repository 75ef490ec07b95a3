/*
 * Handles the client side of the WebSocket protocol on plain byte buffers: the HTTP upgrade, then
 * the headers and masking of frames. No function touches a socket or keeps state between calls, so
 * buffers and reading positions belong to the caller. The key from UpgradeKey has to go into both
 * UpgradeRequest and ReadUpgradeReply, because the reply is checked against it. For sending, the
 * mask written by WriteClientFrameHeader must be the one given to MaskBytes for the payload.
 */
#include "WsClientFraming.h"

#include <utility>  // Boost 1.74's Asio needs std::exchange declared under C++20

#include <boost/beast/core/detail/base64.hpp>
#include <boost/beast/websocket/detail/hybi13.hpp>

#include <cctype>
#include <cstring>
#include <random>

namespace bench::rooms {

namespace {
// The value of header `name` (matched without regard to case) in the header lines of `head`.
std::string_view HeaderValue(std::string_view head, std::string_view name) {
  // Starting at the first line break skips the status line. The last header has no line break
  // after it, since the caller cuts the head there; `end` is then npos, the line runs to the end
  // of the head, and the loop stops.
  std::size_t at = head.find("\r\n");
  while (at != std::string_view::npos && at + 2 < head.size()) {
    const std::size_t start = at + 2, end = head.find("\r\n", start);
    const std::string_view line = head.substr(start, end == std::string_view::npos ? head.size() - start : end - start);
    const std::size_t colon = line.find(':');
    // Also covers a line without a colon: npos equals no name's length.
    if (colon == name.size()) {
      bool same = true;
      for (std::size_t i = 0; i < colon && same; ++i)
        same = std::tolower(static_cast<unsigned char>(line[i])) == std::tolower(static_cast<unsigned char>(name[i]));
      if (same) {
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
        return value;
      }
    }
    at = end;
  }
  return {};
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}
}  // namespace

// The same seed gives the same key. Two 8-byte words make 16 bytes, which base64 turns into 24
// characters.
std::string UpgradeKey(std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::uint8_t bytes[16];
  for (std::size_t i = 0; i < sizeof bytes; i += 8) {
    const std::uint64_t word = random();
    std::memcpy(bytes + i, &word, 8);
  }
  std::string key(boost::beast::detail::base64::encoded_size(sizeof bytes), '\0');
  key.resize(boost::beast::detail::base64::encode(key.data(), bytes, sizeof bytes));
  return key;
}

std::string UpgradeRequest(std::string_view host, std::string_view key) {
  std::string request = "GET / HTTP/1.1\r\nHost: ";
  request += host;
  request += "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: ";
  request += key;
  request += "\r\nSec-WebSocket-Version: 13\r\n\r\n";
  return request;
}

UpgradeReply ReadUpgradeReply(std::string_view data, std::string_view key) {
  UpgradeReply reply;
  const std::size_t end = data.find("\r\n\r\n");
  // Without the blank line the reply stays as initialised, unless more than 8192 bytes have come,
  // which bounds how long a caller waits for a header that never ends.
  if (end == std::string_view::npos) {
    if (data.size() > 8192) reply.kind = UpgradeReply::Kind::Refused;
    return reply;
  }
  // Counts the four bytes of the blank line too; anything after them already belongs to WebSocket
  // frames.
  reply.consumed = end + 4;
  const std::string_view head = data.substr(0, end);
  boost::beast::websocket::detail::sec_ws_accept_type accept;
  boost::beast::websocket::detail::make_sec_ws_accept(accept, boost::beast::string_view(key.data(), key.size()));
  const bool switching = head.starts_with("HTTP/1.1 101 ");
  const bool upgraded = SameIgnoringCase(HeaderValue(head, "Upgrade"), "websocket");
  // Compared exactly, because base64 distinguishes case, unlike the Upgrade token above.
  const bool accepted = HeaderValue(head, "Sec-WebSocket-Accept") == std::string_view(accept.data(), accept.size());
  reply.kind = switching && upgraded && accepted ? UpgradeReply::Kind::Accepted : UpgradeReply::Kind::Refused;
  return reply;
}

// `out` needs room for up to 14 bytes; the return value is the header's length. The final-frame
// bit is always set, so a message is one frame. A payload of 20000 bytes (0x4E20) gives a second
// byte of 0xFE, then 0x4E, 0x20 and the mask: 8 bytes.
std::size_t WriteClientFrameHeader(std::uint8_t* out, std::uint8_t opcode, std::size_t payloadBytes,
                                   const std::uint8_t mask[4]) {
  out[0] = static_cast<std::uint8_t>(0x80 | opcode);
  std::size_t at = 2;
  if (payloadBytes < 126) {
    out[1] = static_cast<std::uint8_t>(0x80 | payloadBytes);
  } else if (payloadBytes <= 0xFFFF) {
    out[1] = 0x80 | 126;
    out[2] = static_cast<std::uint8_t>(payloadBytes >> 8);
    out[3] = static_cast<std::uint8_t>(payloadBytes);
    at = 4;
  } else {
    out[1] = 0x80 | 127;
    for (int i = 0; i < 8; ++i)
      out[2 + i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(payloadBytes) >> (56 - 8 * i));
    at = 10;
  }
  std::memcpy(out + at, mask, 4);
  return at + 4;
}

// `offset` is the position of data[0] within the payload, so part of a message can be masked
// alone: offset 6 starts with mask[2]. Masking is an XOR, so a second call with the same arguments
// undoes it.
void MaskBytes(std::uint8_t* data, std::size_t size, const std::uint8_t mask[4], std::size_t offset) {
  std::uint8_t turned[4];
  for (std::size_t i = 0; i < 4; ++i) turned[i] = mask[(offset + i) & 3];
  std::uint32_t word;
  std::memcpy(&word, turned, 4);
  // Mask and data are both loaded with memcpy, so byte order cancels out and `data` needs no
  // alignment.
  const std::uint64_t wide = (std::uint64_t{word} << 32) | word;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t chunk;
    std::memcpy(&chunk, data + i, 8);
    chunk ^= wide;
    std::memcpy(data + i, &chunk, 8);
  }
  // `i` is a multiple of 8 here, so the mask continues in step.
  for (; i < size; ++i) data[i] ^= turned[i & 3];
}

// `frame` is filled completely only on Ready, and the payload itself may still be on its way.
// After Incomplete, call again with the same bytes and more behind them.
ServerFrameRead ReadServerFrameHeader(std::span<const std::uint8_t> data, ServerFrame& frame) {
  if (data.size() < 2) return ServerFrameRead::Incomplete;
  const std::uint8_t first = data[0], second = data[1];
  frame.fin = (first & 0x80) != 0;
  frame.opcode = first & 0x0F;
  if ((first & 0x70) != 0 || (second & 0x80) != 0) return ServerFrameRead::ProtocolError;  // extension bits, masked
  if (frame.opcode > kWsBinary && frame.opcode != kWsClose && frame.opcode != kWsPing && frame.opcode != kWsPong)
    return ServerFrameRead::ProtocolError;
  std::uint64_t length = second & 0x7F;
  std::size_t at = 2;
  if (length == 126) {
    if (data.size() < 4) return ServerFrameRead::Incomplete;
    length = (std::uint64_t{data[2]} << 8) | data[3];
    at = 4;
  } else if (length == 127) {
    if (data.size() < 10) return ServerFrameRead::Incomplete;
    length = 0;
    for (std::size_t i = 2; i < 10; ++i) length = (length << 8) | data[i];
    if (length >> 63) return ServerFrameRead::ProtocolError;
    at = 10;
  }
  // Control frames may not be fragmented or carry more than 125 bytes.
  if (frame.opcode >= kWsClose && (!frame.fin || length > 125)) return ServerFrameRead::ProtocolError;
  frame.length = length;
  frame.headerBytes = at;
  return ServerFrameRead::Ready;
}

}  // namespace bench::rooms
