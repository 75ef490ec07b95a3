// Spans at their own sizes (a label's <size=N> runs) and best fit: the largest whole size at which a
// text fits its box.

#include "platform/text/TextShaper.h"

#include "platform/ui/RichText.h"
#include "tests/platform/text/TextTestData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace platform::text::test {
namespace {

using engine::Color;
using text::FontId;
using text::ShapedGlyph;
using text::TextFit;
using text::TextLayout;
using text::TextLine;
using text::TextShaper;
using text::TextSpan;
using text::TextStyle;

// The first path is loaded by SetUp for each test in the fixture. The Arabic one is loaded just by
// the test that needs it, so a machine without that font skips one test and still runs the others.
const std::string kSans = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
const std::string kArabic = "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf";
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Fixture for sized spans and best fit. The font library lives for the whole suite because loading
// faces is shared work, while the shaper, runs and spans belong to one test object and start fresh
// for each test.
class TextFitTest : public ::testing::Test {
 protected:
  // Has to run before a fixture object is built, because the shaper member dereferences fonts in
  // its initialiser. GoogleTest guarantees that order.
  static void SetUpTestSuite() { fonts = std::make_unique<text::FontLibrary>(); }
  static void TearDownTestSuite() { fonts.reset(); }

  void SetUp() override {
    sans = fonts->Load(kSans, 0);
    // A skip raised in SetUp keeps the test body from running, so the tests may use sans without
    // checking it again.
    if (sans == text::kNoFont) GTEST_SKIP() << "Noto Sans is not installed";
  }
  // A wrap of 0 means the text is not wrapped. The fit member keeps its default, so a plain
  // Style() asks for exactly pixelSize; tests of best fit set style.fit afterwards.
  TextStyle Style(float pixelSize, float wrap = 0) const {
    TextStyle s;
    s.font = sans;
    s.pixelSize = pixelSize;
    s.maxWidth = wrap;
    return s;
  }
  // The label's markup cut by its own parser, sizes in pixels at one pixel per size unit.
  TextLayout ShapeMarkup(const std::string& markup, const TextStyle& style) {
    ui::ParseRichText(markup, Color::White(), runs);
    // spans is a member, so without this a second call in the same test would append its spans to
    // those of the first. The Arabic test calls this three times.
    spans.clear();
    for (const ui::TextRun& r : runs) spans.push_back({r.text, r.color, static_cast<float>(r.size)});
    TextLayout out;
    shaper.Shape(spans, style, out);
    return out;
  }
  TextLayout ShapePlain(const std::string& text, const TextStyle& style) {
    TextLayout out;
    shaper.ShapeText(text, Color::White(), style, out);
    return out;
  }
  // What the box of a best fit asks, checked apart from the shaper's own test.
  static bool InsideBox(const TextLayout& l, float width, float height) {
    // The 0.01 pixel of slack absorbs float rounding in summed heights and widths. A word cut in
    // two still passes here, since each piece is narrow enough, so callers test cutWord as well.
    if (l.height > height + 0.01f) return false;
    for (const TextLine& line : l.lines) {
      if (line.width > width + 0.01f) return false;
    }
    return true;
  }

