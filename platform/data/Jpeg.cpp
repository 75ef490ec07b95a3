#include "platform/data/Jpeg.h"

#include <turbojpeg.h>

#include <algorithm>

namespace platform::data {
namespace {
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// libjpeg leaves a handle that stopped on an error in a state later calls trip over: start afresh.
void DiscardHandle(void*& handle) {
  if (handle) tjDestroy(handle);
  handle = nullptr;
}
}  // namespace

Jpeg::Jpeg() = default;

Jpeg::~Jpeg() {
  DiscardHandle(compressor);
  DiscardHandle(decompressor);
}

bool Jpeg::Encode(const std::uint8_t* pixels, int width, int height, int channels, int quality,
                  std::vector<std::uint8_t>& out, std::string* error, bool bottomRowFirst) {
  out.clear();
  if (!pixels || width <= 0 || height <= 0 || (channels != 3 && channels != 4)) {
    return Fail(error, "JPEG encode: no pixels, a zero size or an unsupported pixel format");
  }
  if (!compressor) compressor = tjInitCompress();
  if (!compressor) return Fail(error, "JPEG encoder unavailable");
  const unsigned long capacity = tjBufSize(width, height, TJSAMP_420);
  if (capacity == static_cast<unsigned long>(-1)) return Fail(error, "JPEG encode: picture too large");
  out.resize(capacity);
  unsigned char* target = out.data();
  unsigned long size = capacity;
  int flags = TJFLAG_NOREALLOC;
  if (bottomRowFirst) flags |= TJFLAG_BOTTOMUP;
  const int result = tjCompress2(compressor, pixels, width, 0, height, channels == 4 ? TJPF_RGBA : TJPF_RGB, &target,
                                 &size, TJSAMP_420, std::clamp(quality, 1, 100), flags);
  if (result != 0) {
    out.clear();
    Fail(error, std::string("JPEG encode: ") + tjGetErrorStr2(compressor));
    DiscardHandle(compressor);
    return false;
  }
  out.resize(size);
  return true;
}

bool Jpeg::Decode(std::span<const std::uint8_t> data, JpegImage& image, const JpegLimits& limits,
                  std::string* error, bool bottomRowFirst) {
  image.width = image.height = 0;
  image.rgba.clear();
  if (data.empty()) return Fail(error, "JPEG decode: no data");
  if (data.size() > limits.maxInputBytes) {
    return Fail(error, "JPEG decode: input larger than " + std::to_string(limits.maxInputBytes) + " bytes");
  }
  if (!decompressor) decompressor = tjInitDecompress();
  if (!decompressor) return Fail(error, "JPEG decoder unavailable");
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(decompressor, data.data(), static_cast<unsigned long>(data.size()), &width, &height,
                          &subsampling, &colorspace) != 0) {
    Fail(error, std::string("JPEG decode: ") + tjGetErrorStr2(decompressor));
    DiscardHandle(decompressor);
    return false;
  }
  // The header is outside input too: its size claim is checked before any pixel memory is taken.
  if (width <= 0 || height <= 0 || width > limits.maxWidth || height > limits.maxHeight ||
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > limits.maxPixels) {
    return Fail(error, "JPEG decode: picture of " + std::to_string(width) + " x " + std::to_string(height) +
                           " exceeds the limit");
  }
  image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  // Warnings (premature end of data, corrupt segments) count as failures: a half-grey picture from a
  // broken reply must not pass for the real one. Progressive scans are capped against slow-decode input.
  int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
  if (bottomRowFirst) flags |= TJFLAG_BOTTOMUP;
  if (tjDecompress2(decompressor, data.data(), static_cast<unsigned long>(data.size()), image.rgba.data(), width,
                    0, height, TJPF_RGBA, flags) != 0) {
    image.rgba.clear();
    Fail(error, std::string("JPEG decode: ") + tjGetErrorStr2(decompressor));
    DiscardHandle(decompressor);
    return false;
  }
  image.width = width;
  image.height = height;
  return true;
}

}  // namespace platform::data
