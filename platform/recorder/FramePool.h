#pragma once
// Frames on their way from the game's thread to the recorder's worker: a fixed set of buffers made
// when a recording starts, handed to the worker in order and back when encoded. The game's thread
// never waits and never allocates here in a steady recording: when every buffer is taken it gets
// none (the frame is dropped), so the queue never grows without bound.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::recorder {

class FramePool {
 public:
  struct Frame {
    std::vector<std::uint8_t> pixels;  // RGBA, rows of width * 4 bytes
    int width = 0, height = 0;
    bool bottomUp = false;             // the rows run from the bottom of the picture up
    std::int64_t timeStamp = 0;        // in frames of the video's rate
  };

  // Makes `count` buffers of `bytes` each (keeping those already big enough) and opens the queue.
  // Only while no worker uses the pool.
  void Reset(int count, std::size_t bytes);
  Frame* TakeFree();           // a buffer to fill, nullptr when every one is taken
  void PushFilled(Frame* frame);
  void Close();                // no more frames: the worker's Wait returns nullptr once it has the rest
  // The worker's side: the oldest filled frame, waiting for one; nullptr once closed and empty.
  Frame* WaitFilled();
  void GiveBack(Frame* frame);
  int Count() const { return static_cast<int>(frames.size()); }

 private:
  std::mutex mutex;
  std::condition_variable filledReady;
  std::vector<std::unique_ptr<Frame>> frames;
  std::vector<Frame*> freeFrames;   // a stack, capacity `frames.size()`
  std::vector<Frame*> filled;       // a ring of `frames.size()` slots
  std::size_t filledHead = 0, filledCount = 0;
  bool closed = false;
};

}  // namespace platform::recorder
