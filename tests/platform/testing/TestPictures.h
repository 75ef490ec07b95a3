#pragma once
// PNG pictures made in memory for tests that serve or load pictures (the binary links libpng).

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform::test {

// `rgba` (width x height x 4 bytes, top row first) as PNG bytes; "" when libpng refuses.
inline std::string PngBytes(int width, int height, const std::vector<std::uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) return "";
  out.resize(size);
  return out;
}

}  // namespace platform::test
