#include "platform/rooms/RoomValue.h"

namespace platform::rooms {

RoomValueType TypeOf(const RoomValue& value) {
  // The variant's alternatives are declared in the order of the wire tags.
  return static_cast<RoomValueType>(value.index() + 1);
}

const char* RoomValueTypeName(RoomValueType type) {
  switch (type) {
    case RoomValueType::Bool: return "bool";
    case RoomValueType::Int: return "int";
    case RoomValueType::Float: return "float";
    case RoomValueType::String: return "string";
    case RoomValueType::Bytes: return "bytes";
  }
  return "unknown";
}

}  // namespace platform::rooms
