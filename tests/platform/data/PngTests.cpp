// PNG decoding of outside pictures: the rows in either order, and every kind of bad data refused with
// the picture left empty.

#include "platform/data/Png.h"
#include "tests/platform/testing/TestPictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform::data::test {
namespace {

// A PNG of `width` x `height` whose pixel (x, y) from the top is (x, y, 7, 255).
std::vector<std::uint8_t> Encode(int width, int height) {
  // Red holds the column and green the row, so one byte of a decoded picture tells where its pixel
  // came from. Both are cast to a byte, so sizes above 256 would repeat values.
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels.insert(pixels.end(), {std::uint8_t(x), std::uint8_t(y), 7, 255});
  }
  const std::string png = platform::test::PngBytes(width, height, pixels);
  // An ASSERT cannot stand here, since it returns nothing from a function that must return bytes.
  EXPECT_FALSE(png.empty());
  return std::vector<std::uint8_t>(png.begin(), png.end());
}

TEST(PngTest, DecodesTopDownOrBottomUp) {
  const auto data = Encode(3, 2);
  JpegImage image;
  ASSERT_TRUE(Png::Decode(data, image));
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.rgba[1], 0) << "the top row first";
  ASSERT_TRUE(Png::Decode(data, image, {}, nullptr, true));
  EXPECT_EQ(image.rgba[1], 1) << "the bottom row first";
  // Byte 8 is the red of the third pixel, so x = 2 shows that the columns keep their order when
  // the rows are turned over.
  EXPECT_EQ(image.rgba[4 * 2], 2);
}

TEST(PngTest, BadDataIsRefusedAndLeavesNoPicture) {
  const auto good = Encode(40, 30);
  JpegLimits small;
  small.maxWidth = 32;
  JpegLimits fewBytes;
  // The limit is one byte short of the file, the closest size that must be refused.
  fewBytes.maxInputBytes = good.size() - 1;
  std::vector<std::uint8_t> flipped = good;
  // Inverting all eight bits changes the byte whatever its value was.
  flipped[good.size() / 2] ^= 0xff;
  struct Case {
    const char* name;
    std::vector<std::uint8_t> data;
    JpegLimits limits;
  };
  const Case cases[] = {
      {"empty", {}, {}},
      {"text", {'h', 'e', 'l', 'l', 'o'}, {}},
      {"the signature alone", std::vector<std::uint8_t>(good.begin(), good.begin() + 8), {}},
      {"cut in the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 20), {}},
      {"cut in the pixels", std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() * 2 / 3)), {}},
      {"a damaged byte", flipped, {}},
      {"wider than allowed", good, small},
      {"more bytes than allowed", good, fewBytes},
  };
  for (const Case& c : cases) {
    // The picture starts out filled, so a refusal passes only if Decode clears what an earlier
    // picture left.
    JpegImage image{5, 5, std::vector<std::uint8_t>(100, 1)};
    std::string error;
    EXPECT_FALSE(Png::Decode(c.data, image, c.limits, &error)) << c.name;
    EXPECT_TRUE(image.rgba.empty() && image.width == 0) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

}  // namespace
}  // namespace platform::data::test
