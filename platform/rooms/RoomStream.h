#pragma once
// One serialisation call of a networked object: the owner writes a queue of values, the other phone
// reads them in the same order. Values go straight between the caller's variables and the message on
// the wire: a writing stream encodes into the client's message buffer, a reading one decodes from the
// received message, so a stream of same-sized frames takes no memory of its own once it runs.

#include "platform/rooms/RoomValue.h"
#include "platform/rooms/WireReader.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform::rooms {

class WireWriter;

class RoomStream {
 public:
  // Writes into `message`, a stream message whose fields up to its values are written; the caller adds
  // the count (Count()) when the stream is done.
  static RoomStream ForWriting(WireWriter& message) { return RoomStream(&message, WireReader({}), 0); }
  // Reads `count` values from `values`, positioned at the first of them and already checked whole.
  static RoomStream ForReading(const WireReader& values, std::size_t count) { return RoomStream(nullptr, values, count); }

  bool IsWriting() const { return writer != nullptr; }
  void SendNext(const RoomValue& value);                    // ignored on a reading stream and past 32 values
  void SendNextBytes(std::span<const std::uint8_t> bytes);  // a byte array from the caller's own buffer
  bool ReceiveNext(RoomValue& value);                       // false when nothing is left (or writing)
  // False when the next value is missing or not bytes (it is then left unread); copies into `bytes`,
  // whose memory is reused when it is large enough.
  bool ReceiveNextBytes(RoomBytes& bytes);
  std::size_t Count() const { return count; }               // values left to read (or written)

 private:
  RoomStream(WireWriter* writer, const WireReader& reader, std::size_t count)
      : writer(writer), reader(reader), count(count) {}

  WireWriter* writer = nullptr;  // the message written; none on a reading stream
  WireReader reader;             // at the next value to read
  std::size_t count = 0;
};

}  // namespace platform::rooms
