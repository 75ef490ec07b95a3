/*
 * Holds pixels in memory and replaces, copies or converts them, raising the version whenever a
 * change goes through. Operations that can fail check their input before they touch the picture,
 * so a false result leaves pixels, size and version alone. Both loaders decode into one kept
 * buffer and share TakeDecoded for the final checks and the copy.
 */
#include "platform/render/Texture2D.h"

#include "platform/base/Log.h"
#include "platform/data/Png.h"
#include "platform/render/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::render {

// A size out of range leaves the texture at 0 x 0, as the result of Reinitialize is not looked at
// here.
Texture2D::Texture2D(int w, int h) { Reinitialize(w, h); }

bool Texture2D::Reinitialize(int newWidth, int newHeight) {
  if (newWidth < 0 || newHeight < 0 || newWidth > kMaxSize || newHeight > kMaxSize) {
    base::LogF(base::LogLevel::Error, "texture size %d x %d is out of range", newWidth, newHeight);
    return false;
  }
  width = newWidth;
  height = newHeight;
  // A side of 0 is allowed and gives an empty pixel list. The version rises even when the size
  // stays the same, since the contents are cleared.
  pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color32{0, 0, 0, 255});
  ++version;
  return true;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color32{0, 0, 0, 0};
  return pixels[static_cast<size_t>(y) * width + x];
}

void Texture2D::SetPixel32(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  pixels[static_cast<size_t>(y) * width + x] = c;
  ++version;
}

bool Texture2D::SetPixels32(std::span<const Color32> source) {
  if (source.size() != pixels.size()) {
    base::LogF(base::LogLevel::Error, "SetPixels32: %zu pixels for a %d x %d texture", source.size(), width,
                   height);
    return false;
  }
  std::copy(source.begin(), source.end(), pixels.begin());
  ++version;
  return true;
}

void Texture2D::GetPixels(std::vector<engine::Color>& out) const {
  out.resize(pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) out[i] = pixels[i].ToColor();
}

bool Texture2D::SetPixels(std::span<const engine::Color> source) {
  if (source.size() != pixels.size()) {
    base::LogF(base::LogLevel::Error, "SetPixels: %zu pixels for a %d x %d texture", source.size(), width,
                   height);
    return false;
  }
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = Color32::FromColor(source[i]);
  ++version;
  return true;
}

bool Texture2D::ReadPixels(const RenderTexture& target, Rect source, int destX, int destY) {
  // Clamping does not remove NaN, and converting NaN to int is undefined, so such rectangles are
  // refused first.
  if (!std::isfinite(source.x) || !std::isfinite(source.y) || !std::isfinite(source.width) ||
      !std::isfinite(source.height)) {
    return false;
  }
  // Brings huge values into the range of int before the cast, which drops the fraction towards
  // zero.
  const auto clampToInt = [](float v) { return static_cast<int>(std::clamp(v, -1e8f, 1e8f)); };
  int sx = clampToInt(source.x), sy = clampToInt(source.y);
  int w = clampToInt(source.width), h = clampToInt(source.height);
  // Clip against the source picture, then against this one, moving the destination with the source.
  if (sx < 0) { destX -= sx; w += sx; sx = 0; }
  // For example, y -3 with height 10 and destY 0 becomes sy 0, h 7 and destY 3, so the remaining
  // rows land where they would have without clipping.
  if (sy < 0) { destY -= sy; h += sy; sy = 0; }
  w = std::min(w, target.Width() - sx);
  h = std::min(h, target.Height() - sy);
  // The source start and the width move by equal and opposite amounts, so the right edge stays
  // within the target as limited above.
  if (destX < 0) { sx -= destX; w += destX; destX = 0; }
  if (destY < 0) { sy -= destY; h += destY; destY = 0; }
  w = std::min(w, width - destX);
  h = std::min(h, height - destY);
  // A start beyond either picture has made a size zero or negative by now, so this must come
  // before the pointer arithmetic.
  if (w <= 0 || h <= 0) return false;
  const std::span<const Color32> from = target.Pixels();
  // The target's CPU-side copy may be shorter than its size suggests; the row copies below need
  // all of it.
  if (from.size() < static_cast<size_t>(target.Width()) * static_cast<size_t>(target.Height())) return false;
  for (int row = 0; row < h; ++row) {
    const Color32* src = from.data() + static_cast<size_t>(sy + row) * target.Width() + sx;
    Color32* dst = pixels.data() + static_cast<size_t>(destY + row) * width + destX;
    std::copy(src, src + w, dst);
  }
  ++version;
  return true;
}

bool Texture2D::EncodeToJpg(data::Jpeg& codec, std::vector<std::uint8_t>& out, int quality,
                            std::string* error) const {
  if (width == 0 || height == 0) {
    if (error) *error = "the texture is empty";
    return false;
  }
  // Color32 is four bytes r, g, b, a; reading it as bytes is allowed.
  return codec.Encode(reinterpret_cast<const std::uint8_t*>(pixels.data()), width, height, 4, quality, out, error,
                      true);
}

bool Texture2D::LoadJpg(data::Jpeg& codec, std::span<const std::uint8_t> data, const data::JpegLimits& limits,
                        std::string* error) {
  // Decoding goes to the separate buffer, so failed data cannot leave a half-written picture.
  if (!codec.Decode(data, decoded, limits, error, true)) return false;
  return TakeDecoded(error);
}

bool Texture2D::LoadPng(std::span<const std::uint8_t> data, const data::JpegLimits& limits, std::string* error) {
  if (!data::Png::Decode(data, decoded, limits, error, true)) return false;
  return TakeDecoded(error);
}

bool Texture2D::TakeDecoded(std::string* error) {
  const size_t count = static_cast<size_t>(decoded.width) * static_cast<size_t>(decoded.height);
  // The byte count must be checked before the memcpy below reads four bytes per pixel, and the
  // side limits are those of Reinitialize.
  if (decoded.rgba.size() < count * 4 || decoded.width > kMaxSize || decoded.height > kMaxSize) {
    if (error) *error = "decoded picture has an unexpected size";
    return false;
  }
  width = decoded.width;
  height = decoded.height;
  pixels.resize(count);
  std::memcpy(pixels.data(), decoded.rgba.data(), count * 4);
  ++version;
  return true;
}

}  // namespace platform::render
