/*
 * Feeds plain strings, label markup and the per-language test texts to TextShaper and checks the
 * layout that comes back: the face and glyph chosen for the characters, their visual order,
 * colours, line widths and the repaired text. The fonts and the language list are loaded once for
 * the suite, and each test builds its own shaper on them. A glyph's cluster is a byte offset into
 * the layout's text, whereas the glyph vector runs from left to right on screen. Many checks join
 * the two: they pick glyphs by byte range, then compare their places in the vector.
 */
#include "platform/text/TextShaper.h"

#include "platform/text/Utf8.h"
#include "platform/ui/RichText.h"
#include "tests/platform/text/TextTestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace platform::text::test {
namespace {

using engine::Color;
using text::FontId;
using text::kNoFont;
using text::ShapedGlyph;
using text::TextDirection;
using text::TextLayout;
using text::TextShaper;
using text::TextSpan;
using text::TextStyle;

const Color kWhite = Color::White();
// Taken from the label's own colour parser, so that comparisons with parsed markup hold whatever
// value the name stands for.
const Color kGreen = [] {
  Color c;
  ui::ParseRichTextColor("green", c);
  return c;
}();

// Fixture holding the fonts and languages for the suite and one shaper for each test. The helpers
// return a finished layout by value, so a test can hold several side by side.
class TextShaperTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fonts = std::make_unique<text::FontLibrary>();
    languages = test::LoadLanguages();
  }
  static void TearDownTestSuite() { fonts.reset(); }

  // Looks up the language by its code and loads its first font. A code that is not in the list
  // gives kNoFont, which the shaper accepts by using its fallbacks, so a misspelt code can go
  // unnoticed unless the test checks the id.
  FontId FontA(const std::string& code) {
    for (const auto& l : languages) {
      if (l.code == code) return fonts->LoadFace(l.fontA);
    }
    return kNoFont;
  }
  // Shapes at 32 pixels with the default width. With Auto the direction comes from the text
  // itself; the other two values force the base direction of the line.
  TextLayout Shape(const std::string& text, FontId font, TextDirection dir = TextDirection::Auto) {
    TextStyle style;
    style.font = font;
    style.pixelSize = 32;
    style.direction = dir;
    TextLayout out;
    shaper.ShapeText(text, kWhite, style, out);
    return out;
  }
  // The markup cut by the label's own parser, handed to the shaper as coloured spans.
  TextLayout ShapeMarkup(const std::string& markup, FontId font) {
    std::vector<ui::TextRun> runs;
    ui::ParseRichText(markup, kWhite, runs);
    std::vector<TextSpan> spans;
    // Just text and colour are passed on, so a size tag in the markup has no effect through this
    // helper.
    for (const auto& r : runs) spans.push_back({r.text, r.color});
    TextStyle style;
    style.font = font;
    TextLayout out;
    shaper.Shape(spans, style, out);
    return out;
  }

  static inline std::unique_ptr<text::FontLibrary> fonts;
  static inline std::vector<test::Language> languages;
  // Dereferences fonts while the fixture object is being built, which works because SetUpTestSuite
  // has already run.
  TextShaper shaper{*fonts};
};

// Tells whether pen positions never step back. Offsets are taken out first, because a mark may be
// drawn left of the pen without breaking the order: after a glyph at x 10, a mark with x 6 and
// offset -4 has its pen at 10 and passes. Layouts with no glyph or one glyph give true.
bool XIncreasing(const TextLayout& l) {
  for (std::size_t i = 1; i < l.glyphs.size(); ++i) {
    if (l.glyphs[i].x + 0.01f < l.glyphs[i - 1].x - l.glyphs[i - 1].xOffset + l.glyphs[i].xOffset) return false;
  }
  return true;
}

