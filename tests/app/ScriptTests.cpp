/*
 * Checks how Script::Parse turns text into commands and how it reports a line it cannot accept.
 * Accepted text gives a list ordered by time, in which each command keeps its verb, its operands
 * and its source line. Refused text gives no script and an error that starts with the script's
 * name and the line number.
 */
#include "app/Script.h"

#include <gtest/gtest.h>

namespace app::test {
using app::Script;
using app::ScriptVerb;

namespace {

TEST(ScriptTest, ParsesEveryCommandInTimeOrder) {
  std::string error;
  auto s = Script::Parse(
      "# a comment line\n"
      "2.5 tap 10 20   # trailing comment\n"
      "0 press 1 2\n"
      "0.1 move 3 4\n"
      "0.2 release\n"
      "1 swipe left\n"
      "1 doubletap\n"
      "1 key escape\n"
      "3 call PageMainGame.ClickPlayGame true\n"
      "3 set Modules.gameGuide NO\n"
      "3 set Modules.listHeroUnlock [\"001\", \"002\"]\n"
      "4 dump after-start\n"
      "5 quit\n",
      "s.txt", &error);
  ASSERT_TRUE(s) << error;
  const auto& c = s->Commands();
  // Thirteen lines go in and the comment line yields no command, which leaves twelve.
  ASSERT_EQ(c.size(), 12u);
  EXPECT_EQ(c[0].verb, ScriptVerb::Press);
  EXPECT_EQ(c[0].line, 3);
  EXPECT_EQ(c[3].verb, ScriptVerb::Swipe);
  EXPECT_EQ(c[3].word, "left");
  EXPECT_EQ(c[6].verb, ScriptVerb::Tap) << "sorted by time";
  // Tap takes exactly two numbers, so the trailing comment has to be cut off before the operands
  // are read.
  EXPECT_FLOAT_EQ(c[6].y, 20);
  EXPECT_EQ(c[7].word, "PageMainGame.ClickPlayGame");
  EXPECT_EQ(c[7].argument, "true");
  EXPECT_EQ(c[9].argument, "[\"001\", \"002\"]") << "the rest of the line is the value";
  EXPECT_EQ(c[10].word, "after-start");
  EXPECT_EQ(c[11].verb, ScriptVerb::Quit);
}

TEST(ScriptTest, TypingKeepsTheTextAsTypedAndCountsErasures) {
  std::string error;
  auto s = Script::Parse("1 type Rumble  Lane 9\n1.5 erase 12\n", "s.txt", &error);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->Commands().size(), 2u);
  EXPECT_EQ(s->Commands()[0].verb, ScriptVerb::Type);
  EXPECT_EQ(s->Commands()[0].word, "Rumble  Lane 9") << "inner spaces as typed";
  EXPECT_EQ(s->Commands()[1].verb, ScriptVerb::Erase);
  EXPECT_EQ(s->Commands()[1].count, 12);
}

TEST(ScriptTest, BadLinesAreRefusedWithTheirLineNumber) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"1 fly away\n", "s:1: unknown command 'fly'"},
      {"\n\nsoon quit\n", "s:3: 'soon' is not a time"},
      {"-1 quit\n", "s:1: '-1' is not a time"},
      {"1\n", "s:1: a command is missing"},
      {"1 tap 10\n", "s:1: tap needs two numbers"},
      {"1 press a b\n", "s:1: press needs two numbers"},
      {"1 swipe sideways\n", "s:1: swipe needs left"},
      {"1 key banana\n", "s:1: unknown key"},
      {"1 call NoDot\n", "s:1: call needs Type.Method"},
      {"1 set Modules.x\n", "s:1: set needs a value"},
      {"1 dump\n", "s:1: dump needs one label"},
      {"1 type\n", "s:1: type needs a text"},
      {"1 erase\n", "s:1: erase needs a count"},
      {"1 erase 0\n", "s:1: erase needs a count"},
      {"1 erase 2.5\n", "s:1: erase needs a count"},
      {"1 erase 1e9\n", "s:1: erase needs a count"},
      {"1 quit now\n", "s:1: quit takes no arguments"},
      {"1 tap 1 2 3\n", "s:1: tap needs two numbers"},
      {"1 tap 240 4e40\n", "s:1: tap needs two numbers"},
      {"1 move -1e39 10\n", "s:1: move needs two numbers"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Script::Parse(c.text, "s", &error)) << c.text;
    // rfind from position 0 matches only at the start, so `expected` is a prefix and the rest of
    // the message may change freely.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "got: " << error;
  }
}

}  // namespace
}  // namespace app::test
