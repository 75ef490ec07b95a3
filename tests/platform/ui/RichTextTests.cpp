/*
 * Checks how ParseRichText cuts marked-up text into runs with a colour, bold and italic flags and
 * a size, and how StripRichText and Utf16Length read such text. The parser cases are table rows of
 * a source and its expected runs; one parameterised body parses each source with kBase as the
 * default colour and compares run by run. Stand-alone tests cover very deep nesting, stripping and
 * length counting. The rows share one rule: a tag that is understood disappears from the text, and
 * one that is not stays in it as plain characters.
 */
#include "platform/ui/RichText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::ui::test {
namespace {

// The default colour differs from the tag colours in the rows, so a run that wrongly keeps or
// loses a tag's colour fails the channel checks.
const engine::Color kBase{0.1f, 0.2f, 0.3f, 1};
// The tag name green means 128 of 255, about 0.502; full green is lime, so swapping the two names
// fails.
const engine::Color kGreen{0, 128 / 255.0f, 0, 1};
const engine::Color kLime{0, 1, 0, 1};
const engine::Color kOrange{1, 165 / 255.0f, 0, 1};

// Expected runs are written as text, colour, bold, italic, size. Members left out take TextRun's
// defaults, so a row spells out only what its tags change.
struct RunsCase {
  const char* name;
  std::string source;
  std::vector<TextRun> expected;
};

class RichTextParse : public ::testing::TestWithParam<RunsCase> {};

TEST_P(RichTextParse, CutsTextIntoStyledRuns) {
  std::vector<TextRun> runs;
  ParseRichText(GetParam().source, kBase, runs);
  // Must stop the test on a mismatch, because the loop below indexes both lists with the same i.
  ASSERT_EQ(runs.size(), GetParam().expected.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    const TextRun& a = runs[i];
    const TextRun& e = GetParam().expected[i];
    EXPECT_EQ(a.text, e.text) << i;
    // One 8-bit colour step is 1/255, about 0.0039, so this tolerance absorbs float rounding but
    // still catches a channel that is off by one.
    EXPECT_NEAR(a.color.r, e.color.r, 1e-4) << i;
    EXPECT_NEAR(a.color.g, e.color.g, 1e-4) << i;
    EXPECT_NEAR(a.color.b, e.color.b, 1e-4) << i;
    EXPECT_NEAR(a.color.a, e.color.a, 1e-4) << i;
    EXPECT_EQ(a.bold, e.bold) << i;
    EXPECT_EQ(a.italic, e.italic) << i;
    EXPECT_EQ(a.size, e.size) << i;
  }
}

// In ClosedOutOfOrder, </b> ends bold although the colour was opened after it, so y stays green.
// Tags with no text between them make no run, hence the empty lists. #f80 doubles each digit to
// ff, 88, 00, so its green channel is 136. A size that is not a positive whole number leaves its
// tag visible, and the closing tag too, since nothing was opened; a huge one is held at
// kMaxRichTextSize.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextParse,
    ::testing::Values(
        RunsCase{"Plain", "Tap to play", {{"Tap to play", kBase}}},
        RunsCase{"Empty", "", {}},
        RunsCase{"OneColour",
                 "unlock <color=green>Vedaz</color> for free.",
                 {{"unlock ", kBase}, {"Vedaz", kGreen}, {" for free.", kBase}}},
        RunsCase{"Nested",
                 "<color=orange>5000 <b>coins</b></color>!",
                 {{"5000 ", kOrange}, {"coins", kOrange, true}, {"!", kBase}}},
        RunsCase{"NestedColours",
                 "<color=lime>a<color=#ff0000>b</color>c</color>",
                 {{"a", kLime}, {"b", {1, 0, 0, 1}}, {"c", kLime}}},
        RunsCase{"Unclosed", "Let's <color=lime>GO!", {{"Let's ", kBase}, {"GO!", kLime}}},
        RunsCase{"StrayClosing", "a</color>b</b>", {{"a</color>b</b>", kBase}}},
        RunsCase{"ClosedOutOfOrder",
                 "<b><color=green>x</b>y</color>z",
                 {{"x", kGreen, true}, {"y", kGreen}, {"z", kBase}}},
        RunsCase{"UnknownTagAndColourShownAsWritten",
                 "<colour=green>a</colour><color=nonsense>b<i>",
                 {{"<colour=green>a</colour><color=nonsense>b", kBase}}},
        RunsCase{"BrokenBrackets", "3 < 4 <color=green and > 2", {{"3 < 4 <color=green and > 2", kBase}}},
        RunsCase{"HexAlphaQuotedSize",
                 "<color=\"#00FF0080\"><size=20>half</size></color>",
                 {{"half", {0, 1, 0, 128 / 255.0f}, false, false, 20}}},
        RunsCase{"ShortHex", "<color=#f80>x</color>", {{"x", {1, 136 / 255.0f, 0, 1}}}},
        RunsCase{"EmptyTagPairs", "<b></b><i></i>", {}},
        RunsCase{"SizeRunOnALine",
                 "Score <size=40>x2</size> now",
                 {{"Score ", kBase}, {"x2", kBase, false, false, 40}, {" now", kBase}}},
        RunsCase{"SizeAndColourNestedBothWays",
                 "<color=green>a<size=20>b</size></color><size=30>c<color=lime>d</color></size>",
                 {{"a", kGreen},
                  {"b", kGreen, false, false, 20},
                  {"c", kBase, false, false, 30},
                  {"d", kLime, false, false, 30}}},
        RunsCase{"InnerSizeWinsThenOuterReturns",
                 "<size=30>a<size=10>b</size>c</size>",
                 {{"a", kBase, false, false, 30}, {"b", kBase, false, false, 10}, {"c", kBase, false, false, 30}}},
        RunsCase{"UnclosedSizeRunsToTheEnd", "a<size=20>b", {{"a", kBase}, {"b", kBase, false, false, 20}}},
        RunsCase{"SizeNotANumberShownAsWritten", "<size=big>a</size>", {{"<size=big>a</size>", kBase}}},
        RunsCase{"NegativeSizeShownAsWritten", "<size=-5>a</size>", {{"<size=-5>a</size>", kBase}}},
        RunsCase{"ZeroSizeShownAsWritten", "<size=0>a", {{"<size=0>a", kBase}}},
        RunsCase{"FractionOrEmptySizeShownAsWritten", "<size=12.5>a<size=>b", {{"<size=12.5>a<size=>b", kBase}}},
        RunsCase{"HugeSizeIsCut",
                 "<size=99999999999999999999>a</size>",
                 {{"a", kBase, false, false, kMaxRichTextSize}}},
        RunsCase{"ClosingSizeWithAValueShownAsWritten",
                 "<size=20>a</size=20>b",
                 {{"a</size=20>b", kBase, false, false, 20}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Requires only that x is still shown and that the first or last run is bold. The depth of the
// cap, and whether surplus tags turn into text, stay open.
TEST(RichText, DeepNestingIsCappedWithoutCrashing) {
  std::string source;
  for (int i = 0; i < 10000; ++i) source += "<b>";
  source += "x";
  for (int i = 0; i < 10000; ++i) source += "</b>";
  std::vector<TextRun> runs;
  ParseRichText(source, kBase, runs);
  // Guards front() and back() below, which are undefined on an empty vector.
  ASSERT_FALSE(runs.empty());
  std::string shown;
  for (const TextRun& r : runs) shown += r.text;
  EXPECT_NE(shown.find('x'), std::string::npos);
  EXPECT_TRUE(runs.back().bold || runs.front().bold);
}

TEST(RichText, StrippingLeavesTheShownText) {
  EXPECT_EQ(StripRichText("Double tap to\nuse <color=lime>HOVERBOARD</color>"), "Double tap to\nuse HOVERBOARD");
  EXPECT_EQ(StripRichText("a</color>b"), "a</color>b");
}

// The input is UTF-8 and the count is in UTF-16 units. The Vietnamese sample is 11 bytes but 8
// units, and the four-byte emoji becomes a surrogate pair. In the last sample 0xff can never start
// a sequence and 0xc3 lacks its second byte.
TEST(RichText, Utf16LengthCountsWhatALabelCounts) {
  EXPECT_EQ(Utf16Length("Tap to play!"), 12u);
  EXPECT_EQ(Utf16Length("Ch\xe1\xbb\x9d gi\xc3\xa2y"), 8u);    // Vietnamese: one unit per letter
  EXPECT_EQ(Utf16Length("\xf0\x9f\x98\x80"), 2u);               // outside the basic plane: two units
  EXPECT_EQ(Utf16Length("\xff\xc3"), 2u);                       // broken bytes count one each
}

}  // namespace
}  // namespace platform::ui::test
