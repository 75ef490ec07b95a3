#pragma once
// The client side of WebSocket (RFC 6455) as the relay speaks it, free of sockets: the upgrade request and
// the relay's answer to it, the masked frames a client writes and the frames the relay writes (unmasked and
// unfragmented). The load generator's connections own the bytes; these functions only look at them.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace bench::rooms {

inline constexpr std::uint8_t kWsContinuation = 0x0, kWsText = 0x1, kWsBinary = 0x2, kWsClose = 0x8,
                              kWsPing = 0x9, kWsPong = 0xA;
inline constexpr std::size_t kMaxClientFrameHeaderBytes = 14;

// A random key for the upgrade request (16 bytes in base64, 24 characters) from `seed`.
std::string UpgradeKey(std::uint64_t seed);
std::string UpgradeRequest(std::string_view host, std::string_view key);

struct UpgradeReply {
  enum class Kind { Incomplete, Accepted, Refused } kind = Kind::Incomplete;
  std::size_t consumed = 0;  // bytes of the reply (frames may follow it in the same read)
};
// Reads the relay's answer at the start of `data`: accepted only as 101 carrying the accept value of `key`.
UpgradeReply ReadUpgradeReply(std::string_view data, std::string_view key);

// Writes the header of one final, masked client frame (mask key included); returns its size.
std::size_t WriteClientFrameHeader(std::uint8_t* out, std::uint8_t opcode, std::size_t payloadBytes,
                                   const std::uint8_t mask[4]);
// XORs `size` bytes with the mask, as if they stood `offset` bytes into the payload; masking twice unmasks.
void MaskBytes(std::uint8_t* data, std::size_t size, const std::uint8_t mask[4], std::size_t offset = 0);

struct ServerFrame {
  bool fin = false;
  std::uint8_t opcode = 0;
  std::uint64_t length = 0;
  std::size_t headerBytes = 0;
};
enum class ServerFrameRead { Incomplete, Ready, ProtocolError };
// Reads the header of the next relay frame: unmasked, no extension bits, a known opcode, control frames
// short and final.
ServerFrameRead ReadServerFrameHeader(std::span<const std::uint8_t> data, ServerFrame& frame);

}  // namespace bench::rooms
