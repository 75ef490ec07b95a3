/*
 * Decodes PNG bytes into an RGBA picture through libpng's simplified API, in two stages. The first
 * reads the header, so the size can be held against the limits; the second fills the pixel buffer
 * sized from it. Failures go through one helper that empties the picture.
 */
#include "platform/data/Png.h"

#include <png.h>

#include <cstring>
#include <string>
#include <utility>

namespace platform::data {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool Fail(JpegImage& image, std::string* error, std::string text) {
  image = {};
  if (error) *error = std::move(text);
  return false;
}

}  // namespace

bool Png::IsPng(std::span<const std::uint8_t> data) {
  return data.size() >= sizeof kSignature && std::memcmp(data.data(), kSignature, sizeof kSignature) == 0;
}

bool Png::Decode(std::span<const std::uint8_t> data, JpegImage& image, const JpegLimits& limits, std::string* error,
                 bool bottomRowFirst) {
  if (data.size() > limits.maxInputBytes) return Fail(image, error, "PNG data is larger than allowed");
  if (!IsPng(data)) return Fail(image, error, "not PNG data");
  png_image png;
  // libpng needs the struct zeroed and its version set before the first read call.
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data.data(), data.size())) {
    return Fail(image, error, std::string("PNG header: ") + png.message);
  }
  const std::size_t w = png.width, h = png.height;
  if (w == 0 || h == 0 || w > static_cast<std::size_t>(limits.maxWidth) || h > static_cast<std::size_t>(limits.maxHeight) ||
      w * h > limits.maxPixels) {
    // A successful header read leaves libpng holding memory, so the exits from here on free it.
    png_image_free(&png);
    return Fail(image, error, "PNG picture is larger than allowed");
  }
  // Set after the header read, which stores the file's own format here. RGBA takes 4 bytes a
  // pixel: 100 x 50 needs 20000 bytes, with a stride of 400.
  png.format = PNG_FORMAT_RGBA;
  image.width = static_cast<int>(w);
  image.height = static_cast<int>(h);
  image.rgba.resize(w * h * 4);
  const auto stride = static_cast<png_int_32>(w * 4);
  // A negative stride has libpng put the bottom row first.
  if (!png_image_finish_read(&png, nullptr, image.rgba.data(), bottomRowFirst ? -stride : stride, nullptr)) {
    const std::string message = png.message;
    png_image_free(&png);
    return Fail(image, error, "PNG data: " + message);
  }
  png_image_free(&png);
  return true;
}

}  // namespace platform::data
