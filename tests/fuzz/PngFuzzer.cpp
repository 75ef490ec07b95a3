// The PNG decoder on any bytes (a player's picture named by a leaderboard line), in both row orders.
#include "platform/data/Png.h"
#include "tests/fuzz/PictureLimits.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Kept between inputs, so the check after a refusal also catches pixels left from an earlier
  // picture.
  static platform::data::JpegImage image;
  const platform::data::JpegLimits limits = fuzz::PictureLimits();
  const bool flip = fuzz::BottomRowFirst(data, size);
  if (!platform::data::Png::Decode({data, size}, image, limits, nullptr, flip)) {
    if (image.width != 0 || image.height != 0 || !image.rgba.empty()) {
      std::fprintf(stderr, "a refused picture left pixels behind\n");
      std::abort();
    }
    return 0;
  }
  // The pixel limit is checked apart from the sides: 512x512 keeps within both side limits but has
  // 262144 pixels, over the 65536 allowed, while 512x128 just fits.
  if (image.width <= 0 || image.height <= 0 || image.width > limits.maxWidth || image.height > limits.maxHeight ||
      static_cast<std::size_t>(image.width) * image.height > limits.maxPixels ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    std::fprintf(stderr, "decoded %dx%d with %zu bytes\n", image.width, image.height, image.rgba.size());
    std::abort();
  }
  return 0;
}
