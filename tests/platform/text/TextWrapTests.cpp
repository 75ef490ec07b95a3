/*
 * Lays out Latin, Chinese and Arabic text with Noto fonts and checks where lines break, where they
 * start and which bytes and glyphs belong to them. Lay loads the font through a library shared by
 * the suite, shapes the text at 24 pixels and returns the finished layout. The tests then compare
 * the lines with the source text, often through LineText, which turns a line's byte range back
 * into a string. Expected positions come from the layout's own widths and line height, so no font
 * measurements are written down here.
 */
#include "platform/text/TextShaper.h"

#include "tests/platform/text/TextTestData.h"

#include <gtest/gtest.h>

#include <memory>

namespace platform::text::test {
namespace {

using text::FontId;
using text::ShapedGlyph;
using text::TextAlign;
using text::TextLayout;
using text::TextLine;
using text::TextShaper;
using text::TextStyle;

class TextWrapTest : public ::testing::Test {
 protected:
  // Built before the first fixture object and released after the last, because each fixture's
  // shaper binds to it while being constructed.
  static void SetUpTestSuite() { fonts = std::make_unique<text::FontLibrary>(); }
  static void TearDownTestSuite() { fonts.reset(); }

  // A width of 0 turns wrapping off, so only breaks in the text itself start new lines.
  TextLayout Lay(const std::string& text, const std::string& path, int face, float width,
                 TextAlign align = TextAlign::Left, float spacing = 1) {
    TextStyle style;
    style.font = fonts->Load(path, face);
    style.pixelSize = 24;
    style.maxWidth = width;
    style.align = align;
    style.lineSpacing = spacing;
    TextLayout out;
    shaper.ShapeText(text, engine::Color::White(), style, out);
    return out;
  }
  // The offsets index the layout's own text, and endByte is one past the line's last byte.
  static std::string LineText(const TextLayout& l, const TextLine& line) {
    return l.text.substr(line.firstByte, line.endByte - line.firstByte);
  }

