/*
 * Moves values one at a time between a caller and a stream message; whether a writer is present
 * decides which calls work, and the others leave the stream untouched.
 */
#include "platform/rooms/RoomStream.h"

#include "platform/rooms/RoomProtocol.h"
#include "platform/rooms/WireWriter.h"

namespace platform::rooms {

void RoomStream::SendNext(const RoomValue& value) {
  if (!writer || count >= kMaxValuesPerMessage) return;
  writer->Value(value);
  ++count;
}

void RoomStream::SendNextBytes(std::span<const std::uint8_t> bytes) {
  if (!writer || count >= kMaxValuesPerMessage) return;
  // Same layout as WireWriter::Value() gives a RoomBytes, so ReceiveNext() can read it too.
  writer->U8(static_cast<std::uint8_t>(RoomValueType::Bytes));
  writer->Bytes(bytes);
  ++count;
}

bool RoomStream::ReceiveNext(RoomValue& value) {
  if (writer || count == 0) return false;
  value = reader.Value();
  --count;
  return true;
}

bool RoomStream::ReceiveNextBytes(RoomBytes& bytes) {
  if (writer || count == 0) return false;
  // Tries the read on a copy: a value of another type or a cut one leaves the reader and the count
  // as they were.
  WireReader ahead = reader;
  if (static_cast<RoomValueType>(ahead.U8()) != RoomValueType::Bytes) return false;
  const std::span<const std::uint8_t> view = ahead.BytesView();
  if (!ahead.Ok()) return false;
  bytes.assign(view.begin(), view.end());
  reader = ahead;
  --count;
  return true;
}

}  // namespace platform::rooms
