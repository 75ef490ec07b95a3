#pragma once
// Buffers for queued outgoing messages, kept for reuse by one thread: a message waiting for a slow socket
// costs one buffer of its size class, not an allocation of its own, and a burst leaves at most
// `maxKeptBytes` per class behind once it has drained.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace server::rooms {

class BufferPool {
 public:
  struct Buffer {
    std::uint8_t* data = nullptr;
    std::uint32_t capacity = 0;
  };

  explicit BufferPool(std::size_t maxKeptBytes = 4 * 1024 * 1024) : maxKeptBytes(maxKeptBytes) {}
  ~BufferPool();
  BufferPool(const BufferPool&) = delete;
  BufferPool& operator=(const BufferPool&) = delete;

  Buffer Take(std::size_t bytes);  // at least `bytes` long
  void Give(Buffer buffer);        // back for reuse (or freed when enough are kept)

  static constexpr std::array<std::uint32_t, 4> kClasses = {256, 4096, 32768, 131072};

 private:
  std::size_t maxKeptBytes;
  std::array<std::vector<std::uint8_t*>, kClasses.size()> free;
};

}  // namespace server::rooms
