#pragma once
// Reads frames back from the frame buffer without waiting for them: each read goes into a pixel
// buffer object and the pixels are fetched a frame or more later, once the copy has had time to
// finish, so the frame loop does not stall on the GPU. A context must be current on this thread while
// it is used and destroyed. The buffers are made at the first read and again only when the size grows.

#include <array>
#include <cstdint>

namespace platform::gl {

class GlFrameReadback {
 public:
  GlFrameReadback() = default;
  ~GlFrameReadback();
  GlFrameReadback(const GlFrameReadback&) = delete;
  GlFrameReadback& operator=(const GlFrameReadback&) = delete;

  // Starts reading the bound frame buffer's `width` x `height` pixels (RGBA) under `tag`. When every
  // buffer is still waiting to be fetched, the oldest read is given up (false).
  bool Request(int width, int height, std::int64_t tag);
  bool Pending() const { return waiting > 0; }
  // The oldest read's pixels (RGBA, rows from the bottom up, width * 4 bytes each) until Release,
  // nullptr when none is waiting; `width`, `height` and `tag` are the read's. Fetched a frame after
  // its Request the copy is done and nothing waits; right after it, this waits for the copy.
  const std::uint8_t* MapOldest(int& width, int& height, std::int64_t& tag);
  void Release();  // after MapOldest: the buffer is free for another read

 private:
  struct Slot {
    unsigned buffer = 0;
    std::size_t capacity = 0;
    int width = 0, height = 0;
    std::int64_t tag = 0;
  };
  static constexpr int kSlots = 3;
  std::array<Slot, kSlots> slots{};
  int oldest = 0;          // index of the oldest waiting read
  int waiting = 0;         // reads started and not fetched
  bool mapped = false;
};

}  // namespace platform::gl
