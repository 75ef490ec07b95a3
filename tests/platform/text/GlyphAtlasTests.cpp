/*
 * Checks how the glyph atlas caches, packs, grows and resets, and then the path from shaped text
 * through the atlas to an image and a PNG file. Glyphs enter the atlas through Find, which hands
 * back their pixel rectangle and uv coordinates. Generation is compared before and after to tell
 * when rectangles handed out earlier no longer hold. The tests read the Noto Sans file under
 * /usr/share/fonts.
 */
#include "platform/text/GlyphAtlas.h"

#include "platform/text/TextRasterizer.h"
#include "platform/text/TextShaper.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace platform::text::test {
namespace {

using text::AtlasGlyph;
using text::FontId;
using text::GlyphAtlas;

const std::string kSans = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";

bool Overlap(const AtlasGlyph& a, const AtlasGlyph& b) {
  // Strict comparisons let rectangles touch: one at x 0 with width 10 and one at x 10 do not
  // overlap, because 10 < 10 is false.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(GlyphAtlas, CachesGlyphsAndPacksThemApart) {
  text::FontLibrary fonts;
  const FontId f = fonts.Load(kSans, 0);
  GlyphAtlas atlas(fonts, 256, 256);
  std::vector<AtlasGlyph> placed;
  for (char32_t c = U'A'; c <= U'Z'; ++c) {
    AtlasGlyph g;
    ASSERT_TRUE(atlas.Find(f, fonts.CharIndex(f, c), 20, g));
    ASSERT_GT(g.width, 0);
    // The uv values are pixel positions divided by the atlas size, so x 64 in an atlas 256 wide
    // gives 0.25.
    EXPECT_FLOAT_EQ(g.u0, g.x / 256.0f);
    EXPECT_FLOAT_EQ(g.v1, (g.y + g.height) / 256.0f);
    for (const AtlasGlyph& p : placed) EXPECT_FALSE(Overlap(g, p));
    placed.push_back(g);
  }
  EXPECT_EQ(atlas.GlyphCount(), 26);
  const auto gen = atlas.Generation();
  const auto pixels = atlas.Pixels();
  AtlasGlyph again;
  ASSERT_TRUE(atlas.Find(f, fonts.CharIndex(f, U'A'), 20, again));
  EXPECT_EQ(again.x, placed[0].x);
  EXPECT_EQ(again.y, placed[0].y);
  EXPECT_EQ(atlas.GlyphCount(), 26) << "a cached glyph is not packed twice";
  // A cache hit must leave the generation and the pixels as they were, or users of the atlas would
  // refresh for nothing.
  EXPECT_EQ(atlas.Generation(), gen);
  EXPECT_EQ(atlas.Pixels(), pixels);
  // The same glyph at another size is another entry; a space has no ink and no place.
  ASSERT_TRUE(atlas.Find(f, fonts.CharIndex(f, U'A'), 40, again));
  EXPECT_GT(again.height, placed[0].height);
  AtlasGlyph space;
  ASSERT_TRUE(atlas.Find(f, fonts.CharIndex(f, U' '), 20, space));
  EXPECT_EQ(space.width, 0);
  EXPECT_FALSE(atlas.Find(text::kNoFont, 1, 20, space));
}

TEST(GlyphAtlas, GrowsKeepingPixelsThenStartsAfreshWhenFull) {
  text::FontLibrary fonts;
  const FontId f = fonts.Load(kSans, 0);
  GlyphAtlas atlas(fonts, 64, 128);
  AtlasGlyph first;
  ASSERT_TRUE(atlas.Find(f, fonts.CharIndex(f, U'W'), 30, first));
  // Samples the centre of the W; 64 is the row stride, equal to the atlas width at this point.
  const std::uint8_t ink = atlas.Pixels()[static_cast<std::size_t>(first.y + first.height / 2) * 64 + static_cast<std::size_t>(first.x + first.width / 2)];
  auto gen = atlas.Generation();
  int glyph = 36;  // glyph indices of Noto Sans letters and more
  // Packs one new glyph after another until the 64-pixel width no longer suffices and the atlas
  // grows.
  while (atlas.Grows() == 0) {
    AtlasGlyph g;
    ASSERT_TRUE(atlas.Find(f, static_cast<std::uint32_t>(glyph++), 30, g));
  }
  EXPECT_EQ(atlas.Width(), 128);
  EXPECT_GT(atlas.Generation(), gen) << "uv rectangles changed";
  AtlasGlyph w;
  ASSERT_TRUE(atlas.Find(f, fonts.CharIndex(f, U'W'), 30, w));
  EXPECT_FLOAT_EQ(w.u0, w.x / 128.0f) << "rescaled to the new size";
  // The same centre must hold the same value after growing, now read with a stride of 128 and from
  // the rectangle that Find gives anew.
  EXPECT_EQ(atlas.Pixels()[static_cast<std::size_t>(w.y + w.height / 2) * 128 + static_cast<std::size_t>(w.x + w.width / 2)], ink);
  gen = atlas.Generation();
  while (atlas.Resets() == 0) {
    AtlasGlyph g;
    ASSERT_TRUE(atlas.Find(f, static_cast<std::uint32_t>(glyph++), 30, g));
    // Ends the test with a failure if the atlas never resets, where the loop would otherwise run
    // on through the font.
    ASSERT_LT(glyph, 5000);
  }
  EXPECT_EQ(atlas.Width(), 128) << "never past the maximum";
  EXPECT_GT(atlas.Generation(), gen);
  EXPECT_EQ(atlas.GlyphCount(), 1) << "only the glyph that did not fit is back";
  EXPECT_FALSE(atlas.Dirty().Empty());
}

TEST(TextRasterizer, DrawsColouredGlyphsAndWritesPng) {
  text::FontLibrary fonts;
  GlyphAtlas atlas(fonts);
  text::TextShaper shaper(fonts);
  text::TextLayout l;
  text::TextStyle style;
  style.font = fonts.Load(kSans, 0);
  const std::string_view red = "RED", green = " GREEN";
  const text::TextSpan spans[] = {{red, {1, 0, 0, 1}}, {green, {0, 1, 0, 1}}};
  shaper.Shape(spans, style, l);
  text::RgbaImage image;
  // Four extra pixels each way, with the text drawn at (2, 2), leave a border of about two pixels
  // around it.
  image.Resize(static_cast<int>(l.width) + 4, static_cast<int>(l.height) + 4, engine::Color::Black());
  text::TextRasterizer raster(atlas);
  EXPECT_EQ(raster.Draw(l, 2, 2, image), 0);
  // Red ink left of the green word's first glyph, green ink right of it, nothing else.
  const float split = l.glyphs[4].x + 2;
  int redLeft = 0, greenRight = 0, wrong = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
      if (p[0] > 128 && x < split) ++redLeft;
      if (p[1] > 128 && x >= split - 1) ++greenRight;
      // Neither text colour nor the black background has any blue, so a single blue value above
      // zero means a wrong blend or channel order.
      if (p[2] > 0) ++wrong;
    }
  }
  EXPECT_GT(redLeft, 50);
  EXPECT_GT(greenRight, 50);
  EXPECT_EQ(wrong, 0);

  const std::string path = ::testing::TempDir() + "/text-raster-" + std::to_string(::getpid()) + ".png";
  std::string error;
  ASSERT_TRUE(text::TextRasterizer::WritePng(image, path, &error)) << error;
  std::ifstream in(path, std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  // A PNG file starts with the byte 0x89 followed by these three letters, hence the skip of one.
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  std::remove(path.c_str());
  EXPECT_FALSE(text::TextRasterizer::WritePng(image, "/nonexistent-dir/x.png", &error));
  EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos);
  // An image without pixels is refused even though the path could be written.
  EXPECT_FALSE(text::TextRasterizer::WritePng(text::RgbaImage{}, path, &error));
}

}  // namespace
}  // namespace platform::text::test
