#pragma once
// The frames waiting to go out on one connection, each in a pooled buffer, written out together (one
// `writev` for many frames). Every byte it holds is counted, buffers and bookkeeping alike, so that the
// slow-reader cap measures the memory a client that does not read really costs.

#include "server/rooms/BufferPool.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <sys/uio.h>
#include <vector>

namespace server::rooms {

class SendQueue {
 public:
  // Queues one frame: `header` then `payload`. A frame with a non-zero `streamView` replaces an unsent
  // earlier frame of the same view when `replaceStale` (that one is dropped; the newer one goes to the end).
  void Push(BufferPool& pool, std::span<const std::uint8_t> header, std::span<const std::uint8_t> payload,
            std::uint32_t streamView = 0, bool replaceStale = true);
  // Fills `out` with the unsent bytes in order; returns how many entries it used.
  int Gather(iovec* out, int max) const;
  void Consumed(BufferPool& pool, std::size_t bytes);  // that many bytes went to the socket
  void Clear(BufferPool& pool);

  bool Empty() const { return count == 0; }
  std::size_t ChargedBytes() const { return charged; }
  std::size_t Frames() const { return count; }

 private:
  struct Item {
    BufferPool::Buffer buffer;   // null once replaced by a newer frame of its view
    std::uint32_t size = 0;
    std::uint32_t streamView = 0;
  };
  Item& At(std::size_t i) { return ring[(head + i) % ring.size()]; }
  const Item& At(std::size_t i) const { return ring[(head + i) % ring.size()]; }
  void Release(BufferPool& pool, Item& item);
  void PopFront(BufferPool& pool);

  std::vector<Item> ring;        // grows by doubling, never per frame
  std::size_t head = 0, count = 0;
  std::size_t frontSent = 0;     // bytes of the front frame already written
  std::size_t charged = 0;
};

}  // namespace server::rooms
