/*
 * Turns an uploaded PNG or JPEG into a small square JPEG, and draws a placeholder figure for an
 * account without a picture. An upload passes a size check, one of two decoders, a centred crop
 * with averaging, and then the encoder. Both paths share that encoder, which reports failure as an
 * empty string: FromUpload turns it into an error, while Default hands it on as it is. Nothing is
 * kept between calls.
 */
#include "server/services/SocialPicture.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/data/Jpeg.h"
#include "platform/data/Png.h"

namespace server::services {
namespace {

constexpr int kQuality = 85;

// The span points into `text` without copying, so it must not outlive the upload's bytes.
std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string Encode(const std::vector<std::uint8_t>& rgba, int side) {
  platform::data::Jpeg codec;
  std::vector<std::uint8_t> out;
  if (!codec.Encode(rgba.data(), side, side, 4, kQuality, out)) return {};
  return {reinterpret_cast<const char*>(out.data()), out.size()};
}

// The centred square of `image`, box-filtered down to `side` (each output pixel averages its area).
std::vector<std::uint8_t> SquareDown(const platform::data::JpegImage& image, int side) {
  // A 400 x 300 image gives square 300, left 50 and top 0. Scaled to 128, output row 0 averages
  // source rows 0 and 1, row 1 takes rows 2 and 3, and row 127 takes 297 to 299.
  const int square = std::min(image.width, image.height);
  const int left = (image.width - square) / 2;
  const int top = (image.height - square) / 2;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(side) * side * 4, 255);
  for (int y = 0; y < side; ++y) {
    const int y0 = top + y * square / side;
    // At least one source row is always taken, which keeps `count` below from being zero.
    const int y1 = std::max(y0 + 1, top + (y + 1) * square / side);
    for (int x = 0; x < side; ++x) {
      const int x0 = left + x * square / side;
      const int x1 = std::max(x0 + 1, left + (x + 1) * square / side);
      std::uint64_t sum[3] = {0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        const std::uint8_t* row = image.rgba.data() + (static_cast<std::size_t>(sy) * image.width + x0) * 4;
        for (int sx = x0; sx < x1; ++sx, row += 4) {
          // Transparent areas of a PNG come out on white, as the game shows them on a light card.
          const unsigned alpha = row[3];
          // A channel of 100 at alpha 128 becomes (12800 + 32385) / 255 = 177. The result never
          // exceeds 255, so the averages fit a byte.
          for (int c = 0; c < 3; ++c) sum[c] += (row[c] * alpha + 255 * (255 - alpha)) / 255;
        }
      }
      const std::uint64_t count = static_cast<std::uint64_t>(y1 - y0) * static_cast<std::uint64_t>(x1 - x0);
      std::uint8_t* pixel = out.data() + (static_cast<std::size_t>(y) * side + x) * 4;
      for (int c = 0; c < 3; ++c) pixel[c] = static_cast<std::uint8_t>(sum[c] / count);
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> SocialPicture::FromUpload(std::string_view bytes, std::string& error) {
  if (bytes.empty()) return error = "the picture is empty", std::nullopt;
  if (bytes.size() > kMaxUploadBytes) {
    return error = "the picture is larger than " + std::to_string(kMaxUploadBytes) + " bytes", std::nullopt;
  }
  platform::data::JpegLimits limits;
  limits.maxWidth = kMaxUploadSide;
  limits.maxHeight = kMaxUploadSide;
  limits.maxPixels = static_cast<std::size_t>(kMaxUploadSide) * kMaxUploadSide;
  limits.maxInputBytes = kMaxUploadBytes;
  platform::data::JpegImage image;
  std::string why;
  bool decoded = false;
  if (platform::data::Png::IsPng(AsBytes(bytes))) {
    decoded = platform::data::Png::Decode(AsBytes(bytes), image, limits, &why);
  } else {
    platform::data::Jpeg codec;
    decoded = codec.Decode(AsBytes(bytes), image, limits, &why);
  }
  if (!decoded || image.width < 1 || image.height < 1) {
    return error = "the picture is not a PNG or JPEG of at most " + std::to_string(kMaxUploadSide) + " pixels a side",
           std::nullopt;
  }
  // Small pictures are never enlarged: 1000 x 800 gives 128, but 90 x 60 gives 60.
  const int side = std::min({kSide, image.width, image.height});
  std::string jpeg = Encode(SquareDown(image, side), side);
  if (jpeg.empty()) return error = "the picture could not be stored", std::nullopt;
  return jpeg;
}

std::string SocialPicture::Default(std::string_view userId) {
  const std::size_t seed = std::hash<std::string_view>{}(userId);
  // Each channel lies between 80 and 199, darker than the figure's 230, so the figure stands out
  // on any colour. A seed of 1000 gives 120, 83, 80. std::hash promises equal results only within
  // one run of the program, so the colour may change after a restart.
  const std::uint8_t background[3] = {static_cast<std::uint8_t>(80 + seed % 120),
                                      static_cast<std::uint8_t>(80 + (seed >> 8) % 120),
                                      static_cast<std::uint8_t>(80 + (seed >> 16) % 120)};
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSide) * kSide * 4, 255);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      // A head (a disc) over shoulders (the top of a larger disc), in a light tone.
      const int hx = x - kSide / 2, hy = y - kSide * 3 / 8;
      const int bx = x - kSide / 2, by = y - kSide * 21 / 20;
      // With a side of 128 the head is centred at (64, 48) with radius 25, and the shoulders at
      // (64, 134), below the picture, with radius 57. A strip of background stays between them as
      // a neck.
      const bool figure = hx * hx + hy * hy < (kSide / 5) * (kSide / 5) ||
                          bx * bx + by * by < (kSide * 9 / 20) * (kSide * 9 / 20);
      std::uint8_t* pixel = rgba.data() + (static_cast<std::size_t>(y) * kSide + x) * 4;
      for (int c = 0; c < 3; ++c) pixel[c] = figure ? static_cast<std::uint8_t>(230) : background[c];
    }
  }
  return Encode(rgba, kSide);
}

}  // namespace server::services
