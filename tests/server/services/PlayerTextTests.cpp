#include "server/services/PlayerText.h"

#include <gtest/gtest.h>

namespace server::services::test {
namespace {

struct Utf8Case {
  const char* label;
  std::string text;
  bool valid;
};

TEST(PlayerTextTest, Utf8CheckRefusesEveryMalformedForm) {
  const Utf8Case cases[] = {
      {"empty", "", true},
      {"ascii", "Ann", true},
      {"two-byte", "Zo\xC3\xAB", true},
      {"emoji", "\xF0\x9F\x98\x80", true},
      {"truncated", "a\xC3", false},
      {"lone continuation", "\x80", false},
      {"overlong slash", "\xC0\xAF", false},
      {"overlong three-byte", "\xE0\x80\xAF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false},
      {"invalid byte", "\xFF", false},
      {"bad continuation", "\xE2\x28\xA1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(PlayerText::IsValidUtf8(c.text), c.valid) << c.label;
}

struct CleanCase {
  std::string input;
  std::string expected;
};

TEST(PlayerTextTest, LabelsLoseListSeparatorsAndControls) {
  const CleanCase cases[] = {
      {"Ann", "Ann"},
      {"Ann;Bob", "Ann,Bob"},
      {"a\nb", "a b"},
      {"  a \r\n\t b  ", "a b"},
      {"x\xC2\x85y", "x y"},                 // U+0085 next line
      {"x\xE2\x80\xA8y\xE2\x80\xA9", "x y"},  // line and paragraph separators
      {std::string("a\0b", 3), "a b"},
      {"\x7F", ""},
      {"Zo\xC3\xAB \xE6\x97\xA5\xE6\x9C\xAC", "Zo\xC3\xAB \xE6\x97\xA5\xE6\x9C\xAC"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlayerText::CleanLabel(c.input), c.expected) << c.input;
    EXPECT_EQ(PlayerText::CleanLabel(PlayerText::CleanLabel(c.input)), c.expected) << "twice: " << c.input;
  }
}

TEST(PlayerTextTest, AvatarsStayAddressesWithoutSeparators) {
  const CleanCase cases[] = {
      {"", "Null"},
      {"Null", "Null"},
      {"https://cdn.example/p/1.png", "https://cdn.example/p/1.png"},
      {"HTTP://cdn.example/a", "HTTP://cdn.example/a"},
      {"http://a/b;c", "http://a/b%3Bc"},
      {"http://a/b c\n", "http://a/b%20c%0A"},
      {"http://a/\xC2\x85", "http://a/%C2%85"},
      {"javascript:alert(1)", "Null"},
      {"file:///etc/passwd", "Null"},
      {"\nhttp://a", "Null"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlayerText::CleanAvatar(c.input), c.expected) << c.input;
    EXPECT_EQ(PlayerText::CleanAvatar(PlayerText::CleanAvatar(c.input)), c.expected) << "twice: " << c.input;
  }
}

TEST(PlayerTextTest, CleanersNeverReadPastATruncatedSequence) {
  // Rows written by other means may hold anything; cleaning them must stay in bounds.
  EXPECT_EQ(PlayerText::CleanLabel("ab\xE6"), "ab\xEF\xBF\xBD");
  EXPECT_FALSE(PlayerText::HasControl("ab\xF0\x9F"));
}

TEST(PlayerTextTest, AMalformedSequenceNeverSwallowsTheSeparatorAfterIt) {
  // A lead byte that promises continuation bytes it does not have is one bad byte, and what follows
  // it is read as itself: the separator rule then applies to it.
  const struct {
    const char* label;
    std::string text;
  } leads[] = {
      {"overlong lead", "\xC1"},         {"two-byte lead", "\xC3"},        {"three-byte lead", "\xE6\x97"},
      {"four-byte lead", "\xF0\x9F\x98"}, {"invalid lead", "\xF8\x80\x80"}, {"lone continuation", "\x80"},
  };
  const char* separators[] = {";", "\n", "\r", "\xE2\x80\xA8"};
  for (const auto& lead : leads) {
    for (const char* separator : separators) {
      SCOPED_TRACE(std::string(lead.label) + " before " + ::testing::PrintToString(std::string(separator)));
      const std::string text = "Eve" + lead.text + separator + "Null" + separator + "99999";
      for (const std::string& cleaned : {PlayerText::CleanLabel(text), PlayerText::CleanAvatar("http://a/" + text)}) {
        EXPECT_EQ(cleaned.find_first_of(";\n\r"), std::string::npos) << ::testing::PrintToString(cleaned);
        EXPECT_EQ(cleaned.find("\xE2\x80\xA8"), std::string::npos) << ::testing::PrintToString(cleaned);
        EXPECT_TRUE(PlayerText::IsValidUtf8(cleaned)) << ::testing::PrintToString(cleaned);
      }
    }
  }
  EXPECT_EQ(PlayerText::CleanLabel("Eve\xC1;Null"), "Eve\xEF\xBF\xBD,Null");
  EXPECT_EQ(PlayerText::CleanAvatar("http://a/\xC1;b"), "http://a/%C1%3Bb");
}

}  // namespace
}  // namespace server::services::test
