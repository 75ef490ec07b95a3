/*
 * Encodes a small synthetic gradient to JPEG, decodes it again and compares size, colour and row
 * order. Other tests feed the decoder cut-off, random or falsely labelled data and expect a
 * refusal with an error text and an emptied image. One Jpeg object often serves many calls within
 * a test, because it must stay usable after a failure and reuse its memory between frames.
 * Gradient supplies the pixels, EncodedFrame a ready-made 60 x 80 picture and ClaimSize a header
 * that lies about its size.
 */
#include "platform/data/Jpeg.h"

#include "tests/platform/testing/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace platform::data::test {
namespace {

// A live-view sized frame: red rises to the right, green downwards, blue is constant.
std::vector<std::uint8_t> Gradient(int width, int height, int channels) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * channels));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &pixels[static_cast<std::size_t>((y * width + x) * channels)];
      // Divides by width - 1 so that the last column reaches exactly 255; width and height must
      // therefore be at least 2.
      p[0] = static_cast<std::uint8_t>(x * 255 / (width - 1));
      p[1] = static_cast<std::uint8_t>(y * 255 / (height - 1));
      p[2] = 96;
      // Deliberately far from 255, so that a decoded alpha of 255 can't have been carried over
      // from the source.
      if (channels == 4) p[3] = 10;
    }
  }
  return pixels;
}

double MeanError(const std::vector<std::uint8_t>& source, int channels, const JpegImage& image) {
  double total = 0;
  const int pixels = image.width * image.height;
  for (int i = 0; i < pixels; ++i) {
    // The source advances by its own channel count and the decoded image by 4. The bytes are
    // widened to int before subtracting, so a negative difference doesn't wrap.
    for (int c = 0; c < 3; ++c) total += std::abs(source[i * channels + c] - image.rgba[i * 4 + c]);
  }
  return total / (pixels * 3.0);
}

std::vector<std::uint8_t> EncodedFrame(Jpeg& jpeg) {
  std::vector<std::uint8_t> encoded;
  const auto pixels = Gradient(60, 80, 3);
  EXPECT_TRUE(jpeg.Encode(pixels.data(), 60, 80, 3, kDefaultJpegQuality, encoded));
  return encoded;
}

TEST(Jpeg, RoundTripKeepsSizeAndColours) {
  Jpeg jpeg;
  for (int channels : {3, 4}) {
    const auto pixels = Gradient(60, 80, channels);
    std::vector<std::uint8_t> encoded;
    std::string error;
    ASSERT_TRUE(jpeg.Encode(pixels.data(), 60, 80, channels, 90, encoded, &error)) << error;
    EXPECT_GT(encoded.size(), 100u);
    // 60 * 80 * 3 = 14400 bytes is the raw size, which the encoded picture must beat.
    EXPECT_LT(encoded.size(), 60u * 80u * 3u);
    JpegImage image;
    ASSERT_TRUE(jpeg.Decode(encoded, image, {}, &error)) << error;
    EXPECT_EQ(image.width, 60);
    EXPECT_EQ(image.height, 80);
    ASSERT_EQ(image.rgba.size(), 60u * 80u * 4u);
    // JPEG loses detail, so the mean difference per channel is limited instead of asking for equal
    // pixels.
    EXPECT_LT(MeanError(pixels, channels, image), 4.0) << channels;
    EXPECT_EQ(image.rgba[3], 255);
  }
}

TEST(Jpeg, LowerQualityGivesSmallerFiles) {
  Jpeg jpeg;
  const auto pixels = Gradient(60, 80, 3);
  std::vector<std::uint8_t> low, high;
  ASSERT_TRUE(jpeg.Encode(pixels.data(), 60, 80, 3, 10, low));
  ASSERT_TRUE(jpeg.Encode(pixels.data(), 60, 80, 3, 100, high));
  EXPECT_LT(low.size(), high.size());
}

TEST(Jpeg, BottomRowFirstFlipsTheRows) {
  Jpeg jpeg;
  const auto pixels = Gradient(60, 80, 3);  // green grows downwards in memory
  std::vector<std::uint8_t> encoded;
  // The final argument makes the encoder treat the last row in memory as the top of the picture.
  ASSERT_TRUE(jpeg.Encode(pixels.data(), 60, 80, 3, 90, encoded, nullptr, true));
  JpegImage image;
  ASSERT_TRUE(jpeg.Decode(encoded, image));
  EXPECT_GT(image.rgba[1], 240);                         // the picture's top row is memory's last row
  // The green byte of the first pixel in row 79, the bottom row.
  EXPECT_LT(image.rgba[(79 * 60) * 4 + 1], 15);
  ASSERT_TRUE(jpeg.Decode(encoded, image, {}, nullptr, true));
  EXPECT_LT(image.rgba[1], 15);                          // read back bottom first it matches memory again
}

TEST(Jpeg, BadEncodeArgumentsAreRefused) {
  Jpeg jpeg;
  const auto pixels = Gradient(4, 4, 3);
  // Starts with contents to show that a refused call empties the output instead of leaving old
  // bytes behind.
  std::vector<std::uint8_t> out{1, 2, 3};
  EXPECT_FALSE(jpeg.Encode(nullptr, 4, 4, 3, 75, out));
  EXPECT_FALSE(jpeg.Encode(pixels.data(), 0, 4, 3, 75, out));
  EXPECT_FALSE(jpeg.Encode(pixels.data(), 4, 4, 2, 75, out));
  EXPECT_TRUE(out.empty());
}

