/*
 * A fixed set of buffers circulates between two threads: TakeFree and PushFilled serve the one
 * that fills them, WaitFilled and GiveBack the one that empties them. One mutex guards the lists,
 * but it is not held while a frame's pixels are in use.
 */
#include "platform/recorder/FramePool.h"

namespace platform::recorder {

void FramePool::Reset(int count, std::size_t bytes) {
  std::lock_guard lock(mutex);
  frames.resize(static_cast<std::size_t>(count < 1 ? 1 : count));
  for (auto& frame : frames) {
    if (!frame) frame = std::make_unique<Frame>();
    if (frame->pixels.size() < bytes) frame->pixels.assign(bytes, 0);
  }
  freeFrames.clear();
  freeFrames.reserve(frames.size());
  for (auto& frame : frames) freeFrames.push_back(frame.get());
  filled.assign(frames.size(), nullptr);
  filledHead = filledCount = 0;
  closed = false;
}

FramePool::Frame* FramePool::TakeFree() {
  std::lock_guard lock(mutex);
  if (freeFrames.empty() || closed) return nullptr;
  Frame* frame = freeFrames.back();
  freeFrames.pop_back();
  return frame;
}

void FramePool::PushFilled(Frame* frame) {
  {
    std::lock_guard lock(mutex);
    // With 8 slots, head 6 and 3 filled, the next goes to slot (6 + 3) % 8 = 1.
    filled[(filledHead + filledCount) % filled.size()] = frame;
    ++filledCount;
  }
  filledReady.notify_one();
}

void FramePool::Close() {
  {
    std::lock_guard lock(mutex);
    closed = true;
  }
  filledReady.notify_all();
}

FramePool::Frame* FramePool::WaitFilled() {
  std::unique_lock lock(mutex);
  filledReady.wait(lock, [this] { return filledCount > 0 || closed; });
  // Frames queued before Close are still handed out first.
  if (filledCount == 0) return nullptr;
  Frame* frame = filled[filledHead];
  filledHead = (filledHead + 1) % filled.size();
  --filledCount;
  return frame;
}

void FramePool::GiveBack(Frame* frame) {
  std::lock_guard lock(mutex);
  freeFrames.push_back(frame);
}

}  // namespace platform::recorder
