/*
 * Checks that a name typed by a player comes out as readable text of limited length. Broken UTF-8,
 * control characters and direction marks are dropped, runs of white space become one space, and
 * the ends are trimmed.
 */
#include "server/rooms/NameCleaner.h"

#include <gtest/gtest.h>

namespace server::rooms::test {
namespace {

TEST(NameCleaner, KeepsReadableTextAndDropsTheRest) {
  struct Case {
    std::string raw;
    std::size_t max;
    std::string clean;
  };
  // The last row gives its length explicitly, as a string built from the literal alone would end
  // at the zero byte. In the "ab cd" row the cut at 3 leaves "ab ", whose space then goes too.
  const std::vector<Case> cases = {
      {"Room1", 32, "Room1"},
      {"  two   words \t", 32, "two words"},
      {"tab\tand\nline", 32, "tab and line"},
      {"bell\x07\x7f", 32, "bell"},
      {"caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac", 32, "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac"},   // é, 日本
      {"bad\xff\xfe bytes", 32, "bad bytes"},
      {"over\xc0\xaflong", 32, "overlong"},                                          // an overlong "/"
      {"cut\xe6\x97", 32, "cut"},                                                     // a truncated sequence
      {"surrogate\xed\xa0\x80", 32, "surrogate"},
      {"\xe2\x80\xaeright-to-left\xe2\x80\xac", 32, "right-to-left"},                 // direction override
      {"zero\xe2\x80\x8bwidth", 32, "zerowidth"},
      {"abcdefghij", 4, "abcd"},
      {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", 2, "\xe6\x97\xa5\xe6\x9c\xac"},        // counted in characters
      {"ab cd", 3, "ab"},                                                             // no trailing space
      {" \n\t ", 32, ""},
      {std::string("nul\0in", 6), 32, "nulin"},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanName(c.raw, c.max), c.clean) << c.raw;
}

}  // namespace
}  // namespace server::rooms::test
