#pragma once
// One serialisation call of a networked object: the owner writes a queue of values, the other phone
// reads them in the same order.

#include "platform/rooms/RoomValue.h"

#include <cstddef>
#include <vector>

namespace platform::rooms {

class RoomStream {
 public:
  static RoomStream ForWriting() { return RoomStream(true, {}); }
  static RoomStream ForReading(std::vector<RoomValue> values) { return RoomStream(false, std::move(values)); }

  bool IsWriting() const { return writing; }
  void SendNext(RoomValue value);                 // ignored on a reading stream
  bool ReceiveNext(RoomValue& value);             // false when nothing is left (or writing)
  bool ReceiveNextBytes(RoomBytes& bytes);        // false when the next value is missing or not bytes
  std::size_t Count() const { return values.size() - next; }  // values left to read (or written)
  std::vector<RoomValue> TakeValues() { return std::move(values); }

 private:
  RoomStream(bool writing, std::vector<RoomValue> values) : writing(writing), values(std::move(values)) {}

  bool writing = true;
  std::vector<RoomValue> values;  // written so far, or received
  std::size_t next = 0;           // the next value to read
};

}  // namespace platform::rooms
