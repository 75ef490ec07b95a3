#pragma once
// PNG decoding of small pictures (avatars) through libpng. Decoding outside input never crashes:
// corrupt or truncated data, and pictures larger than the limits (read from the header, before any
// pixel memory is taken), are refused. The picture types are the JPEG codec's.

#include "platform/data/Jpeg.h"

#include <cstdint>
#include <span>
#include <string>

namespace platform::data {

class Png {
 public:
  // True when `data` starts with the PNG signature.
  static bool IsPng(std::span<const std::uint8_t> data);

  // Decodes to RGBA in `image`; false (image emptied, `error` filled) for corrupt, truncated or too
  // large input. `bottomRowFirst` lays the rows out the way textures hold them.
  static bool Decode(std::span<const std::uint8_t> data, JpegImage& image, const JpegLimits& limits = {},
                     std::string* error = nullptr, bool bottomRowFirst = false);
};

}  // namespace platform::data
