/*
 * Parses and writes the bytes of the WebSocket protocol without keeping state between calls.
 * ReadHandshake turns the start of a connection's input into a ready-made reply; after acceptance,
 * ReadFrameHeader decodes each header and Unmask restores the payload in place. Incomplete means
 * that the caller should retry from the same starting byte once more data is there.
 * WriteFrameHeader covers the opposite direction, where frames go out unmasked.
 */
#include "server/rooms/WsServerFraming.h"

#include <utility>  // Boost 1.74's Asio needs std::exchange declared under C++20

#include <boost/beast/http.hpp>
#include <boost/beast/websocket/detail/hybi13.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include <cstring>

namespace server::rooms {

namespace http = boost::beast::http;

Handshake ReadHandshake(std::string_view data, std::string_view serverName) {
  Handshake result;
  const auto refuse = [&](std::size_t consumed) {
    result.kind = Handshake::Kind::Refused;
    result.consumed = consumed;
    result.response = "HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
    return result;
  };
  const std::size_t end = data.find("\r\n\r\n");
  // Without the closing blank line the request may still be arriving, so it stays Incomplete until
  // more than kMaxHandshakeBytes have piled up.
  if (end == std::string_view::npos) return data.size() > kMaxHandshakeBytes ? refuse(data.size()) : result;
  const std::size_t size = end + 4;
  if (size > kMaxHandshakeBytes) return refuse(size);
  http::request_parser<http::empty_body> parser;
  parser.eager(true);
  boost::beast::error_code ec;
  parser.put(boost::asio::buffer(data.data(), size), ec);
  // Only the bytes up to the blank line were parsed, so a request that announces a body does not
  // count as done and is refused.
  if (ec || !parser.is_done()) return refuse(size);
  const auto& request = parser.get();
  const auto key = request[http::field::sec_websocket_key];
  // 24 characters is the base64 length of the 16-byte key the protocol asks for; only the length
  // is checked here.
  if (!boost::beast::websocket::is_upgrade(request) || request[http::field::sec_websocket_version] != "13" ||
      key.size() != 24)
    return refuse(size);
  boost::beast::websocket::detail::sec_ws_accept_type accept;
  boost::beast::websocket::detail::make_sec_ws_accept(accept, key);
  result.kind = Handshake::Kind::Accepted;
  result.consumed = size;
  result.response = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: ";
  result.response.append(accept.data(), accept.size());
  result.response += "\r\nServer: ";
  result.response += serverName;
  result.response += "\r\n\r\n";
  return result;
}

// Fields are written while parsing, so header can be relied on only after Ready; the other results
// may leave it partly filled.
FrameRead ReadFrameHeader(std::span<const std::uint8_t> data, FrameHeader& header) {
  if (data.size() < 2) return FrameRead::Incomplete;
  const std::uint8_t first = data[0], second = data[1];
  header.fin = (first & 0x80) != 0;
  header.opcode = first & 0x0F;
  if ((first & 0x70) != 0 || (second & 0x80) == 0) return FrameRead::ProtocolError;  // extension bits, unmasked
  const bool control = header.opcode >= 0x8;
  if (header.opcode > kBinary && header.opcode != kClose && header.opcode != kPing && header.opcode != kPong)
    return FrameRead::ProtocolError;
  std::uint64_t length = second & 0x7F;
  std::size_t at = 2;
  if (length == 126) {
    if (data.size() < 4) return FrameRead::Incomplete;
    // Lengths are big-endian: the bytes 82 FE 01 00 announce a binary frame of 256 payload bytes,
    // and with the 4 mask bytes headerBytes becomes 8.
    length = (std::uint64_t{data[2]} << 8) | data[3];
    at = 4;
  } else if (length == 127) {
    if (data.size() < 10) return FrameRead::Incomplete;
    length = 0;
    for (std::size_t i = 2; i < 10; ++i) length = (length << 8) | data[i];
    if (length >> 63) return FrameRead::ProtocolError;
    at = 10;
  }
  if (control && (!header.fin || length > 125)) return FrameRead::ProtocolError;
  if (data.size() < at + 4) return FrameRead::Incomplete;
  std::memcpy(header.mask, data.data() + at, 4);
  header.length = length;
  header.headerBytes = at + 4;
  return FrameRead::Ready;
}

// data has to begin at the first payload byte, where the mask starts. Since 8 is a multiple of the
// mask's 4 bytes, the tail loop stays in step: of 13 bytes, the first 8 go as one chunk and bytes
// 8 to 12 use mask bytes 0, 1, 2, 3, 0. Copying through memcpy avoids alignment demands and works
// in either byte order.
void Unmask(std::uint8_t* data, std::size_t size, const std::uint8_t mask[4]) {
  std::uint32_t word;
  std::memcpy(&word, mask, 4);
  std::size_t i = 0;
  if (size >= 8) {
    const std::uint64_t wide = (std::uint64_t{word} << 32) | word;
    for (; i + 8 <= size; i += 8) {
      std::uint64_t chunk;
      std::memcpy(&chunk, data + i, 8);
      chunk ^= wide;
      std::memcpy(data + i, &chunk, 8);
    }
  }
  for (; i < size; ++i) data[i] ^= mask[i & 3];
}

// Uses the shortest length form: 300 bytes give 126, 01, 2C after the opcode byte. The caller
// provides room for up to 10 bytes.
std::size_t WriteFrameHeader(std::uint8_t* out, std::uint8_t opcode, std::size_t payloadBytes) {
  out[0] = static_cast<std::uint8_t>(0x80 | opcode);
  if (payloadBytes < 126) {
    out[1] = static_cast<std::uint8_t>(payloadBytes);
    return 2;
  }
  if (payloadBytes <= 0xFFFF) {
    out[1] = 126;
    out[2] = static_cast<std::uint8_t>(payloadBytes >> 8);
    out[3] = static_cast<std::uint8_t>(payloadBytes);
    return 4;
  }
  out[1] = 127;
  for (int i = 0; i < 8; ++i) out[2 + i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(payloadBytes) >> (56 - 8 * i));
  return 10;
}

}  // namespace server::rooms
