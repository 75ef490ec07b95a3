// Renders one line of every language (its "Tap to play" in its font A), the Arabic line mixed with
// digits and Latin, and an Arabic sentence with colour tags, into one picture for people to look at
// (copied to docs/text/languages.png), and checks that every row has ink where its alignment puts it.

#include "platform/text/GlyphAtlas.h"
#include "platform/text/TextRasterizer.h"
#include "platform/text/TextShaper.h"
#include "platform/ui/RichText.h"
#include "tests/platform/text/TextTestData.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace platform::text::test {
namespace {

using engine::Color;
using text::TextAlign;
using text::TextLayout;
using text::TextStyle;

// rightToLeft both selects the alignment and states the direction that the shaper must detect by
// itself.
struct Row {
  std::string label;
  std::string markup;
  text::FontFaceFile font;
  bool rightToLeft = false;
};

TEST(LanguageLines, ElevenLanguagesRenderIntoOnePicture) {
  const auto languages = test::LoadLanguages();
  const auto tap = test::LoadTexts("menuTapToPlay");
  const auto bonus = test::LoadTexts("playBonusContent");
  ASSERT_EQ(languages.size(), 11u);
  ASSERT_EQ(tap.size(), 11u);
  ASSERT_EQ(bonus.size(), 11u);

  std::vector<Row> rows;
  // The three lists are matched by index, so tap[i] must belong to languages[i].
  for (std::size_t i = 0; i < languages.size(); ++i) rows.push_back({languages[i].code, tap[i], languages[i].fontA, languages[i].code == "SA"});
  // This row and the next take their fonts, and the next its sentence, from index 6, which ties
  // them to the order in which the test data lists the languages.
  rows.push_back({"SA", "النتيجة 1234 Plovantix", languages[6].fontA, true});
  rows.push_back({"SA", bonus[6], languages[6].fontB, true});

  text::FontLibrary fonts;
  text::GlyphAtlas atlas(fonts);
  text::TextShaper shaper(fonts);
  text::TextRasterizer raster(atlas);
  const int width = 900, rowHeight = 58, labelWidth = 70, margin = 16;
  text::RgbaImage image;
  // Thirteen rows of 58 pixels and two margins of 16 make a picture 786 pixels high.
  image.Resize(width, rowHeight * static_cast<int>(rows.size()) + 2 * margin, Color(0.11f, 0.13f, 0.2f, 1));

  TextStyle labelStyle;
  labelStyle.font = fonts.Load("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", 0);
  labelStyle.pixelSize = 18;
  TextLayout layout, label;
  std::vector<ui::TextRun> runs;
  std::vector<text::TextSpan> spans;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const Row& row = rows[r];
    // Adds the row's label and markup to every failure inside the loop, which would otherwise not
    // say which language broke.
    SCOPED_TRACE(row.label + ": " + row.markup);
    const int top = margin + static_cast<int>(r) * rowHeight;
    if (r % 2 == 1) text::TextRasterizer::FillRect(image, 0, top, width, rowHeight, Color(1, 1, 1, 0.05f));

    std::string error;
    TextStyle style;
    style.font = fonts.LoadFace(row.font, &error);
    ASSERT_NE(style.font, text::kNoFont) << error;
    // Rows 0 to 11 are the short lines; row 12 is the long tagged sentence, set smaller so that it
    // fits on one line.
    style.pixelSize = r < 12 ? 34 : 22;
    // 900 - 70 - 32 leaves 798 pixels for the text. Right alignment is measured against this
    // width, so the edge check below depends on it.
    style.maxWidth = static_cast<float>(width - labelWidth - 2 * margin);
    style.align = row.rightToLeft ? TextAlign::Right : TextAlign::Left;
    ui::ParseRichText(row.markup, Color::White(), runs);
    spans.clear();
    for (const auto& run : runs) spans.push_back({run.text, run.color});
    shaper.Shape(spans, style, layout);
    // No character may lack a glyph, whether it comes from the row's own font or from a fallback.
    EXPECT_EQ(layout.missingGlyphs, 0);
    EXPECT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.lines[0].rightToLeft, row.rightToLeft);
    const float x0 = static_cast<float>(labelWidth + margin);
    // Centres the text in its row: a layout 46 high starts 6 pixels below the row's top.
    const float y0 = static_cast<float>(top) + (rowHeight - layout.height) / 2;
    EXPECT_EQ(raster.Draw(layout, x0, y0, image), 0);
    // The language code on the left, on the same baseline.
    shaper.ShapeText(row.label, Color(0.6f, 0.65f, 0.75f, 1), labelStyle, label);
    // Shifts the label by the difference of the baselines. With the text's at 36 and the label's
    // at 19, the label starts 17 pixels lower than the text.
    raster.Draw(label, margin, y0 + layout.lines[0].baseline - label.lines[0].baseline, image);

    // Ink in this row, on the side the row is aligned to.
    int left = width, right = 0;
    for (int y = top; y < top + rowHeight; ++y) {
      // Starts at x 86, right of the label column, so that the label's ink cannot pass for the
      // row's.
      for (int x = labelWidth + margin; x < width; ++x) {
        const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * width + x) * 4];
        // The background's red and green are about 28 and 33 of 255, far below 200, so only bright
        // text counts.
        if (p[0] > 200 || p[1] > 200) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
    }
    // Without ink, left stays at 900 and right at 0, and the comparison fails.
    ASSERT_LT(left, right) << "no ink";
    // Allows 12 pixels for the space beside the outermost glyph: right-aligned ink must pass x
    // 872, left-aligned ink must begin before x 98.
    if (row.rightToLeft) {
      EXPECT_GT(right, width - margin - 12) << "right-aligned text reaches the right edge";
    } else {
      EXPECT_LT(left, labelWidth + margin + 12) << "left-aligned text starts at the left edge";
    }
  }
  // The picture goes to the build's test directory and is left there for viewing.
  const std::string dir = std::string(PLOVANTIX_TEST_BINARY_DIR) + "/text";
  std::filesystem::create_directories(dir);
  std::string error;
  EXPECT_TRUE(text::TextRasterizer::WritePng(image, dir + "/languages.png", &error)) << error;
}

}  // namespace
}  // namespace platform::text::test
