/*
 * Sizes the CPU-side copy for the constructor and for later changes alike. Resize checks both
 * sides before it changes anything, so a refused size keeps the old picture.
 */
#include "platform/render/RenderTexture.h"

#include "platform/base/Log.h"

namespace platform::render {

RenderTexture::RenderTexture(int w, int h, int depth) : depthBits(depth) { Resize(w, h); }

bool RenderTexture::Resize(int newWidth, int newHeight) {
  if (newWidth < 0 || newHeight < 0 || newWidth > kMaxSize || newHeight > kMaxSize) {
    base::LogF(base::LogLevel::Error, "render texture size %d x %d is out of range", newWidth, newHeight);
    return false;
  }
  width = newWidth;
  height = newHeight;
  pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color32{0, 0, 0, 255});
  // Clearing counts as new content, so a reader comparing versions notices it.
  ++version;
  return true;
}

}  // namespace platform::render
