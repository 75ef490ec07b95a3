#pragma once
// Reads the room protocol's primitive fields from a received message. Reading past the end or a bad
// tag marks the reader failed and yields zero values from then on, so decoders check Ok() once at the end.

#include "platform/rooms/RoomValue.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform::rooms {

class WireReader {
 public:
  explicit WireReader(std::span<const std::uint8_t> data);  // positioned after the two header bytes

  std::uint8_t U8();
  std::uint16_t U16();
  std::uint32_t U32();
  float F32();                          // non-finite values fail the reader
  std::string String();
  RoomBytes Bytes();
  RoomVector3 Vector3();
  RoomQuaternion Quaternion();
  RoomValue Value();
  bool SkipValue();                     // checks one value as Value() reads it, without making it; false when malformed
  std::span<const std::uint8_t> BytesView();  // a length-prefixed byte array, as a view into the message
  std::vector<RoomValue> Values();

  bool Ok() const { return ok; }        // nothing was missing or malformed so far
  bool AtEnd() const { return ok && position == data.size(); }  // everything was read: no trailing bytes
  std::span<const std::uint8_t> Rest() const;  // the unread part
  void Fail() { ok = false; }

 private:
  bool Need(std::size_t count);         // false (and failed) when fewer bytes remain

  std::span<const std::uint8_t> data;   // the whole message
  std::size_t position = 2;             // next byte to read; the header is checked by the caller
  bool ok = true;                       // no read has failed
};

}  // namespace platform::rooms
