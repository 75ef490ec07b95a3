#pragma once
// What the picture harnesses share: the limits they decode under, and the row order that the input's
// last byte picks.

#include "platform/data/Jpeg.h"

#include <cstddef>
#include <cstdint>

namespace fuzz {

inline platform::data::JpegLimits PictureLimits() {
  platform::data::JpegLimits limits;
  limits.maxWidth = 512;
  limits.maxHeight = 512;
  limits.maxPixels = 256 * 256;
  limits.maxInputBytes = 256 * 1024;
  return limits;
}

inline bool BottomRowFirst(const std::uint8_t* data, std::size_t size) { return size > 0 && (data[size - 1] & 1); }

}  // namespace fuzz
