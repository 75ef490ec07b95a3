#pragma once
// Appends the room protocol's primitive fields to a message buffer (little-endian, length-prefixed texts).

#include "platform/rooms/RoomValue.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace platform::rooms {

class WireWriter {
 public:
  WireWriter(std::uint8_t type);                 // starts a message: protocol version, then its type
  void Restart(std::uint8_t type);               // starts another message in the same buffer (its memory is kept)
  void Reserve(std::size_t bytes);               // room for a message of this size without growing

  void U8(std::uint8_t value);
  void U16(std::uint16_t value);
  void U32(std::uint32_t value);
  void F32(float value);
  void String(std::string_view text);            // u16 length + bytes; longer texts are cut at 65535 bytes
  void Bytes(std::span<const std::uint8_t> data);  // u32 length + bytes
  void Raw(std::span<const std::uint8_t> data);  // copied as they are (an already checked part of another message)
  void Vector3(const RoomVector3& v);
  void Quaternion(const RoomQuaternion& q);
  void Value(const RoomValue& value);            // type tag + the value
  void Values(const std::vector<RoomValue>& values);  // u8 count + values

  void PatchU8(std::size_t offset, std::uint8_t value);  // overwrites a byte written before (a count known at the end)

  std::size_t Size() const { return buffer.size(); }     // bytes written so far, the header included
  std::span<const std::uint8_t> View() const { return buffer; }  // the message so far; valid until the next write
  std::vector<std::uint8_t> Take();              // the finished message; the writer is empty afterwards

 private:
  std::vector<std::uint8_t> buffer;  // the message so far
};

}  // namespace platform::rooms
