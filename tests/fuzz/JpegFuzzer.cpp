// The JPEG decoder on any bytes (a live-view frame or an avatar from another phone), and a decoded
// picture encoded again.
#include "platform/data/Jpeg.h"
#include "tests/fuzz/PictureLimits.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static platform::data::Jpeg jpeg;
  // The picture and the buffers are kept from one input to the next, so a refused input must also
  // clear the pixels an earlier one decoded.
  static platform::data::JpegImage image;
  static std::vector<std::uint8_t> encoded;
  const platform::data::JpegLimits limits = fuzz::PictureLimits();
  // The last byte picks the row order but stays part of the data given to the decoder.
  const bool flip = fuzz::BottomRowFirst(data, size);
  if (!jpeg.Decode({data, size}, image, limits, nullptr, flip)) {
    if (image.width != 0 || image.height != 0 || !image.rgba.empty()) {
      std::fprintf(stderr, "a refused picture left pixels behind\n");
      std::abort();
    }
    return 0;
  }
  // Four bytes per pixel: a 3x2 picture must hold exactly 24. The cast comes first so that the
  // product is computed in size_t.
  if (image.width <= 0 || image.height <= 0 || image.width > limits.maxWidth || image.height > limits.maxHeight ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    std::fprintf(stderr, "decoded %dx%d with %zu bytes\n", image.width, image.height, image.rgba.size());
    std::abort();
  }
  // The 4 matches the RGBA layout checked above.
  if (!jpeg.Encode(image.rgba.data(), image.width, image.height, 4, 50, encoded)) {
    std::fprintf(stderr, "a decoded picture does not encode\n");
    std::abort();
  }
  return 0;
}