  static inline std::unique_ptr<text::FontLibrary> fonts;
  TextShaper shaper{*fonts};
};

const std::string kSans = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
const std::string kArabic = "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf";
const std::string kCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

TEST_F(TextWrapTest, LatinBreaksAtSpacesWithinTheWidth) {
  const std::string text = "While running, you will see different items on your way. Pick them up!";
  const TextLayout l = Lay(text, kSans, 0, 200);
  ASSERT_GT(l.lines.size(), 2u);
  std::string joined;
  for (const TextLine& line : l.lines) {
    const std::string s = LineText(l, line);
    EXPECT_LE(line.width, 200.01f) << s;
    EXPECT_NE(s.front(), ' ') << s;
    EXPECT_NE(s.back(), ' ') << "hanging spaces are not part of the line: " << s;
    EXPECT_LT(line.firstByte, line.endByte);
    // A space at a break belongs to neither line, so one is put back per join. A word cut in two
    // would gain a space here, and a lost or repeated word would also show in the comparison.
    joined += (joined.empty() ? "" : " ") + s;
  }
  EXPECT_EQ(joined, text) << "every word once, none split";
  // Baselines step by the line height.
  for (std::size_t i = 1; i < l.lines.size(); ++i) {
    EXPECT_FLOAT_EQ(l.lines[i].baseline - l.lines[i - 1].baseline, l.lineHeight);
  }
  EXPECT_FLOAT_EQ(l.height, l.lineHeight * static_cast<float>(l.lines.size()));
  // Glyphs of each line sit on that line's baseline.
  for (const TextLine& line : l.lines) {
    for (std::uint32_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
      EXPECT_FLOAT_EQ(l.glyphs[g].y, line.baseline);
    }
  }
}

TEST_F(TextWrapTest, AlignmentPlacesEveryLineInTheBox) {
  const std::string text = "Send out invitations to your friends. The more friends you invite, the more coins.";
  for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
    const TextLayout l = Lay(text, kSans, 0, 260, align);
    EXPECT_FLOAT_EQ(l.width, 260);
    for (const TextLine& line : l.lines) {
      const float expect = align == TextAlign::Left ? 0 : align == TextAlign::Center ? (260 - line.width) / 2 : 260 - line.width;
      EXPECT_NEAR(line.x, expect, 0.01f);
      ASSERT_GT(line.glyphCount, 0u);
      // A glyph's x includes its own drawing offset. Taking that off leaves the pen position,
      // which must be the line's start.
      EXPECT_NEAR(l.glyphs[line.firstGlyph].x - l.glyphs[line.firstGlyph].xOffset, line.x, 0.01f);
    }
  }
  // Without a wrap width the box is the widest line.
  const TextLayout free = Lay("Short\nA much longer line", kSans, 0, 0, TextAlign::Right);
  ASSERT_EQ(free.lines.size(), 2u);
  EXPECT_FLOAT_EQ(free.width, free.lines[1].width);
  // The shorter line must end where the wider one ends, at the right edge of the box.
  EXPECT_NEAR(free.lines[0].x + free.lines[0].width, free.width, 0.01f);
}

TEST_F(TextWrapTest, CjkBreaksBetweenCharactersButNotBeforeClosingPunctuation) {
  const std::string text = "在你的主页上与好友分享这款游戏，即可免费解锁。再来一次吧！";
  // A .ttc file holds several faces, and the index 2 picks one of them.
  const TextLayout l = Lay(text, kCjk, 2, 130);
  ASSERT_GT(l.lines.size(), 2u);
  std::string joined;
  for (const TextLine& line : l.lines) {
    const std::string s = LineText(l, line);
    EXPECT_LE(line.width, 130.01f) << s;
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the line begins with this mark.
    for (const char* closing : {"，", "。", "！"}) EXPECT_NE(s.rfind(closing, 0), 0u) << "line starts with " << closing;
    joined += s;
  }
  // There are no spaces to drop in this text, so the lines must rebuild it without any separator.
  EXPECT_EQ(joined, text);
  EXPECT_EQ(l.missingGlyphs, 0);
}

TEST_F(TextWrapTest, AWordWiderThanTheLineIsCutBetweenLetters) {
  const TextLayout l = Lay("Supercalifragilistic", kSans, 0, 60);
  ASSERT_GT(l.lines.size(), 2u);
  std::string joined;
  for (const TextLine& line : l.lines) {
    EXPECT_GT(line.glyphCount, 0u);
    joined += LineText(l, line);
  }
  // The cuts add no hyphen and lose no letter.
  EXPECT_EQ(joined, "Supercalifragilistic");
  // A letter with its combining marks is never cut apart, even in a one-letter-wide box.
  const TextLayout marks = Lay("e\u0302\u0301e\u0302\u0301", kSans, 0, 1);
  // Nothing fits into a width of 1, yet each line still takes one whole cluster: six code points
  // give two lines, not six.
  ASSERT_EQ(marks.lines.size(), 2u);
  EXPECT_EQ(LineText(marks, marks.lines[0]), "e\u0302\u0301");
}

TEST_F(TextWrapTest, WrappedArabicStartsEachLineOnTheRight) {
  const std::string text = "شارك هذه اللعبة مع أصدقائك على صفحتك لتفتح الشخصية مجانًا";
  const TextLayout l = Lay(text, kArabic, 0, 180, TextAlign::Right);
  ASSERT_GT(l.lines.size(), 1u);
  EXPECT_EQ(l.lines[0].firstByte, 0u) << "the first line holds the first words";
  for (const TextLine& line : l.lines) {
    EXPECT_TRUE(line.rightToLeft);
    ASSERT_GT(line.glyphCount, 0u);
    // The line's logically first character is its rightmost glyph.
    const ShapedGlyph& last = l.glyphs[line.firstGlyph + line.glyphCount - 1];
    // Glyphs are stored from left to right as drawn, so the last one of a right-to-left line
    // carries the line's first byte.
    EXPECT_EQ(last.cluster, line.firstByte);
    EXPECT_LE(line.width, 180.01f);
  }
}

TEST_F(TextWrapTest, LineBreaksAndSpacingMakeLines) {
  const TextLayout l = Lay("Double tap to\nuse\n\nHOVERBOARD\r\nnow", kSans, 0, 0, TextAlign::Left, 1.5f);
  // Four breaks give five lines. The \r\n pair counts as one break, or there would be a sixth.
  ASSERT_EQ(l.lines.size(), 5u);
  EXPECT_EQ(LineText(l, l.lines[0]), "Double tap to");
  EXPECT_EQ(l.lines[2].glyphCount, 0u) << "an empty line between two breaks";
  EXPECT_EQ(LineText(l, l.lines[4]), "now");
  const TextLayout single = Lay("x", kSans, 0, 0, TextAlign::Left, 1);
  // The layout's line height already includes the spacing factor, so the same font at spacing 1
  // gives the base to compare with.
  EXPECT_FLOAT_EQ(l.lineHeight, single.lineHeight * 1.5f);
  EXPECT_FLOAT_EQ(l.lines[1].baseline - l.lines[0].baseline, l.lineHeight);
}

}  // namespace
}  // namespace platform::text::test