  static inline std::unique_ptr<text::FontLibrary> fonts;
  FontId sans = text::kNoFont;
  // Built with each fixture object from the shared library, so it must not outlive the reset in
  // TearDownTestSuite.
  TextShaper shaper{*fonts};
  std::vector<ui::TextRun> runs;
  std::vector<TextSpan> spans;
};

// --- Sized runs ---------------------------------------------------------------------------------

TEST_F(TextFitTest, SizedRunsShapeAtTheirSizeAndTheLineTakesTheLargest) {
  const TextLayout plain = ShapePlain("Tap to play", Style(20));
  const TextLayout big = ShapePlain("Tap to play", Style(40));
  const TextLayout mixed = ShapeMarkup("Tap <size=40>to</size> play", Style(20));
  ASSERT_EQ(mixed.lines.size(), 1u);
  ASSERT_EQ(mixed.glyphs.size(), plain.glyphs.size());
  float toWidth = 0, plainToWidth = 0;
  for (std::size_t i = 0; i < mixed.glyphs.size(); ++i) {
    const ShapedGlyph& g = mixed.glyphs[i];
    // Clusters are byte offsets into the text without its tags: "Tap " takes bytes 0 to 3, so "to"
    // is bytes 4 and 5.
    const bool inTo = g.cluster >= 4 && g.cluster < 6;
    EXPECT_FLOAT_EQ(g.pixelSize, inTo ? 40.0f : 20.0f) << i;
    if (inTo) {
      toWidth += g.xAdvance;
      // The same index names the same letter in both layouts, as the glyph counts were asserted
      // equal and the text runs left to right.
      plainToWidth += plain.glyphs[i].xAdvance;
    }
  }
  // Advances grow in proportion to the size, so 40 against 20 doubles the width of "to". The
  // tolerance leaves room for rounding in the font's metrics.
  EXPECT_NEAR(toWidth, 2 * plainToWidth, 0.05f);
  // The line is as high as a line at 40 and every glyph sits on its baseline.
  EXPECT_FLOAT_EQ(mixed.lines[0].height, big.lines[0].height);
  EXPECT_FLOAT_EQ(mixed.lines[0].baseline, big.lines[0].baseline);
  EXPECT_FLOAT_EQ(mixed.height, big.height);
  EXPECT_FLOAT_EQ(mixed.lineHeight, plain.lineHeight) << "the label's own line height is kept";
  // y grows downwards and yOffset points up, hence the subtraction. One baseline holds for glyphs
  // of both sizes.
  for (const ShapedGlyph& g : mixed.glyphs) EXPECT_FLOAT_EQ(g.y, mixed.lines[0].baseline - g.yOffset);
}

TEST_F(TextFitTest, OnlyTheLineWithTheLargeRunGrows) {
  const float line20 = ShapePlain("x", Style(20)).lineHeight;
  // The first line starts at the top of the layout, so its baseline is also the distance from a
  // line's top to its baseline at size 20.
  const float ascent20 = ShapePlain("x", Style(20)).lines[0].baseline;
  struct Case {
    const char* name;
    std::string markup;
    float wrap;
    std::vector<float> scales;  // each line's height as a multiple of a line at 20
  };
  // The scale is the largest size on the line divided by 20, but not below 1: a run at 60 gives 3,
  // while one at 10 leaves the label's own height. In the empty-line case the second line break is
  // itself inside the size tag, so the line it ends is 40 high in scale terms, or 2. In the
  // wrapped case FOUR no longer fits in 140 pixels after the three small words and takes a line of
  // its own.
  const std::vector<Case> cases = {
      {"SecondParagraph", "first line\n<size=60>second</size>", 0, {1, 3}},
      {"FirstParagraph", "<size=30>first</size> line\nsecond", 0, {1.5f, 1}},
      {"EmptyLineTakesItsBreaksSize", "a\n<size=40>\n</size>b", 0, {1, 2, 1}},
      {"WrappedWordMovesDown", "one two three <size=40>FOUR</size>", 140, {1, 2}},
      {"SmallerRunKeepsTheLabelsHeight", "<size=10>tiny</size> text", 0, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TextLayout l = ShapeMarkup(c.markup, Style(20, c.wrap));
    ASSERT_EQ(l.lines.size(), c.scales.size());
    float top = 0;
    for (std::size_t i = 0; i < l.lines.size(); ++i) {
      EXPECT_NEAR(l.lines[i].height, line20 * c.scales[i], 0.01f) << i;
      // A line's baseline depends on the heights of the lines above and its own scale. In
      // SecondParagraph the second baseline lies at line20 + 3 * ascent20.
      EXPECT_NEAR(l.lines[i].baseline, top + ascent20 * c.scales[i], 0.01f) << i;
      // Adds the measured height instead of the expected one, so small rounding differences do not
      // pile up from line to line.
      top += l.lines[i].height;
    }
    EXPECT_NEAR(l.height, top, 0.01f);
  }
}

// Compares the sized layout glyph by glyph with the plain one. Glyph indices do not depend on
// pixel size, so equal indices show that letters on both sides of a size change still took their
// joined forms.
TEST_F(TextFitTest, ArabicWithASizedWordKeepsItsVisualOrderAndJoining) {
  const FontId arabic = fonts->Load(kArabic, 0);
  if (arabic == text::kNoFont) GTEST_SKIP() << "Noto Sans Arabic is not installed";
  // "Wait a moment" with its middle word larger; the size change falls between and inside words.
  const std::string words = "انتظر لحظة من فضلك";
  TextStyle style = Style(24);
  // Replaces the Latin font that Style() filled in, so that the Arabic face is the one requested.
  style.font = arabic;
  TextLayout plain;
  shaper.ShapeText(words, Color::White(), style, plain);
  const std::vector<std::string> marked = {
      "انتظر <size=48>لحظة</size> من فضلك",
      "انتظر لح<size=48>ظة من</size> فضلك",  // inside a word: its letters stay joined
      "<color=green>انتظر <size=36>لحظة</color> من</size> فضلك",
  };
  for (const std::string& markup : marked) {
    SCOPED_TRACE(markup);
    const TextLayout sized = ShapeMarkup(markup, style);
    // Clusters can be compared between the two layouts just because the text without tags is the
    // same, byte for byte.
    ASSERT_EQ(sized.text, plain.text);
    ASSERT_EQ(sized.glyphs.size(), plain.glyphs.size());
    ASSERT_EQ(sized.lines.size(), 1u);
    EXPECT_TRUE(sized.lines[0].rightToLeft);
    bool anyLarger = false;
    for (std::size_t i = 0; i < plain.glyphs.size(); ++i) {
      EXPECT_EQ(sized.glyphs[i].cluster, plain.glyphs[i].cluster) << "visual order, glyph " << i;
      EXPECT_EQ(sized.glyphs[i].glyphIndex, plain.glyphs[i].glyphIndex) << "contextual form, glyph " << i;
      if (i > 0) {
        EXPECT_GE(sized.glyphs[i].x, sized.glyphs[i - 1].x - 1e-3f) << "left to right on screen";
      }
      anyLarger = anyLarger || sized.glyphs[i].pixelSize > 24;
    }
    // Without this the test would also pass if the size tags were ignored, since the other glyph
    // checks ask for equality with the plain layout.
    EXPECT_TRUE(anyLarger);
    EXPECT_GT(sized.lines[0].height, plain.lines[0].height);
  }
}

TEST_F(TextFitTest, SpanSizesThatAreNotUsableFallBackOrAreClamped) {
  struct Case {
    const char* name;
    float size;
    float expected;
  };
  const float kMax = static_cast<float>(text::FontLibrary::kMaxPixelSize);
  // Two different rules apply. Sizes that mean nothing (zero, negative, not finite) take the
  // style's 20, while positive finite ones are clamped into 1 to kMax, so 0.25 becomes 1 and not
  // 20.
  const std::vector<Case> cases = {
      {"Zero", 0, 20}, {"Negative", -12, 20}, {"NaN", kNaN, 20}, {"Infinite", kInf, 20},
      {"Tiny", 0.25f, 1}, {"Huge", 1e9f, kMax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first span names no size and takes the style's. The second carries the size under test,
    // and its "d" is the last glyph, which is the one measured below.
    const std::vector<TextSpan> in = {{"ab ", Color::White()}, {"cd", Color::White(), c.size}};
    TextLayout l;
    shaper.Shape(in, Style(20), l);
    ASSERT_EQ(l.glyphs.size(), 5u);
    EXPECT_EQ(l.text, "ab cd") << "no text is lost";
    EXPECT_FLOAT_EQ(l.glyphs.back().pixelSize, c.expected);
    for (const ShapedGlyph& g : l.glyphs) {
      EXPECT_TRUE(std::isfinite(g.x) && std::isfinite(g.y));
    }
    EXPECT_TRUE(std::isfinite(l.height));
  }
}

// --- Best fit -----------------------------------------------------------------------------------

struct FitCase {
  const char* name;
  std::string text;
  float boxWidth, boxHeight;
  // Whether the box width is also the wrapping width. When false, maxWidth stays 0 and the width
  // limits the text through the fit alone.
  bool wrap;
  int minSize, maxSize;
  int expected;  // 0: somewhere strictly between the two sizes
};

// Checks the choice without relying on the search behind it: the text is shaped again at the
// chosen size and at one size more, and InsideBox judges both.
TEST_F(TextFitTest, BestFitPicksTheLargestWholeSizeThatFits) {
  const std::string note =
      "While running, you will see different items on your way. Pick them up, if you collect the neccessary "
      "number, you will be rewarded with the gift as shown above.";
  // The last three rows cover limits that contradict the box or each other. With a minimum of 30
  // and a maximum of 20 the minimum wins, and -5 is raised to 1, which is also the result as the 8
  // by 4 box is too small for the text.
  const std::vector<FitCase> cases = {
      {"ShortTextGrowsToTheMax", "OK", 300, 200, true, 10, 40, 40},
      {"LongNoteShrinksUntilItFits", note, 300, 120, true, 10, 40, 0},
      {"OneLineWithoutWrappingShrinksToTheWidth", "Подождите минутку...", 150, 100, false, 10, 60, 0},
      {"LongWordShrinksRatherThanBeingCut", "Benutzereinstellungen", 120, 200, true, 8, 40, 0},
      {"CannotFitStaysAtMin", note, 60, 20, true, 12, 40, 12},
      {"ZeroHeightBoxGetsMin", "OK", 300, 0, true, 10, 40, 10},
      {"MinAboveMaxUsesMin", "OK", 300, 200, true, 30, 20, 30},
      {"SizesBelowOneBecomeOne", "a b c d e f g h i j k l m n o p", 8, 4, true, -5, 3, 1},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    TextStyle style = Style(14, c.wrap ? c.boxWidth : 0);
    // In order: smallest size, largest size, pixels per size unit, box width, box height. The
    // nominal 14 passed to Style() does not limit the result, as the case that reaches 40 shows.
    style.fit = {c.minSize, c.maxSize, 1, c.boxWidth, c.boxHeight};
    const TextLayout l = ShapePlain(c.text, style);
    if (c.expected > 0) {
      EXPECT_EQ(l.fittedSize, c.expected);
    } else {
      EXPECT_GT(l.fittedSize, c.minSize);
      EXPECT_LT(l.fittedSize, c.maxSize);
    }
    EXPECT_FLOAT_EQ(l.pixelSize, static_cast<float>(l.fittedSize));
    for (const ShapedGlyph& g : l.glyphs) ASSERT_FLOAT_EQ(g.pixelSize, l.pixelSize);
    // The result is the plain layout at the chosen size, and one size more would not fit.
    const TextLayout atChoice = ShapePlain(c.text, Style(static_cast<float>(l.fittedSize), c.wrap ? c.boxWidth : 0));
    EXPECT_EQ(atChoice.glyphs.size(), l.glyphs.size());
    EXPECT_EQ(atChoice.lines.size(), l.lines.size());
    EXPECT_FLOAT_EQ(atChoice.height, l.height);
    // A word broken across lines counts as not fitting even when its pieces lie inside the box.
    // This is what makes the long German word shrink.
    const bool fitsAtChoice = InsideBox(atChoice, c.boxWidth, c.boxHeight) && !atChoice.cutWord;
    // At the smallest size the text may overflow, as there is nothing smaller to choose, so
    // fitting is required just above it. The max() mirrors the raising of sizes below one: for -5
    // the floor is 1.
    if (l.fittedSize > std::max(1, c.minSize)) {
      EXPECT_TRUE(fitsAtChoice);
    }
    // At the maximum a larger size might well fit, as for "OK" at 40, so the check applies below
    // it. The row with minimum 30 and maximum 20 is left out by the same test.
    if (l.fittedSize < c.maxSize) {
      const TextLayout above = ShapePlain(c.text, Style(static_cast<float>(l.fittedSize + 1), c.wrap ? c.boxWidth : 0));
      EXPECT_FALSE(InsideBox(above, c.boxWidth, c.boxHeight) && !above.cutWord) << "size " << l.fittedSize + 1;
    }
  }
}

TEST_F(TextFitTest, TextThatCannotFitStaysWrappedAtMin) {
  TextStyle style = Style(14, 60);
  // The box width equals the wrapping width, so at the minimum the text still wraps at 60 and just
  // the height overflows.
  style.fit = {12, 40, 1, 60, 20};
  const TextLayout l = ShapePlain("Send out invitations to your friends", style);
  EXPECT_EQ(l.fittedSize, 12);
  EXPECT_GT(l.lines.size(), 1u) << "wrapped as without fitting";
  EXPECT_GT(l.height, 20.0f) << "and left to run past the box";
  EXPECT_EQ(l.text, "Send out invitations to your friends");
}

TEST_F(TextFitTest, CanvasScaleAndSizedRunsFollowTheChosenSize) {
  // Two pixels per size unit; the label's nominal size is 20 units (40 pixels) and one run asks for 40
  // units (80 pixels): the run keeps twice the chosen size.
  TextStyle style = Style(40);
  // Sizes are in units and the box is in pixels. If 10 were chosen, the label would be 20 pixels
  // and the run 40, keeping the ratio 80 / 40 of the nominal sizes.
  style.fit = {5, 30, 2, 400, 60};
  spans = {{"Score ", Color::White()}, {"x2", Color::White(), 80}};
  TextLayout l;
  shaper.Shape(spans, style, l);
  // Strictly between the limits, so that the checks below see a size found by fitting and not one
  // of the two ends.
  ASSERT_GT(l.fittedSize, 5);
  ASSERT_LT(l.fittedSize, 30);
  EXPECT_FLOAT_EQ(l.pixelSize, 2.0f * static_cast<float>(l.fittedSize));
  EXPECT_FLOAT_EQ(l.glyphs.front().pixelSize, l.pixelSize);
  EXPECT_FLOAT_EQ(l.glyphs.back().pixelSize, 2 * l.pixelSize);
  EXPECT_LE(l.height, 60.01f) << "the line at the run's size fits the box";
}

TEST_F(TextFitTest, BoxesThatAreNotNumbersAndHugeSizesAreSafe) {
  const float kMax = static_cast<float>(text::FontLibrary::kMaxPixelSize);
  struct Case {
    const char* name;
    TextFit fit;
    float expectedPixels;
  };
  // A box side that is not a number sets no limit, so the maximum size wins. The scale is applied
  // before the clamp to the font limit: 100000 units at 4 pixels each still end at kMax.
  const std::vector<Case> cases = {
      {"AnyWidthAndHeightFit", {10, 40, 1, kNaN, kNaN}, 40},
      {"HugeMaxIsClampedToTheLargestFontSize", {10, 100000, 1, kNaN, kNaN}, kMax},
      {"ScaleNotANumberCountsAsOne", {10, 40, kNaN, kNaN, kNaN}, 40},
      {"NegativeScaleCountsAsOne", {10, 40, -3, kNaN, kNaN}, 40},
      {"HugeMinStillClamped", {100000, 200000, 4, kNaN, kNaN}, kMax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextStyle style = Style(14);
    style.fit = c.fit;
    const TextLayout l = ShapePlain("Tap to play", style);
    EXPECT_FLOAT_EQ(l.pixelSize, c.expectedPixels);
    EXPECT_TRUE(std::isfinite(l.height));
    EXPECT_EQ(l.text, "Tap to play");
  }
}

TEST_F(TextFitTest, ShapingAgainLeavesTheSameChoice) {
  TextStyle style = Style(14, 200);
  style.fit = {10, 40, 1, 200, 70};
  const TextLayout first = ShapePlain("Click the button below to get free HOVERBOARD.", style);
  // The same shaper is used each time, so anything the search left behind from the previous call
  // would show as another size, glyph count or height.
  for (int i = 0; i < 3; ++i) {
    const TextLayout again = ShapePlain("Click the button below to get free HOVERBOARD.", style);
    EXPECT_EQ(again.fittedSize, first.fittedSize);
    EXPECT_EQ(again.glyphs.size(), first.glyphs.size());
    EXPECT_FLOAT_EQ(again.height, first.height);
  }
  // A smaller box changes it.
  style.fit.maxHeight = 35;
  // Wrapping width and box width are separate settings and have to shrink together; otherwise
  // lines wrapped at 200 would be measured against a box of 150.
  style.maxWidth = style.fit.maxWidth = 150;
  EXPECT_LT(ShapePlain("Click the button below to get free HOVERBOARD.", style).fittedSize, first.fittedSize);
}

}  // namespace
}  // namespace platform::text::test