// One line of every language in its font A: nothing missing, and the faces each script must come from.
TEST_F(TextShaperTest, EveryLanguageShapesInItsOwnFace) {
  // LoadTexts returns one string per language in the order of the language list, so a single index
  // serves both. The two count checks below guard that pairing.
  const auto texts = test::LoadTexts("menuTapToPlay");
  const auto keys = test::LoadTexts("playKeyNeed");
  ASSERT_EQ(texts.size(), 11u);
  ASSERT_EQ(languages.size(), 11u);
  for (std::size_t i = 0; i < languages.size(); ++i) {
    const auto& lang = languages[i];
    const FontId a = FontA(lang.code);
    ASSERT_NE(a, kNoFont) << lang.code;
    for (const std::string& text : {texts[i], keys[i]}) {
      SCOPED_TRACE(lang.code + ": " + text);
      const TextLayout l = Shape(text, a);
      ASSERT_EQ(l.lines.size(), 1u);
      EXPECT_EQ(l.missingGlyphs, 0);
      EXPECT_FALSE(l.glyphs.empty());
      for (const ShapedGlyph& g : l.glyphs) {
        // Glyph index 0 is the font's "missing glyph" box.
        EXPECT_NE(g.glyphIndex, 0u) << "byte " << g.cluster;
        // Every language's own letters (and here everything else too) come from its font A.
        EXPECT_EQ(g.font, a) << "byte " << g.cluster << " from " << fonts->FaceFile(g.font).path;
      }
      EXPECT_TRUE(XIncreasing(l));
      // Arabic is the one right-to-left language in the list.
      EXPECT_EQ(l.lines[0].rightToLeft, lang.code == "SA");
    }
  }
}

// The longer notes in every language's font B, tags and all, wrapped as a dialog wraps them.
TEST_F(TextShaperTest, EveryLanguageNoteShapesInFontBWithoutBoxes) {
  for (const char* name : {"menuNoteMissions", "menuNoteShare", "menuNoteInvite", "playBonusContent", "playUseHoverbike"}) {
    const auto notes = test::LoadTexts(name);
    ASSERT_EQ(notes.size(), languages.size()) << name;
    for (std::size_t i = 0; i < languages.size(); ++i) {
      SCOPED_TRACE(std::string(name) + " " + languages[i].code);
      std::vector<ui::TextRun> runs;
      ui::ParseRichText(notes[i], kWhite, runs);
      std::vector<TextSpan> spans;
      for (const auto& r : runs) spans.push_back({r.text, r.color});
      TextStyle style;
      // Font B replaces the font A used by the test above, so the notes check the second font of
      // each language.
      style.font = fonts->LoadFace(languages[i].fontB);
      ASSERT_NE(style.font, kNoFont);
      style.pixelSize = 22;
      style.maxWidth = 400;
      TextLayout l;
      shaper.Shape(spans, style, l);
      EXPECT_EQ(l.missingGlyphs, 0);
      EXPECT_FALSE(l.replacedInvalid);
      // Wrapping has to hold for scripts with and without spaces between words; the 0.01 allows
      // for float rounding.
      for (const auto& line : l.lines) EXPECT_LE(line.width, 400.01f);
    }
  }
}