TEST(Jpeg, CorruptOrTruncatedInputIsRefusedCleanly) {
  Jpeg jpeg;
  const auto encoded = EncodedFrame(jpeg);
  std::vector<std::vector<std::uint8_t>> cases;
  cases.push_back({});
  cases.push_back({0xFF, 0xD8});
  // The cuts range from inside the header to 40 bytes before the end. The longest has an intact
  // header and nearly the whole picture; libjpeg only warns about such an early end, yet Decode
  // must refuse it.
  for (std::size_t keep : {std::size_t{20}, encoded.size() / 4, encoded.size() / 2, encoded.size() - 40}) {
    cases.emplace_back(encoded.begin(), encoded.begin() + static_cast<std::ptrdiff_t>(keep));
  }
  // A fixed seed gives the same noise on each run, so a failing case number can be reproduced.
  std::mt19937 random(3);
  for (int i = 0; i < 20; ++i) {
    // At least 64 bytes, so the start marker can be written into the first two.
    std::vector<std::uint8_t> noise(64 + random() % 4000);
    for (auto& b : noise) b = static_cast<std::uint8_t>(random());
    if (i % 2 == 0) noise[0] = 0xFF, noise[1] = 0xD8;  // noise behind a valid start marker
    cases.push_back(std::move(noise));
  }
  for (std::size_t i = 0; i < cases.size(); ++i) {
    JpegImage image;
    // A stale value that a failed Decode has to reset to 0.
    image.width = 9;
    std::string error;
    EXPECT_FALSE(jpeg.Decode(cases[i], image, {}, &error)) << "case " << i;
    EXPECT_FALSE(error.empty()) << "case " << i;
    EXPECT_EQ(image.width, 0);
    EXPECT_TRUE(image.rgba.empty());
  }
  JpegImage image;
  EXPECT_TRUE(jpeg.Decode(encoded, image));  // the decoder is still usable afterwards
}

// Rewrites the size of the baseline frame header (SOF0) of an encoded picture.
void ClaimSize(std::vector<std::uint8_t>& jpeg, int width, int height) {
  // Stops while i + 8 is still inside the data, as that is the last byte written below.
  for (std::size_t i = 0; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      // After the two marker bytes come a two-byte length and one byte of precision, then height
      // and width, high byte first. 65500 is 0xFFDC, stored as FF DC.
      jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
      jpeg[i + 6] = static_cast<std::uint8_t>(height);
      jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
      jpeg[i + 8] = static_cast<std::uint8_t>(width);
      return;
    }
  }
  ADD_FAILURE() << "no SOF0 marker";
}

TEST(Jpeg, HugeClaimedSizeIsRefusedBeforeAllocating) {
  Jpeg jpeg;
  auto encoded = EncodedFrame(jpeg);
  // A header's size fields are 16 bits, and libjpeg itself stops at 65500.
  ClaimSize(encoded, 65500, 65500);
  JpegImage image;
  std::string error;
  {
    // Counts during the Decode call alone. Small allocations are allowed, but the claimed picture
    // would need 65500 * 65500 * 4 bytes, about 17 GB, so the size must be checked before the
    // pixel buffer is made.
    platform::test::AllocationCounter counter;
    EXPECT_FALSE(jpeg.Decode(encoded, image, {}, &error));
    EXPECT_LT(counter.LargestBytes(), 4096u);
  }
  EXPECT_NE(error.find("65500 x 65500"), std::string::npos) << error;

  // Each limit on its own, against a 60 x 80 frame.
  struct Case {
    JpegLimits limits;
    bool accepted;
  };
  // The limits are inclusive: the first case fits exactly, with 60 * 80 = 4800 pixels. The next
  // three fall short by one in width, height and pixel count.
  const Case cases[] = {
      {{60, 80, 4800, 1u << 20}, true},
      {{59, 80, 1u << 30, 1u << 20}, false},
      {{60, 79, 1u << 30, 1u << 20}, false},
      {{4096, 4096, 4799, 1u << 20}, false},
      {{4096, 4096, 1u << 30, 100}, false},
  };
  const auto frame = EncodedFrame(jpeg);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(jpeg.Decode(frame, image, cases[i].limits), cases[i].accepted) << "case " << i;
  }
}

TEST(Jpeg, RepeatedFramesReuseTheBuffers) {
  Jpeg jpeg;
  const auto pixels = Gradient(60, 80, 3);
  std::vector<std::uint8_t> encoded;
  JpegImage image;
  ASSERT_TRUE(jpeg.Encode(pixels.data(), 60, 80, 3, 75, encoded));
  ASSERT_TRUE(jpeg.Decode(encoded, image));
  // The first round above has already grown the buffers to size. Ten more rounds with the same
  // frame must then fit in them without a single allocation.
  platform::test::AllocationCounter counter;
  for (int frame = 0; frame < 10; ++frame) {
    ASSERT_TRUE(jpeg.Encode(pixels.data(), 60, 80, 3, 75, encoded));
    ASSERT_TRUE(jpeg.Decode(encoded, image));
  }
  EXPECT_EQ(counter.Count(), 0);
}

}  // namespace
}  // namespace platform::data::test
