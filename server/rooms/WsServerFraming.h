#pragma once
// The server side of WebSocket (RFC 6455) as the relay speaks it, free of sockets: reading a client's
// upgrade request, reading the frames a client sends and writing the relay's own frame headers. The
// connections (RelayShard) own the bytes; these functions only look at them.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace server::rooms {

inline constexpr std::uint8_t kContinuation = 0x0, kText = 0x1, kBinary = 0x2, kClose = 0x8, kPing = 0x9,
                              kPong = 0xA;
inline constexpr std::size_t kMaxHandshakeBytes = 8192;  // a longer request is refused
inline constexpr std::size_t kMaxFrameHeaderBytes = 14;

struct Handshake {
  enum class Kind { Incomplete, Accepted, Refused } kind = Kind::Incomplete;
  std::size_t consumed = 0;  // bytes of the request (frames may follow it in the same read)
  std::string response;      // 101 with the accept key, or 400
};
// Reads the upgrade request at the start of `data`.
Handshake ReadHandshake(std::string_view data, std::string_view serverName);

struct FrameHeader {
  bool fin = false;
  std::uint8_t opcode = 0;
  std::uint64_t length = 0;
  std::uint8_t mask[4] = {};
  std::size_t headerBytes = 0;
};
enum class FrameRead { Incomplete, Ready, ProtocolError };
// Reads the header of the next client frame: masked, no extension bits, a known opcode, control frames short
// and unfragmented, lengths in their shortest form not required but the top bit clear.
FrameRead ReadFrameHeader(std::span<const std::uint8_t> data, FrameHeader& header);
void Unmask(std::uint8_t* data, std::size_t size, const std::uint8_t mask[4]);

// Writes the header of one unfragmented, unmasked frame of the relay; returns its size (at most 10).
std::size_t WriteFrameHeader(std::uint8_t* out, std::uint8_t opcode, std::size_t payloadBytes);

}  // namespace server::rooms
