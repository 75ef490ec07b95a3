// The test card carries its number through the whole path of a live frame: painted into a render
// target, read back into a picture, encoded as JPEG, decoded within the frame's limits, read again.

#include "platform/data/Jpeg.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/TestCard.h"
#include "platform/render/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace platform::render::test {
namespace {

struct CardCase {
  int width, height;
  std::uint32_t number;
  int quality;
};

class TestCardThroughJpeg : public ::testing::TestWithParam<CardCase> {};

TEST_P(TestCardThroughJpeg, TheNumberSurvivesEncodingAndDecoding) {
  const CardCase c = GetParam();
  render::RenderTexture target(c.width, c.height);
  const auto before = target.Version();
  render::TestCard::Paint(target, c.number);
  EXPECT_GT(target.Version(), before) << "painting counts as a drawn frame";

  render::Texture2D frame(c.width, c.height);
  ASSERT_TRUE(frame.ReadPixels(target, {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)}, 0, 0));
  data::Jpeg codec;
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(frame.EncodeToJpg(codec, bytes, c.quality));
  render::Texture2D received;
  data::JpegLimits limits;
  limits.maxWidth = c.width;
  limits.maxHeight = c.height;
  ASSERT_TRUE(received.LoadJpg(codec, bytes, limits));
  const auto read = render::TestCard::Read(received);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, c.number & 0xFFFFFFu);
}

INSTANTIATE_TEST_SUITE_P(Frames, TestCardThroughJpeg,
                         ::testing::Values(CardCase{60, 80, 0, 75}, CardCase{60, 80, 1, 75}, CardCase{60, 80, 4321, 75},
                                           CardCase{60, 80, 0xFFFFFF, 75}, CardCase{60, 80, 0xABCDEF, 30},
                                           CardCase{60, 80, 0x1000001, 75},  // only the 24 low bits travel
                                           CardCase{128, 128, 777, 75}));

TEST(TestCard, APictureWithoutTheMarksCarriesNoNumber) {
  render::Texture2D plain(60, 80);  // black
  EXPECT_FALSE(render::TestCard::Read(plain).has_value());
  render::Texture2D tiny(4, 4);
  EXPECT_FALSE(render::TestCard::Read(tiny).has_value());
  render::Texture2D flipped(60, 80);
  render::RenderTexture target(60, 80);
  render::TestCard::Paint(target, 99);
  // Upside down the marks swap places: not read as a card.
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 60; ++x) flipped.SetPixel32(x, 79 - y, target.Pixels()[static_cast<size_t>(y) * 60 + x]);
  }
  EXPECT_FALSE(render::TestCard::Read(flipped).has_value());
}

TEST(TestCard, ATargetDrawnOnRequestWaitsForTheRequest) {
  render::RenderTexture target(60, 80);
  EXPECT_TRUE(target.DrawRequested()) << "an ordinary target is drawn every frame";
  target.drawOnRequest = true;
  EXPECT_FALSE(target.DrawRequested());
  target.RequestDraw();
  EXPECT_TRUE(target.DrawRequested());
  target.ClearDrawRequest();
  EXPECT_FALSE(target.DrawRequested());
}

}  // namespace
}  // namespace platform::render::test
