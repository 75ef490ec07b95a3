/*
 * Recycles message buffers through one free list per size class, falling back to malloc when the
 * list is empty. A request for 300 bytes gets 4096; one above 131072 is allocated at its exact
 * size, and Give frees it because its capacity matches no class.
 */
#include "server/rooms/BufferPool.h"

#include <cstdlib>
#include <new>

namespace server::rooms {

BufferPool::~BufferPool() {
  for (auto& list : free)
    for (std::uint8_t* data : list) std::free(data);
}

BufferPool::Buffer BufferPool::Take(std::size_t bytes) {
  for (std::size_t c = 0; c < kClasses.size(); ++c) {
    if (bytes > kClasses[c]) continue;
    if (!free[c].empty()) {
      std::uint8_t* data = free[c].back();
      free[c].pop_back();
      return {data, kClasses[c]};
    }
    bytes = kClasses[c];
    break;
  }
  auto* data = static_cast<std::uint8_t*>(std::malloc(bytes));
  if (!data) throw std::bad_alloc();
  return {data, static_cast<std::uint32_t>(bytes)};
}

void BufferPool::Give(Buffer buffer) {
  if (!buffer.data) return;
  for (std::size_t c = 0; c < kClasses.size(); ++c) {
    if (buffer.capacity != kClasses[c]) continue;
    // Counts the returned buffer too: with the default limit, the largest class keeps at most 32.
    if ((free[c].size() + 1) * kClasses[c] <= maxKeptBytes) {
      free[c].push_back(buffer.data);
      return;
    }
    break;
  }
  std::free(buffer.data);
}

}  // namespace server::rooms
