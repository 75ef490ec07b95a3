/*
 * Checks textures from the outside through a handful of small pictures whose colours reveal where
 * each pixel came from. One group sends a picture through a JPEG codec and back, feeds the loader
 * bad data, and repeats frames under an allocation counter. The other groups cover copying from a
 * render target, whole-picture setters, and the cutting of a sprite's rectangle to its texture.
 * Refused calls are followed by reads of the old size, pixels or version, because a failure must
 * leave the texture as it was.
 */
#include "platform/render/RenderTexture.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "tests/platform/testing/AllocationCounter.h"
#include "tests/platform/testing/ExpectErrors.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace platform::render::test {
namespace {

// A picture with a different colour in each quarter, so that a flipped or shifted copy shows.
Texture2D Quarters(int w, int h) {
  Texture2D t(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Row 0 is the bottom of the picture, so "top" means the larger y. In a 64 x 48 picture, (8,
      // 8) has 8 < 32 and 8 < 24 and is green, while (8, 40) is red.
      const bool right = x >= w / 2, top = y >= h / 2;
      t.SetPixel32(x, y, top ? (right ? Color32{250, 250, 250} : Color32{240, 20, 20})
                             : (right ? Color32{20, 20, 240} : Color32{20, 200, 20}));
    }
  }
  return t;
}

bool Near(Color32 a, Color32 b, int tolerance) {
  // The channels are promoted to int before subtracting, so a difference can be negative without
  // wrapping. Alpha is not compared, since JPEG carries none.
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

TEST(Texture2DJpeg, ARoundTripKeepsThePictureTheRightWayUp) {
  data::Jpeg codec;
  const Texture2D original = Quarters(64, 48);
  std::vector<std::uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(original.EncodeToJpg(codec, bytes, 90, &error)) << error;
  ASSERT_GT(bytes.size(), 100u);

  Texture2D copy;
  const auto versionBefore = copy.Version();
  ASSERT_TRUE(copy.LoadJpg(codec, bytes, {}, &error)) << error;
  EXPECT_NE(copy.Version(), versionBefore);
  ASSERT_EQ(copy.Width(), 64);
  ASSERT_EQ(copy.Height(), 48);
  // One probe per quarter, each at least 16 pixels from the borders at x = 32 and y = 24, where
  // lossy coding mixes colours. A copy loaded upside down would show red 240 instead of 20 at (8,
  // 8), far beyond the tolerance of 12.
  const int probes[][2] = {{8, 8}, {56, 8}, {8, 40}, {56, 40}};
  for (const auto& p : probes) {
    EXPECT_TRUE(Near(copy.GetPixel32(p[0], p[1]), original.GetPixel32(p[0], p[1]), 12)) << p[0] << "," << p[1];
  }
}

TEST(Texture2DJpeg, CorruptOrOversizedDataIsRefusedAndThePictureKept) {
  data::Jpeg codec;
  Texture2D avatar = Quarters(16, 16);
  std::vector<std::uint8_t> good;
  ASSERT_TRUE(avatar.EncodeToJpg(codec, good));

  std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 3));
  std::vector<std::uint8_t> garbage(200, 0x5a);
  std::vector<std::uint8_t> html = {'<', 'h', 't', 'm', 'l', '>'};
  data::JpegLimits tiny;
  // The good picture is 16 wide, so a limit of 8 refuses it for its size and not for its content.
  tiny.maxWidth = 8;
  const struct { std::vector<std::uint8_t>* data; data::JpegLimits limits; } cases[] = {
      {&truncated, {}}, {&garbage, {}}, {&html, {}}, {&good, tiny}};
  for (const auto& c : cases) {
    std::string error;
    // The same avatar goes through all four cases, so damage done by one of them would also show
    // in the next.
    const auto version = avatar.Version();
    EXPECT_FALSE(avatar.LoadJpg(codec, *c.data, c.limits, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(avatar.Version(), version);
    EXPECT_EQ(avatar.Width(), 16);
    // Compared exactly: these pixels were set directly and never came out of the codec.
    EXPECT_EQ(avatar.GetPixel32(2, 2), (Color32{20, 200, 20}));
  }
  std::vector<std::uint8_t> out;
  EXPECT_FALSE(Texture2D().EncodeToJpg(codec, out)) << "an empty texture has nothing to encode";
}

TEST(Texture2DPixels, ReadPixelsCopiesTheOverlapOnly) {
  RenderTexture target(8, 6);
  for (int y = 0; y < 6; ++y) {
    // Each pixel holds its own coordinates, x in red and y in green, so a copied pixel tells where
    // it was read.
    for (int x = 0; x < 8; ++x) target.MutablePixels()[y * 8 + x] = Color32(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0);
  }
  target.MarkFilled();
  Texture2D frame(4, 4);
  // Of the columns 6 to 9 and rows 4 to 7 asked for, the target has columns 6 to 7 and rows 4 to
  // 5. Those four pixels land on (1, 1) to (2, 2) of the frame; (3, 3) would need (8, 6).
  EXPECT_TRUE(frame.ReadPixels(target, {6, 4, 4, 4}, 1, 1));  // sticks out of the target's top-right
  EXPECT_EQ(frame.GetPixel32(1, 1), (Color32{6, 4, 0}));
  EXPECT_EQ(frame.GetPixel32(2, 2), (Color32{7, 5, 0}));
  EXPECT_EQ(frame.GetPixel32(3, 3), (Color32{0, 0, 0})) << "outside the target: left as it was";
  EXPECT_EQ(frame.GetPixel32(0, 0), (Color32{0, 0, 0}));
  // Nothing to copy in these three: a source beyond the target, a destination column past the
  // 4-wide frame, and a NaN corner, which compares false with any bound.
  EXPECT_FALSE(frame.ReadPixels(target, {20, 20, 4, 4}, 0, 0));
  EXPECT_FALSE(frame.ReadPixels(target, {0, 0, 4, 4}, 10, 0));
  EXPECT_FALSE(frame.ReadPixels(target, {std::nanf(""), 0, 4, 4}, 0, 0));
}

TEST(Texture2DPixels, WholePictureSettersRefuseTheWrongSize) {
  platform::test::ExpectErrors wrongCount("SetPixels: 3 pixels for a 2 x 2 texture"),
      badSize("texture size -1 x 4 is out of range");
  Texture2D t(2, 2);
  const std::vector<engine::Color> three(3, engine::Color::White());
  EXPECT_FALSE(t.SetPixels(three));
  const std::vector<engine::Color> four{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 0.5f}};
  EXPECT_TRUE(t.SetPixels(four));
  // The fourth colour belongs to (1, 1), as 1 * 2 + 1 = 3. Its alpha of 0.5 * 255 = 127.5 rounds
  // up to 128.
  EXPECT_EQ(t.GetPixel32(1, 1), (Color32{255, 255, 255, 128}));
  EXPECT_EQ(t.GetPixel32(5, 0), (Color32{0, 0, 0, 0})) << "outside reads clear";
  EXPECT_FALSE(t.Reinitialize(-1, 4));
  EXPECT_EQ(t.Width(), 2);
}

TEST(SpriteArea, TheRectangleIsCutToItsTexture) {
  auto texture = std::make_shared<Texture2D>(100, 50);
  auto whole = Sprite::Create(texture);
  EXPECT_EQ(whole->Area(), (Rect{0, 0, 100, 50}));
  auto part = Sprite::Create(texture, {50, 25, 100, 100});
  // 50 + 100 is cut at the width of 100 and 25 + 100 at the height of 50, which leaves 50 x 25.
  // Divided by the texture's size, all four UV numbers are 0.5, exact in a float.
  EXPECT_EQ(part->Area(), (Rect{50, 25, 50, 25}));
  EXPECT_EQ(part->UvRect(), (Rect{0.5f, 0.5f, 0.5f, 0.5f}));
}

}  // namespace
}  // namespace platform::render::test

namespace platform::render::test {
namespace {

TEST(Texture2DJpeg, LiveViewFramesOfOneSizeReuseTheirBuffers) {
  data::Jpeg codec;
  Texture2D sent = Quarters(60, 80);
  Texture2D shown;
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(sent.EncodeToJpg(codec, bytes));
  ASSERT_TRUE(shown.LoadJpg(codec, bytes));  // the first frame sizes every buffer
  // Counting starts after the first round trip, so the allocations that size the buffers are left
  // out.
  platform::test::AllocationCounter counter;
  for (int frame = 0; frame < 20; ++frame) {
    // Blackens one more pixel of the diagonal per frame, so the encoder gets a changed picture
    // each time. Frames 0 to 19 stay inside 60 x 80.
    sent.SetPixel32(frame, frame, Color32{0, 0, 0});
    ASSERT_TRUE(sent.EncodeToJpg(codec, bytes));
    ASSERT_TRUE(shown.LoadJpg(codec, bytes));
  }
  EXPECT_EQ(counter.Count(), 0);
}

}  // namespace
}  // namespace platform::render::test
