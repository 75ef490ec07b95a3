#pragma once
// The value types that remote calls and the serialised stream carry between the two phones.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace platform::rooms {

using RoomBytes = std::vector<std::uint8_t>;

// One argument of a remote call or one entry of a stream: the service's standard types.
using RoomValue = std::variant<bool, std::int32_t, float, std::string, RoomBytes>;

enum class RoomValueType : std::uint8_t { Bool = 1, Int = 2, Float = 3, String = 4, Bytes = 5 };

RoomValueType TypeOf(const RoomValue& value);   // the tag a value travels with
const char* RoomValueTypeName(RoomValueType type);  // "string", "bytes", ... for log lines

struct RoomVector3 {
  float x = 0, y = 0, z = 0;
};

struct RoomQuaternion {
  float x = 0, y = 0, z = 0, w = 1;  // identity: no rotation
};

}  // namespace platform::rooms
