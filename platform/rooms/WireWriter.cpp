/*
 * Builds a message by appending to one buffer that starts with the two header bytes. The composite
 * fields are made of the primitive ones, in the order in which WireReader takes them apart, so a
 * change of layout has to be made on both sides. A writer can be reused through Restart(), which
 * keeps the buffer's memory, while Take() gives that memory away.
 */
#include "platform/rooms/WireWriter.h"

#include "platform/rooms/RoomProtocol.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform::rooms {

WireWriter::WireWriter(std::uint8_t type) {
  buffer.reserve(64);
  buffer.push_back(kRoomProtocolVersion);
  buffer.push_back(type);
}

void WireWriter::Restart(std::uint8_t type) {
  buffer.clear();
  buffer.push_back(kRoomProtocolVersion);
  buffer.push_back(type);
}

void WireWriter::Reserve(std::size_t bytes) { buffer.reserve(bytes); }

void WireWriter::PatchU8(std::size_t offset, std::uint8_t value) {
  // Only replaces a byte that exists; an offset at or past the end is ignored and the message does
  // not grow.
  if (offset < buffer.size()) buffer[offset] = value;
}

void WireWriter::U8(std::uint8_t value) { buffer.push_back(value); }

void WireWriter::U16(std::uint16_t value) {
  buffer.push_back(static_cast<std::uint8_t>(value));
  buffer.push_back(static_cast<std::uint8_t>(value >> 8));
}

void WireWriter::U32(std::uint32_t value) {
  // Lowest byte first: 300 is 0x012C and goes out as 2C 01 00 00.
  for (int shift = 0; shift < 32; shift += 8) buffer.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Any bit pattern is written, but WireReader::F32() fails on NaN and infinity, so one such value
// spoils the message for its reader.
void WireWriter::F32(float value) { U32(std::bit_cast<std::uint32_t>(value)); }

void WireWriter::String(std::string_view text) {
  const std::size_t length = std::min<std::size_t>(text.size(), 0xFFFF);
  U16(static_cast<std::uint16_t>(length));
  buffer.insert(buffer.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
}

void WireWriter::Bytes(std::span<const std::uint8_t> data) {
  U32(static_cast<std::uint32_t>(data.size()));
  Raw(data);
}

void WireWriter::Raw(std::span<const std::uint8_t> data) { buffer.insert(buffer.end(), data.begin(), data.end()); }

void WireWriter::Vector3(const RoomVector3& v) {
  F32(v.x);
  F32(v.y);
  F32(v.z);
}

void WireWriter::Quaternion(const RoomQuaternion& q) {
  F32(q.x);
  F32(q.y);
  F32(q.z);
  F32(q.w);
}

void WireWriter::Value(const RoomValue& value) {
  // The tag goes first because the reader picks the decoding by it: the int 300 becomes 02 2C 01
  // 00 00.
  U8(static_cast<std::uint8_t>(TypeOf(value)));
  std::visit(
      [this](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) U8(v ? 1 : 0);
        else if constexpr (std::is_same_v<T, std::int32_t>) U32(static_cast<std::uint32_t>(v));
        else if constexpr (std::is_same_v<T, float>) F32(v);
        else if constexpr (std::is_same_v<T, std::string>) String(v);
        else Bytes(v);
      },
      value);
}

void WireWriter::Values(const std::vector<RoomValue>& values) {
  // Values past the limit are dropped, and the count is taken after the cut, so it matches what
  // follows and WireReader::Values() accepts it.
  const std::size_t count = std::min<std::size_t>(values.size(), kMaxValuesPerMessage);
  U8(static_cast<std::uint8_t>(count));
  for (std::size_t i = 0; i < count; ++i) Value(values[i]);
}

// The header leaves with the buffer, so Restart() must come before the next message.
std::vector<std::uint8_t> WireWriter::Take() { return std::move(buffer); }

}  // namespace platform::rooms
