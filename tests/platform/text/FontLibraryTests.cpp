/*
 * Checks font loading, refusal of unusable files, fallback chains and glyph rendering against the
 * Noto fonts installed under /usr/share/fonts. Each test builds its own FontLibrary, so ids and
 * cached faces do not carry over between tests. The tests need those font files in place, and the
 * first also takes its list of fonts from the language test data.
 */
#include "platform/text/FontLibrary.h"

#include "tests/platform/text/TextTestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace platform::text::test {
namespace {

using text::FontId;
using text::FontLibrary;
using text::kNoFont;

const std::string kNotoRegular = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
const std::string kCjkRegular = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

TEST(FontLibrary, LoadsEveryLanguageFontAndCachesFaces) {
  FontLibrary fonts;
  const auto languages = test::LoadLanguages();
  ASSERT_EQ(languages.size(), 11u);
  for (const auto& l : languages) {
    for (const auto* file : {&l.fontA, &l.fontB}) {
      std::string error;
      const FontId id = fonts.LoadFace(*file, &error);
      ASSERT_NE(id, kNoFont) << l.code << ": " << error;
      // A second load of the same path and face must give the first id back.
      EXPECT_EQ(fonts.LoadFace(*file), id) << "a face is loaded once";
      EXPECT_EQ(fonts.FaceFile(id).path, file->path);
      EXPECT_GT(fonts.Metrics(id).unitsPerEm, 0);
    }
  }
  // The collection's faces are distinct faces of one file, and each has its own language's glyphs.
  const FontId jp = fonts.Load(kCjkRegular, 0), kr = fonts.Load(kCjkRegular, 1), cn = fonts.Load(kCjkRegular, 2);
  EXPECT_NE(jp, kr);
  EXPECT_NE(kr, cn);
  EXPECT_TRUE(fonts.HasChar(kr, U'한'));
  EXPECT_TRUE(fonts.HasChar(jp, U'タ'));
  EXPECT_TRUE(fonts.HasChar(cn, U'点'));
}

TEST(FontLibrary, UnusableFilesAreRefusedWithTheFileNamed) {
  // The process id in the name keeps test processes that run side by side from writing and
  // removing each other's file.
  const std::string notAFont = ::testing::TempDir() + "/not-a-font-" + std::to_string(::getpid()) + ".ttf";
  { std::ofstream(notAFont) << "this is plain text, not a font"; }
  // Each reason is a fragment that the error must contain beside the path. The last case shows
  // that a directory is reported as missing, like a file that does not exist.
  struct Case {
    std::string path;
    int face;
    std::string reason;
  } cases[] = {
      {"/usr/share/fonts/truetype/noto/NoSuchFont-Regular.ttf", 0, "missing"},
      {notAFont, 0, "not a font"},
      {kNotoRegular, 7, "no such face"},
      {kNotoRegular, -1, "no such face"},
      {"/usr/share/fonts", 0, "missing"},
  };
  FontLibrary fonts;
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(fonts.Load(c.path, c.face, &error), kNoFont) << c.path;
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  // A refused load must leave no face behind, even where the file itself is a good font and only
  // the face number is wrong.
  EXPECT_EQ(fonts.Count(), 0);
  std::remove(notAFont.c_str());
}

TEST(FontLibrary, FallbackChainFollowsTheRequestedWeightAndSkipsMissingFiles) {
  FontLibrary fonts;
  const FontId arabicBold = fonts.Load("/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf", 0);
  ASSERT_NE(arabicBold, kNoFont);
  std::vector<FontId> chain;
  fonts.FallbackChain(arabicBold, chain);
  ASSERT_EQ(chain.size(), 5u) << "Arabic bold, then Noto Sans and the three CJK faces in bold";
  EXPECT_EQ(chain[0], arabicBold);
  EXPECT_TRUE(test::EndsWith(fonts.FaceFile(chain[1]).path, "NotoSans-Bold.ttf"));
  for (std::size_t i = 2; i < 5; ++i) {
    EXPECT_TRUE(test::EndsWith(fonts.FaceFile(chain[i]).path, "NotoSansCJK-Bold.ttc"));
    // Entries 2, 3 and 4 of the chain are faces 0, 1 and 2 of the one collection file.
    EXPECT_EQ(fonts.FaceFile(chain[i]).face, static_cast<int>(i) - 2);
  }

  fonts.SetFallbacks({{"/nonexistent/Font.ttf", 0}, {kNotoRegular, 0}}, {});
  // With kNoFont there is no leading face, so the chain holds fallbacks alone. The vector still
  // has five entries from the call above; a size of 1 shows that the call replaces them rather
  // than appending.
  fonts.FallbackChain(kNoFont, chain);
  ASSERT_EQ(chain.size(), 1u) << "only the fallback that exists";
  EXPECT_EQ(fonts.FaceFile(chain[0]).path, kNotoRegular);
}

TEST(FontLibrary, RendersCoverageAndClampsHugeSizes) {
  FontLibrary fonts;
  const FontId id = fonts.Load(kNotoRegular, 0);
  ASSERT_NE(id, kNoFont);
  text::GlyphBitmap bmp;
  ASSERT_TRUE(fonts.RenderGlyph(id, fonts.CharIndex(id, U'A'), 32, bmp));
  EXPECT_GT(bmp.width, 10);
  EXPECT_GT(bmp.height, 15);
  EXPECT_GT(bmp.top, 15);
  int ink = 0;
  // Walks height times pitch bytes, the whole buffer, and counts those with more than half
  // coverage.
  for (int i = 0; i < bmp.height * bmp.pitch; ++i) ink += bmp.pixels[i] > 128;
  EXPECT_GT(ink, 20);
  // Asking for 100000 pixels still succeeds; the glyph comes out no taller than kMaxPixelSize.
  ASSERT_TRUE(fonts.RenderGlyph(id, fonts.CharIndex(id, U'A'), 100000, bmp));
  EXPECT_LE(bmp.height, FontLibrary::kMaxPixelSize);
  EXPECT_FALSE(fonts.RenderGlyph(id, 1u << 30, 32, bmp)) << "a glyph index the face lacks";
  EXPECT_FALSE(fonts.RenderGlyph(kNoFont, 1, 32, bmp));
}

}  // namespace
}  // namespace platform::text::test