// The three languages share one collection file and differ in the face index inside it. The path
// alone cannot tell them apart, so the face number and the font id of each glyph are checked too.
TEST_F(TextShaperTest, CjkLanguagesUseTheirOwnCollectionFace) {
  struct Case {
    std::string code;
    int face;
    std::string text;
  } cases[] = {{"JP", 0, "タップして 再生する"}, {"KR", 1, "재생하려면 탭하세요"}, {"CN", 2, "点击播放"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const FontId a = FontA(c.code);
    EXPECT_EQ(fonts->FaceFile(a).face, c.face);
    EXPECT_TRUE(test::EndsWith(fonts->FaceFile(a).path, "NotoSansCJK-Bold.ttc"));
    const TextLayout l = Shape(c.text, a);
    for (const ShapedGlyph& g : l.glyphs) {
      EXPECT_EQ(g.font, a);
      EXPECT_NE(g.glyphIndex, 0u);
    }
  }
  // A Han character in a Latin request falls back to a CJK face instead of showing a box.
  const TextLayout mixed = Shape("Score 点", FontA("EN"));
  EXPECT_EQ(mixed.missingGlyphs, 0);
  // The Han character comes last in the left-to-right line, so the last glyph is the one that had
  // to fall back.
  EXPECT_TRUE(test::EndsWith(fonts->FaceFile(mixed.glyphs.back().font).path, "NotoSansCJK-Bold.ttc"));
}

TEST_F(TextShaperTest, RussianUsesCyrillicGlyphsOfNotoSans) {
  const FontId a = FontA("RU");
  EXPECT_TRUE(test::EndsWith(fonts->FaceFile(a).path, "NotoSans-Bold.ttf"));
  const std::string text = "Побежали!";
  const TextLayout l = Shape(text, a);
  // Eight letters and the exclamation mark, one glyph for each.
  ASSERT_EQ(l.glyphs.size(), 9u);
  const std::u32string cyr = U"Побежали";
  for (std::size_t i = 0; i < cyr.size(); ++i) {
    EXPECT_EQ(l.glyphs[i].glyphIndex, fonts->CharIndex(a, cyr[i])) << i;
    // Cyrillic letters take two bytes in UTF-8, so letter i starts at byte 2 * i; the third one is
    // at byte 4.
    EXPECT_EQ(l.glyphs[i].cluster, 2 * i);
  }
}

TEST_F(TextShaperTest, VietnameseDiacriticsShapePrecomposedOrCombined) {
  const FontId a = FontA("VN");
  // Precomposed letters, and the same words with combining marks (circumflex + acute, dot below).
  for (const std::string& text : {std::string("Tiếng Việt, Táp để chơi"),
                                  std::string("Tie\u0302\u0301ng Vie\u0323\u0302t, Ta\u0301p \u0111e\u0302\u0309 cho\u031Bi")}) {
    SCOPED_TRACE(text);
    const TextLayout l = Shape(text, a);
    EXPECT_EQ(l.missingGlyphs, 0);
    for (const ShapedGlyph& g : l.glyphs) {
      EXPECT_NE(g.glyphIndex, 0u) << "byte " << g.cluster;
      EXPECT_EQ(g.font, a);
    }
  }
  // A mark stays on its letter: the ế of "Tiếng" written with two marks is drawn above the e.
  const TextLayout combined = Shape("e\u0302\u0301", a);
  ASSERT_GE(combined.glyphs.size(), 1u);
  // Right edge of the base letter. The check holds whether the font yields one precomposed glyph
  // or a letter followed by separate marks, since a mark must start no further right than this
  // edge.
  const float eRight = combined.glyphs[0].x + combined.glyphs[0].xAdvance;
  for (const ShapedGlyph& g : combined.glyphs) EXPECT_LE(g.x, eRight);
}

// "The result 1234 Plovantix": an Arabic word, digits and a Latin word in one right-to-left line.
TEST_F(TextShaperTest, ArabicLineKeepsDigitsAndLatinLeftToRight) {
  const std::string arabic = "النتيجة";  // 7 letters, 14 bytes
  const std::string text = arabic + " 1234 Plovantix";
  // The Arabic word is 14 bytes, so with the space the digits start at 15. Four digits and another
  // space put the Latin word at 20.
  const std::size_t digits = arabic.size() + 1, latin = digits + 5;
  const FontId a = FontA("SA");
  const TextLayout l = Shape(text, a);
  ASSERT_EQ(l.lines.size(), 1u);
  EXPECT_TRUE(l.lines[0].rightToLeft);
  EXPECT_EQ(l.missingGlyphs, 0);
  EXPECT_TRUE(XIncreasing(l));

  // GlyphsOfBytes returns pointers into l.glyphs, in visual order, so subtracting the start of the
  // vector gives a glyph's place on the line. The pointers hold as long as the layout is not
  // changed.
  auto indexOf = [&](const ShapedGlyph* g) { return g - l.glyphs.data(); };
  const auto ar = test::GlyphsOfBytes(l, 0, arabic.size());
  const auto num = test::GlyphsOfBytes(l, digits, digits + 4);
  const auto lat = test::GlyphsOfBytes(l, latin, text.size());
  ASSERT_EQ(num.size(), 4u);
  ASSERT_EQ(lat.size(), 9u);
  ASSERT_FALSE(ar.empty());

  // Visual order, left to right: the Latin word, the number, the Arabic word.
  EXPECT_LT(indexOf(lat.back()), indexOf(num.front()));
  // Each group is itself in visual order, so comparing the last glyph of one with the first of the
  // next proves that the groups do not overlap.
  EXPECT_LT(indexOf(num.back()), indexOf(ar.front()));
  for (std::size_t i = 1; i < lat.size(); ++i) EXPECT_GT(lat[i]->cluster, lat[i - 1]->cluster) << "Latin runs left to right";
  for (std::size_t i = 1; i < num.size(); ++i) EXPECT_GT(num[i]->cluster, num[i - 1]->cluster) << "digits run left to right";
  // Equal clusters are allowed here, unlike for Latin and digits, because several Arabic glyphs
  // may belong to one cluster.
  for (std::size_t i = 1; i < ar.size(); ++i) EXPECT_LE(ar[i]->cluster, ar[i - 1]->cluster) << "Arabic runs right to left";
  EXPECT_EQ(ar.back()->cluster, 0u) << "the first Arabic letter is the rightmost glyph";
  EXPECT_EQ(ar.back(), &l.glyphs.back());

  // Arabic from the Arabic face, joined into contextual forms; Latin from Noto Sans, never a box.
  for (const ShapedGlyph* g : ar) {
    EXPECT_EQ(g->font, a);
    // In the Unicode bidirectional algorithm odd levels run right to left and even ones left to
    // right.
    EXPECT_EQ(g->level % 2, 1);
  }
  const std::u32string word = U"النتيجة";
  int isolated = 0;
  for (const ShapedGlyph* g : ar) {
    // CharIndex gives the glyph a letter has on its own, before shaping. If nothing were joined,
    // each glyph would match one of the word's seven different letters and the count would reach
    // ar.size().
    for (char32_t c : word) isolated += g->glyphIndex == fonts->CharIndex(a, c) ? 1 : 0;
  }
  EXPECT_LT(isolated, static_cast<int>(ar.size())) << "letters are joined, not drawn in their isolated forms";
  for (const ShapedGlyph* g : lat) {
    EXPECT_NE(g->glyphIndex, 0u);
    EXPECT_TRUE(test::EndsWith(fonts->FaceFile(g->font).path, "NotoSans-Bold.ttf"));
    // The line's base level is 1, and left-to-right text inside it is raised to the next even
    // level, 2.
    EXPECT_EQ(g->level, 2);
  }
  for (const ShapedGlyph* g : num) EXPECT_NE(g->glyphIndex, 0u);
}

TEST_F(TextShaperTest, ForcedDirectionSetsTheBaseOfTheLine) {
  const std::string arabic = "انقر";
  const std::string text = arabic + " 42 Plovantix";
  // The word has four letters of two bytes each, so the digits start at byte 9.
  const std::size_t digits = arabic.size() + 1;
  const FontId a = FontA("SA");
  const TextLayout ltr = Shape(text, a, TextDirection::LeftToRight);
  EXPECT_FALSE(ltr.lines[0].rightToLeft);
  EXPECT_TRUE(XIncreasing(ltr));
  // In a left-to-right line the Arabic word and the number after it (an Arabic number, as it follows
  // Arabic letters) form one right-to-left block: "42", then the word, then "Plovantix".
  const auto ar = test::GlyphsOfBytes(ltr, 0, arabic.size());
  const auto num = test::GlyphsOfBytes(ltr, digits, digits + 2);
  ASSERT_FALSE(ar.empty());
  ASSERT_EQ(num.size(), 2u);
  // Glyphs are stored from left to right, so being the first element means standing leftmost on
  // the line.
  EXPECT_EQ(num[0], &ltr.glyphs.front());
  EXPECT_EQ(num[0]->cluster, digits) << "digits still read left to right";
  EXPECT_EQ(ar.back()->cluster, 0u);
  // Both pointers lead into the same glyph vector, so the lower address is the glyph further left.
  EXPECT_LT(num[1], ar.front());
  EXPECT_EQ(ltr.glyphs.back().cluster, text.size() - 1) << "Plovantix's x is the rightmost glyph";

  // A Latin text forced right to left keeps its letters in order: only the base level changes.
  const TextLayout rtl = Shape("Tap to play", FontA("EN"), TextDirection::RightToLeft);
  EXPECT_TRUE(rtl.lines[0].rightToLeft);
  // Byte 0 is still leftmost: forcing the base direction does not mirror a line that is wholly
  // Latin.
  EXPECT_EQ(rtl.glyphs.front().cluster, 0u);
}

TEST_F(TextShaperTest, ArabicWordsInALatinLineRunRightToLeft) {
  const std::string first = "انقر", second = "للعب";
  const std::string text = "Tap " + first + " " + second + " now";
  const TextLayout l = Shape(text, FontA("EN"));
  EXPECT_FALSE(l.lines[0].rightToLeft);
  EXPECT_EQ(l.missingGlyphs, 0);
  const auto a1 = test::GlyphsOfBytes(l, 4, 4 + first.size());
  // "Tap " is 4 bytes and the first word 8, so the first word covers bytes 4 to 11, the space is
  // byte 12 and the second word starts at 13.
  const auto a2 = test::GlyphsOfBytes(l, 5 + first.size(), 5 + first.size() + second.size());
  ASSERT_FALSE(a1.empty());
  ASSERT_FALSE(a2.empty());
  // Compares the rightmost glyph of the second word with the leftmost of the first, so the two
  // words may not overlap either.
  EXPECT_LT(a2.back()->x, a1.front()->x) << "the second Arabic word stands left of the first";
  // The request was for the English font; the Arabic letters reach this face through fallback.
  EXPECT_TRUE(test::EndsWith(fonts->FaceFile(a1.front()->font).path, "NotoSansArabic-Bold.ttf"));
  EXPECT_EQ(l.glyphs.front().cluster, 0u);
  EXPECT_EQ(l.glyphs.back().cluster, text.size() - 1);
}

TEST_F(TextShaperTest, ColourRunsSurviveTheBidiReorder) {
  const FontId a = FontA("SA");
  // A green Latin name inside an Arabic sentence, as the language tables write it.
  const TextLayout l = ShapeMarkup("انقر <color=green>Plovantix</color> للعب", a);
  // The byte offsets below refer to the text without tags, so this has to hold before they mean
  // anything.
  ASSERT_EQ(l.text, "انقر Plovantix للعب");
  const std::size_t start = l.text.find("Plovantix");
  std::vector<std::size_t> green;
  for (std::size_t i = 0; i < l.glyphs.size(); ++i) {
    const ShapedGlyph& g = l.glyphs[i];
    const bool inName = g.cluster >= start && g.cluster < start + 9;
    // Tests both directions at once: glyphs of the name are green, and no glyph outside it is.
    EXPECT_EQ(g.color == kGreen, inName) << "byte " << g.cluster;
    if (inName) green.push_back(i);
  }
  ASSERT_EQ(green.size(), 9u);
  // Nine glyphs whose first and last places differ by 8 leave no room for a foreign glyph between
  // them.
  EXPECT_EQ(green.back() - green.front(), 8u) << "the green word stays in one piece";
  for (std::size_t k = 1; k < green.size(); ++k) EXPECT_GT(l.glyphs[green[k]].cluster, l.glyphs[green[k - 1]].cluster);
  // The line is right to left: "للعب" (logically last) is leftmost, "انقر" rightmost.
  EXPECT_GE(l.glyphs.front().cluster, start + 9);
  EXPECT_EQ(l.glyphs.back().cluster, 0u);

  // A green Arabic word in a Latin line keeps its colour and its right-to-left order.
  const TextLayout m = ShapeMarkup("Tap <color=green>للعب</color> now", FontA("EN"));
  const auto word = test::GlyphsOfBytes(m, 4, 4 + std::string("للعب").size());
  ASSERT_FALSE(word.empty());
  for (const ShapedGlyph* g : word) EXPECT_EQ(g->color, kGreen);
  // Byte 4 is the word's first letter, and in a right-to-left run the first letter is the
  // rightmost glyph.
  EXPECT_EQ(word.back()->cluster, 4u);
}

TEST_F(TextShaperTest, AColourChangeInsideAnArabicWordKeepsItJoined) {
  const FontId a = FontA("SA");
  const TextLayout whole = Shape("انقر", a);
  // The colour changes after two letters, in the middle of the word. Equal glyph indices below
  // show that the shaper joined the letters across the two spans.
  const TextLayout split = ShapeMarkup("ان<color=red>قر</color>", a);
  ASSERT_EQ(whole.glyphs.size(), split.glyphs.size());
  for (std::size_t i = 0; i < whole.glyphs.size(); ++i) {
    EXPECT_EQ(whole.glyphs[i].glyphIndex, split.glyphs[i].glyphIndex) << i;
    // The two letters before the tag take bytes 0 to 3, so white is expected below cluster 4 and
    // red from there on.
    EXPECT_EQ(split.glyphs[i].color == Color::White(), split.glyphs[i].cluster < 4) << i;
  }
}

TEST_F(TextShaperTest, InvalidUtf8IsReplacedNeverDropped) {
  struct Case {
    const char* name;
    std::string bytes;
    // Number of U+FFFD expected in the result. A sequence that starts well and is cut short counts
    // as one, such as F0 9F 98 before "y", whereas bytes that cannot belong to a valid sequence
    // count singly: ED A0 80 gives 3. The literals are split before "b" because a hex escape would
    // otherwise swallow that letter as a further digit.
    std::size_t replacements;
  } cases[] = {
      {"stray continuation", "a\x80" "b", 1},
      {"lone lead byte at the end", "ab\xC3", 1},
      {"overlong slash", "a\xC0\xAF" "b", 2},
      {"surrogate", "a\xED\xA0\x80" "b", 3},
      {"past U+10FFFF", "\xF4\x90\x80\x80", 4},
      {"cut four-byte character", "x\xF0\x9F\x98" "y", 1},
      {"invalid bytes only", "\xFF\xFE\xFD", 3},
      {"a real U+FFFD is not a repair", "a\xEF\xBF\xBD", 1},
  };
  const FontId a = FontA("EN");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TextLayout l = Shape(c.bytes, a);
    std::size_t found = 0;
    // U+FFFD is three bytes long in UTF-8, so the search moves on by 3 after each hit.
    for (std::size_t p = l.text.find("\xEF\xBF\xBD"); p != std::string::npos; p = l.text.find("\xEF\xBF\xBD", p + 3)) ++found;
    EXPECT_EQ(found, c.replacements) << l.text;
    // The flag reports repairs, not the character itself: a U+FFFD already present in the input is
    // kept and leaves the flag false.
    EXPECT_EQ(l.replacedInvalid, std::string(c.name) != "a real U+FFFD is not a repair");
    // The valid letters around the damage are all still there.
    for (char keep : {'a', 'b', 'x', 'y'}) {
      if (c.bytes.find(keep) != std::string::npos) {
        EXPECT_NE(l.text.find(keep), std::string::npos);
      }
    }
    EXPECT_FALSE(l.glyphs.empty());
    // Clusters point into the repaired text, not into the input. The two differ in length, as one
    // bad byte turns into the three bytes of U+FFFD.
    for (const ShapedGlyph& g : l.glyphs) EXPECT_LT(g.cluster, l.text.size());
  }
}

