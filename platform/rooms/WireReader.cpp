/*
 * Decodes message fields by moving one position through bytes that the reader does not own. The
 * reads rest on Need(), which checks the remaining length before the position moves and clears
 * `ok` when too little is left. Since `ok` is never set again, a decoder can read a whole message
 * and test it once. Composite reads such as Value() and Values() are built from the primitive ones
 * and fail with them.
 */
#include "platform/rooms/WireReader.h"

#include "platform/rooms/RoomProtocol.h"

#include <bit>
#include <cmath>

namespace platform::rooms {

WireReader::WireReader(std::span<const std::uint8_t> data) : data(data) {
  if (data.size() < 2) ok = false;
}

bool WireReader::Need(std::size_t count) {
  // `ok` is tested first because a message shorter than two bytes would make the subtraction wrap
  // to a huge number. Otherwise `position` never exceeds the size; comparing the remainder also
  // avoids overflow from a large `count`.
  if (!ok || data.size() - position < count) {
    ok = false;
    return false;
  }
  return true;
}

std::uint8_t WireReader::U8() {
  if (!Need(1)) return 0;
  return data[position++];
}

std::uint16_t WireReader::U16() {
  if (!Need(2)) return 0;
  const std::uint16_t value = static_cast<std::uint16_t>(data[position] | (data[position + 1] << 8));
  position += 2;
  return value;
}

std::uint32_t WireReader::U32() {
  if (!Need(4)) return 0;
  std::uint32_t value = 0;
  // Lowest byte first on the wire, so it is taken last: 2C 01 00 00 gives 0x012C, which is 300.
  for (int i = 3; i >= 0; --i) value = (value << 8) | data[position + static_cast<std::size_t>(i)];
  position += 4;
  return value;
}

float WireReader::F32() {
  const float value = std::bit_cast<float>(U32());
  if (!std::isfinite(value)) {
    ok = false;
    return 0;
  }
  return value;
}

std::string WireReader::String() {
  const std::uint16_t length = U16();
  // After a failed length read this is Need(0), which still returns false because `ok` is already
  // cleared.
  if (!Need(length)) return {};
  std::string text(reinterpret_cast<const char*>(data.data() + position), length);
  position += length;
  return text;
}

RoomBytes WireReader::Bytes() {
  const std::uint32_t length = U32();
  if (!Need(length)) return {};
  RoomBytes bytes(data.begin() + static_cast<std::ptrdiff_t>(position),
                  data.begin() + static_cast<std::ptrdiff_t>(position + length));
  position += length;
  return bytes;
}

RoomVector3 WireReader::Vector3() {
  RoomVector3 v;
  v.x = F32();
  v.y = F32();
  v.z = F32();
  return v;
}

RoomQuaternion WireReader::Quaternion() {
  RoomQuaternion q;
  q.x = F32();
  q.y = F32();
  q.z = F32();
  q.w = F32();
  return q;
}

RoomValue WireReader::Value() {
  switch (static_cast<RoomValueType>(U8())) {
    case RoomValueType::Bool: {
      const std::uint8_t flag = U8();
      // Only 0 and 1 are accepted, so a bool has a single encoding.
      if (flag > 1) ok = false;
      return flag == 1;
    }
    case RoomValueType::Int: return static_cast<std::int32_t>(U32());
    case RoomValueType::Float: return F32();
    case RoomValueType::String: return String();
    case RoomValueType::Bytes: return Bytes();
  }
  // Reached for a tag outside 1 to 5, including the 0 that U8() returns when no byte is left.
  ok = false;
  return false;
}

// The view points into the received message and is valid only as long as those bytes are.
std::span<const std::uint8_t> WireReader::BytesView() {
  const std::uint32_t length = U32();
  if (!Need(length)) return {};
  const std::span<const std::uint8_t> bytes = data.subspan(position, length);
  position += length;
  return bytes;
}

bool WireReader::SkipValue() {
  switch (static_cast<RoomValueType>(U8())) {
    case RoomValueType::Bool:
      if (U8() > 1) ok = false;
      break;
    case RoomValueType::Int: U32(); break;
    // Goes through F32() rather than stepping over four bytes, so NaN and infinity are refused
    // here as in Value().
    case RoomValueType::Float: F32(); break;
    case RoomValueType::String: {
      const std::uint16_t length = U16();
      if (Need(length)) position += length;
      break;
    }
    case RoomValueType::Bytes: BytesView(); break;
    default: ok = false;
  }
  return ok;
}

std::vector<RoomValue> WireReader::Values() {
  const std::uint8_t count = U8();
  std::vector<RoomValue> values;
  // Too large a count fails the whole message rather than being cut, before any memory is
  // reserved.
  if (count > kMaxValuesPerMessage) {
    ok = false;
    return values;
  }
  values.reserve(count);
  for (std::uint8_t i = 0; i < count && ok; ++i) values.push_back(Value());
  return values;
}

std::span<const std::uint8_t> WireReader::Rest() const {
  if (!ok) return {};
  return data.subspan(position);
}

}  // namespace platform::rooms
