#include "platform/rooms/RoomStream.h"

namespace platform::rooms {

void RoomStream::SendNext(RoomValue value) {
  if (writing) values.push_back(std::move(value));
}

bool RoomStream::ReceiveNext(RoomValue& value) {
  if (writing || next >= values.size()) return false;
  value = std::move(values[next++]);
  return true;
}

bool RoomStream::ReceiveNextBytes(RoomBytes& bytes) {
  if (writing || next >= values.size() || !std::holds_alternative<RoomBytes>(values[next])) return false;
  bytes = std::move(std::get<RoomBytes>(values[next++]));
  return true;
}

}  // namespace platform::rooms