TEST_F(TextShaperTest, OverlongTextIsCutAtACharacterBoundary) {
  // Filled to at least three times the limit with a 7-byte unit that mixes characters of one, two
  // and three bytes, so a cut made without regard to characters could land inside one.
  std::string text;
  while (text.size() < 3 * TextShaper::kMaxTextBytes) text += "é 点 ";
  TextStyle style;
  style.font = FontA("EN");
  style.pixelSize = 12;
  style.maxWidth = 300;
  TextLayout l;
  shaper.ShapeText(text, kWhite, style, l);
  EXPECT_TRUE(l.truncated);
  EXPECT_LE(l.text.size(), TextShaper::kMaxTextBytes);
  EXPECT_EQ(text.compare(0, l.text.size(), l.text), 0) << "a prefix of the input";
  // A character cut in half would leave invalid bytes at the end, and their repair would set this
  // flag.
  EXPECT_FALSE(l.replacedInvalid) << "not cut inside a character";
  // Shows that the text kept after the cut is really laid out over many lines and not dropped.
  EXPECT_GT(l.lines.size(), 100u);
  EXPECT_EQ(l.missingGlyphs, 0);
  for (const auto& line : l.lines) EXPECT_LE(line.width, style.maxWidth + 0.01f);
}

TEST_F(TextShaperTest, ControlCharactersAndUnknownFontsDoNotBreakShaping) {
  // A tab shapes as a space, other controls vanish; an invalid font id uses the fallbacks.
  const TextLayout l = Shape("a\tb\x01" "c", kNoFont);
  EXPECT_EQ(l.missingGlyphs, 0);
  // The letters a, b and c plus the space made from the tab; the control byte 01 leaves no glyph.
  EXPECT_EQ(l.glyphs.size(), 4u);
  // An id that this test did not get from the library, to stand for a stale or made-up one.
  const TextLayout bad = Shape("abc", 12345);
  EXPECT_EQ(bad.missingGlyphs, 0);
  EXPECT_EQ(bad.glyphs.size(), 3u);
  const TextLayout empty = Shape("", FontA("EN"));
  EXPECT_TRUE(empty.glyphs.empty());
  // Empty text still has one line with a height, so a caller can lay out an empty label without a
  // special case.
  EXPECT_EQ(empty.lines.size(), 1u);
  EXPECT_GT(empty.height, 0);
}

