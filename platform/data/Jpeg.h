#pragma once
// JPEG encoding and decoding of small pictures (live-view frames, avatars) through libturbojpeg.
// Decoding outside input never crashes: corrupt or truncated data, and pictures larger than the limits,
// are refused before any pixel memory is taken. One Jpeg keeps its codec handles and reuses the
// caller's buffers, so encoding or decoding frames of one size allocates nothing after the first.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform::data {

constexpr int kDefaultJpegQuality = 75;  // the encoder's default when the caller has no preference

struct JpegLimits {
  int maxWidth = 4096;                        // wider pictures are refused
  int maxHeight = 4096;                       // taller pictures are refused
  std::size_t maxPixels = 4096u * 4096u;      // width x height above this is refused
  std::size_t maxInputBytes = 16u << 20;      // larger encoded input is refused unread
};

struct JpegImage {
  int width = 0;                     // pixels
  int height = 0;                    // pixels
  std::vector<std::uint8_t> rgba;    // width x height x 4 bytes, row by row; alpha is 255
};

class Jpeg {
 public:
  Jpeg();
  ~Jpeg();
  Jpeg(const Jpeg&) = delete;
  Jpeg& operator=(const Jpeg&) = delete;

  // Encodes `pixels` (3 = RGB or 4 = RGBA bytes per pixel, alpha ignored) at `quality` 1..100 into `out`.
  // `bottomRowFirst` reads the rows the way textures read back from a render target are laid out.
  bool Encode(const std::uint8_t* pixels, int width, int height, int channels, int quality,
              std::vector<std::uint8_t>& out, std::string* error = nullptr, bool bottomRowFirst = false);

  // Decodes to RGBA in `image`; false (image emptied, `error` filled) for corrupt, truncated or too large input.
  bool Decode(std::span<const std::uint8_t> data, JpegImage& image, const JpegLimits& limits = {},
              std::string* error = nullptr, bool bottomRowFirst = false);

 private:
  void* compressor = nullptr;    // tjhandle for encoding, made on first use
  void* decompressor = nullptr;  // tjhandle for decoding, made on first use
};

}  // namespace platform::data
