/*
 * Keeps a connection's outgoing frames in a ring, each frame copied whole into one pooled buffer.
 * Push appends, Gather lists the unsent bytes for a vectored write, and Consumed must then hear
 * how many bytes the socket took, so that the next Gather resumes there. A replaced frame stays in
 * the ring as a slot with a null buffer, which Gather skips and Consumed pops.
 */
#include "server/rooms/SendQueue.h"

#include <cstring>

namespace server::rooms {

// Gives back only the buffer; the slot's own sizeof(Item) stays charged until PopFront. A second
// call on the same item changes nothing, so charged is never lowered twice.
void SendQueue::Release(BufferPool& pool, Item& item) {
  if (!item.buffer.data) return;
  charged -= item.buffer.capacity;
  pool.Give(item.buffer);
  item.buffer = {};
}

void SendQueue::PopFront(BufferPool& pool) {
  Release(pool, At(0));
  charged -= sizeof(Item);
  head = (head + 1) % ring.size();
  --count;
  frontSent = 0;
}

void SendQueue::Push(BufferPool& pool, std::span<const std::uint8_t> header, std::span<const std::uint8_t> payload,
                     std::uint32_t streamView, bool replaceStale) {
  if (streamView != 0 && replaceStale) {
    // The front frame may be half written; every other unsent frame of the view gives way.
    for (std::size_t i = count; i-- > (frontSent > 0 ? 1u : 0u);) {
      Item& item = At(i);
      if (item.streamView == streamView && item.buffer.data) Release(pool, item);
    }
  }
  if (count == ring.size()) {
    std::vector<Item> grown(ring.empty() ? 8 : ring.size() * 2);
    for (std::size_t i = 0; i < count; ++i) grown[i] = At(i);
    ring = std::move(grown);
    // The copy above put the front frame in slot 0, so head has to follow it.
    head = 0;
  }
  const std::size_t size = header.size() + payload.size();
  Item& item = ring[(head + count) % ring.size()];
  item.buffer = pool.Take(size);
  std::memcpy(item.buffer.data, header.data(), header.size());
  if (!payload.empty()) std::memcpy(item.buffer.data + header.size(), payload.data(), payload.size());
  item.size = static_cast<std::uint32_t>(size);
  item.streamView = streamView;
  ++count;
  charged += item.buffer.capacity + sizeof(Item);
}

int SendQueue::Gather(iovec* out, int max) const {
  int used = 0;
  for (std::size_t i = 0; i < count && used < max; ++i) {
    const Item& item = At(i);
    if (!item.buffer.data) continue;
    const std::size_t skip = i == 0 ? frontSent : 0;
    out[used++] = {item.buffer.data + skip, item.size - skip};
  }
  return used;
}

void SendQueue::Consumed(BufferPool& pool, std::size_t bytes) {
  while (count > 0) {
    Item& front = At(0);
    if (!front.buffer.data) {
      PopFront(pool);
      continue;
    }
    const std::size_t left = front.size - frontSent;
    if (bytes < left) {
      frontSent += bytes;
      return;
    }
    // With frames of 100 and 50 bytes, 120 consumed bytes pop the first and leave frontSent at 20
    // in the second.
    bytes -= left;
    PopFront(pool);
  }
}

void SendQueue::Clear(BufferPool& pool) {
  while (count > 0) PopFront(pool);
}

}  // namespace server::rooms