// Random bytes mixed with pieces of real text in every script, at random widths and directions.
TEST_F(TextShaperTest, RandomBytesNeverBreakTheLayout) {
  // Besides whole words, the list holds character sequences cut short, direction controls that
  // nothing closes, a joiner and both forms of line break. Joined at random they form nestings
  // that no translated text would contain.
  const std::string pieces[] = {"النتيجة", " ", "1234", "Plovantix", "点击", "。", "재생", "e\u0302\u0301", "\n", "\xC3", "\xF0\x9F",
                                "\u202E", "\u2067", "(", ")", "\t", "\r\n", "\u200D", "ー"};
  // A fixed seed makes each run produce the same texts, so the round number reported on failure is
  // enough to find the case again.
  std::uint32_t seed = 12345;
  // Linear congruential step. The arithmetic wraps at 32 bits, which is well defined for unsigned
  // integers.
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  const TextDirection dirs[] = {TextDirection::Auto, TextDirection::LeftToRight, TextDirection::RightToLeft};
  // Declared outside the loop on purpose of reuse: each round writes into the layout of the round
  // before, so leftovers would break the counts checked below.
  TextLayout l;
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int parts = static_cast<int>(next() % 40);
    for (int k = 0; k < parts; ++k) {
      if (next() % 3 == 0) {
        // About one part in three is a raw byte, taken from the top eight bits of the generator.
        text += static_cast<char>(next() >> 24);
      } else {
        text += pieces[next() % std::size(pieces)];
      }
    }
    TextStyle style;
    style.font = FontA(languages[next() % languages.size()].code);
    style.pixelSize = static_cast<float>(8 + next() % 40);
    // Widths run from 0 to 299, so some rounds do not wrap and others are narrower than a single
    // word.
    style.maxWidth = static_cast<float>(next() % 300);
    style.direction = dirs[next() % 3];
    style.align = static_cast<text::TextAlign>(next() % 3);
    shaper.ShapeText(text, kWhite, style, l);
    SCOPED_TRACE(round);
    // The layout's text is valid UTF-8 and every cluster starts a character in it.
    std::string again;
    std::vector<std::uint32_t> chars, offs;
    text::Utf8Append check;
    // Runs the checked decoder over the layout's own text. Nothing replaced and identical output
    // mean the text was valid already, and offs receives the byte offset where each character
    // starts.
    text::AppendUtf8Checked(l.text, TextShaper::kMaxTextBytes, again, chars, offs, check);
    ASSERT_FALSE(check.replaced);
    ASSERT_EQ(again, l.text);
    ASSERT_FALSE(l.lines.empty());
    std::uint32_t glyphs = 0, lastEnd = 0;
    for (const auto& line : l.lines) {
      // Lines must cover the glyph vector without gaps or overlap: each one starts where the count
      // so far ends, and the total is compared with the vector's size after the loop.
      ASSERT_EQ(line.firstGlyph, glyphs);
      glyphs += line.glyphCount;
      ASSERT_LE(line.firstByte, line.endByte);
      // Byte ranges may leave gaps between lines but must not overlap or run backwards.
      ASSERT_GE(line.firstByte, lastEnd);
      lastEnd = line.endByte;
    }
    ASSERT_EQ(glyphs, l.glyphs.size());
    ASSERT_LE(lastEnd, l.text.size());
    for (const ShapedGlyph& g : l.glyphs) {
      // The binary search needs sorted input, which offs is, as the offsets are collected in text
      // order.
      ASSERT_TRUE(std::binary_search(offs.begin(), offs.end(), g.cluster)) << g.cluster;
      ASSERT_TRUE(std::isfinite(g.x));
    }
  }
}

