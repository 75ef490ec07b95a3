/*
 * Runs a ring of pixel buffers as a queue: Request fills the slot after the newest read, MapOldest
 * exposes the oldest, and Release unmaps it and moves the queue on. At most one slot is mapped at
 * a time. Each successful MapOldest needs a Release before the next Request or MapOldest can
 * succeed.
 */
#include "platform/gl/GlFrameReadback.h"

#include <epoxy/gl.h>

namespace platform::gl {

GlFrameReadback::~GlFrameReadback() {
  if (mapped) Release();
  for (Slot& slot : slots) {
    if (slot.buffer) glDeleteBuffers(1, &slot.buffer);
  }
}

bool GlFrameReadback::Request(int width, int height, std::int64_t tag) {
  // Nothing is queued here, unlike the false returned at the end, where the new read was started
  // and an old one dropped.
  if (width <= 0 || height <= 0 || mapped) return false;
  bool kept = true;
  if (waiting == kSlots) {  // nobody fetched: the oldest read makes room
    oldest = (oldest + 1) % kSlots;
    --waiting;
    kept = false;
  }
  // The first free slot follows the waiting ones: with oldest 2 and waiting 2 it is slot 1.
  Slot& slot = slots[static_cast<std::size_t>((oldest + waiting) % kSlots)];
  const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
  if (!slot.buffer) glGenBuffers(1, &slot.buffer);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer);
  if (slot.capacity < bytes) {
    glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_READ);
    slot.capacity = bytes;
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // With a pack buffer bound, the null pointer means offset 0 in that buffer.
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Left bound, it would turn the pointer of a later glReadPixels into a buffer offset.
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  slot.width = width;
  slot.height = height;
  slot.tag = tag;
  ++waiting;
  return kept;
}

const std::uint8_t* GlFrameReadback::MapOldest(int& width, int& height, std::int64_t& tag) {
  if (mapped || waiting == 0) return nullptr;
  Slot& slot = slots[static_cast<std::size_t>(oldest)];
  glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer);
  const void* pixels = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(slot.width) * slot.height * 4,
                                        GL_MAP_READ_BIT);
  if (!pixels) {
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    // A read that cannot be mapped is dropped, so it does not block the newer ones.
    oldest = (oldest + 1) % kSlots;
    --waiting;
    return nullptr;
  }
  mapped = true;
  width = slot.width;
  height = slot.height;
  tag = slot.tag;
  return static_cast<const std::uint8_t*>(pixels);
}

void GlFrameReadback::Release() {
  if (!mapped) return;
  glBindBuffer(GL_PIXEL_PACK_BUFFER, slots[static_cast<std::size_t>(oldest)].buffer);
  glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  mapped = false;
  oldest = (oldest + 1) % kSlots;
  --waiting;
}

}  // namespace platform::gl
