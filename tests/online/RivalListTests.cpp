// The rivals a country list gives the coming run: the lines whose score is at least the player's
// best, best first as received, so that the nearest rival ends up last; the player's own row (the
// one the service marks, whatever its name) is never a rival.

#include "online/LoadListEnemy.h"
#include "online/ScoreList.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace online::test {
namespace {

// Each case sends a raw list body through ScoreList::Parse and then LoadListEnemy::SelectRivals,
// and compares the chosen names and scores, in order, with the expected ones. The cases run as one
// parameterised suite, so a new selection rule can be covered by another row in the table. A
// separate test follows the picture addresses, which the table does not carry.
struct RivalCase {
  const char* what;
  std::string body;
  float best;
  std::vector<std::string> names;  // the rivals, best first
  std::vector<float> scores;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of RivalCase; a
// failure then shows the description instead of raw bytes.
void PrintTo(const RivalCase& c, std::ostream* os) { *os << c.what; }

class RivalListTest : public ::testing::TestWithParam<RivalCase> {};

TEST_P(RivalListTest, KeepsThePlayersAboveTheBestScore) {
  const RivalCase& c = GetParam();
  const auto lines = ScoreList::Parse(c.body);
  ASSERT_TRUE(lines.has_value());
  const LoadListEnemy::Rivals rivals = LoadListEnemy::SelectRivals(*lines, c.best);
  EXPECT_EQ(rivals.names, c.names);
  EXPECT_EQ(rivals.scores, c.scores);
  // The table has no pictures, so only the count is compared: names, scores and avatars run in
  // parallel, one entry per rival.
  ASSERT_EQ(rivals.avatars.size(), rivals.names.size());
}

INSTANTIATE_TEST_SUITE_P(
    CountryLists, RivalListTest,
    ::testing::Values(
        RivalCase{"scores below the best are left out", "A;Null;900\nB;Null;700\nC;Null;650\nD;Null;400", 500,
                  {"A", "B", "C"}, {900, 700, 650}},
        RivalCase{"a score equal to the best is a rival", "A;Null;900\nB;Null;500\nC;Null;499", 500, {"A", "B"}, {900, 500}},
        RivalCase{"nobody above", "A;Null;90\nB;Null;80", 500, {}, {}},
        RivalCase{"the own row is left out by its mark", "A;Null;900\nMe;Null;800;Self\nC;Null;700", 500, {"A", "C"},
                  {900, 700}},
        RivalCase{"a player with the own name is still a rival", "Me;Null;900\nMe;Null;800;Self", 500, {"Me"}, {900}},
        RivalCase{"the own row with a higher score than the best held here", "Me;Null;900;Self\nB;Null;600", 500, {"B"},
                  {600}},
        RivalCase{"another fourth field is not the mark", "A;Null;900;self\nB;Null;800;Selfish", 500, {"A", "B"},
                  {900, 800}},
        RivalCase{"duplicate lines are two rivals", "A;Null;700\nA;Null;700", 500, {"A", "A"}, {700, 700}},
        RivalCase{"malformed lines are skipped", "A;Null;900\nbroken\nB;Null;8x0\n;;\nC;Null;600\n<html>", 500,
                  {"A", "C"}, {900, 600}},
        RivalCase{"every line counts with no best yet", "A;Null;5\nB;Null;0", 0, {"A", "B"}, {5, 0}}),
    [](const ::testing::TestParamInfo<RivalCase>& info) {
      std::string name = info.param.what;
      // gtest allows only letters, digits and underscores here, so "nobody above" becomes
      // "nobody_above", and two descriptions must not end up alike. The cast keeps isalnum in its
      // valid range where char is signed.
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

TEST(RivalPicturesTest, PicturesTravelWithTheirRivals) {
  const auto lines = ScoreList::Parse("A;http://pics.example/a.png;900\nB;Null;700\nC;;600");
  ASSERT_TRUE(lines.has_value());
  // A best of 650 leaves out C with 600, so two addresses remain.
  const auto rivals = LoadListEnemy::SelectRivals(*lines, 650);
  EXPECT_EQ(rivals.avatars, (std::vector<std::string>{"http://pics.example/a.png", "Null"}));
  EXPECT_EQ(LoadListEnemy::SelectRivals(*lines, 0).avatars.back(), "Null") << "an empty address is none";
}

}  // namespace
}  // namespace online::test