TEST_F(TextShaperTest, OddStylesGiveFinitePositions) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // Each row spoils one setting and keeps the other two ordinary, so a failure points to the size,
  // the width or the spacing.
  struct Case {
    float size, width, spacing;
  } cases[] = {{nan, 100, 1}, {0, 100, 1}, {-5, 100, 1}, {1e9f, 100, 1}, {inf, 100, 1},
               {20, nan, 1}, {20, -1, 1}, {20, inf, 1}, {20, 100, nan}, {20, 100, -3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " " << c.width << " " << c.spacing);
    TextStyle style;
    style.font = FontA("EN");
    style.pixelSize = c.size;
    style.maxWidth = c.width;
    style.lineSpacing = c.spacing;
    TextLayout l;
    shaper.ShapeText("Tap to play, tap again", kWhite, style, l);
    ASSERT_FALSE(l.glyphs.empty());
    // Whatever size was asked for, the layout reports the one really used, and that lies between 1
    // and the font limit.
    EXPECT_GE(l.pixelSize, 1);
    EXPECT_LE(l.pixelSize, text::FontLibrary::kMaxPixelSize);
    for (const ShapedGlyph& g : l.glyphs) {
      EXPECT_TRUE(std::isfinite(g.x) && std::isfinite(g.y));
    }
    EXPECT_TRUE(std::isfinite(l.width) && std::isfinite(l.height));
  }
}

// The second text is shorter and has another colour, so glyphs left from the first would show as a
// wrong count or as white letters.
TEST_F(TextShaperTest, ReshapingIntoTheSameLayoutKeepsNoStaleGlyphs) {
  TextStyle style;
  style.font = FontA("EN");
  TextLayout l;
  shaper.ShapeText("A long first text with many glyphs", kWhite, style, l);
  shaper.ShapeText("Hi", kGreen, style, l);
  EXPECT_EQ(l.text, "Hi");
  ASSERT_EQ(l.glyphs.size(), 2u);
  EXPECT_EQ(l.glyphs[0].color, kGreen);
  EXPECT_EQ(l.lines.size(), 1u);
}

}  // namespace
}  // namespace platform::text::test
