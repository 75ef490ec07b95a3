// Reading a ranked list as the leaderboard service sends it: lines keep their place in the body
// (an empty or unreadable line is skipped but takes its number), and a line is read only when it
// has a name, a picture and a whole-number score.

#include "online/ScoreList.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace online::test {
namespace {

// Raw list bodies go through ScoreList::Parse, and the lines that come back are compared with the
// expected rows by place, name and score text. A skipped line leaves a gap in the ranks instead of
// moving the later ones up. Two further tests cover bodies that give no list at all and the
// numbering of a thirty-line reply.
struct Row {
  int rank;
  std::string name;
  std::string score;
};

struct ListCase {
  const char* what;
  std::string body;
  std::vector<Row> rows;
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.what; }

class ScoreListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(ScoreListTest, KeepsTheReadableLinesAtTheirPlace) {
  const auto& c = GetParam();
  const auto lines = ScoreList::Parse(c.body);
  ASSERT_TRUE(lines.has_value());
  // This must stop the test on a mismatch, because the loop below indexes the parsed lines by the
  // expected count.
  ASSERT_EQ(lines->size(), c.rows.size());
  for (size_t i = 0; i < c.rows.size(); ++i) {
    // The index counts from 0 and the rank from 1: in "Ana;Null;900\n\nCy;Null;700" Cy has index 2
    // and rank 3.
    EXPECT_EQ((*lines)[i].index + 1, c.rows[i].rank) << "line " << i;
    EXPECT_EQ((*lines)[i].name, c.rows[i].name) << "line " << i;
    EXPECT_EQ((*lines)[i].scoreText, c.rows[i].score) << "line " << i;
  }
}

// The last case expects a list that is present but empty, unlike the bodies in
// NullAndEmptyBodiesAreNoList, which give no list. The largest score accepted here is 2^63 - 1.
INSTANTIATE_TEST_SUITE_P(
    Replies, ScoreListTest,
    ::testing::Values(
        ListCase{"three lines", "Ana;Null;900\nBo;http://p/b.jpg;800\nCy;Null;7", {{1, "Ana", "900"}, {2, "Bo", "800"}, {3, "Cy", "7"}}},
        ListCase{"an empty line keeps its rank", "Ana;Null;900\n\nCy;Null;700", {{1, "Ana", "900"}, {3, "Cy", "700"}}},
        ListCase{"empty lines at both ends", "\nAna;Null;900\n\n", {{2, "Ana", "900"}}},
        ListCase{"too few fields", "Ana;900\nBo\nCy;Null;700", {{3, "Cy", "700"}}},
        ListCase{"a 20-digit score does not fit", "Ana;Null;12345678901234567890\nBo;Null;5", {{2, "Bo", "5"}}},
        ListCase{"the largest 64-bit score fits", "Ana;Null;9223372036854775807", {{1, "Ana", "9223372036854775807"}}},
        ListCase{"a score that is not a whole number", "Ana;Null;12.5\nBo;Null;-3\nCy;Null;\nDi;Null;4x\nEd;Null;6",
                 {{5, "Ed", "6"}}},
        ListCase{"fields after the score are ignored", "Ana;Null;900;extra;more", {{1, "Ana", "900"}}},
        ListCase{"Windows line ends", "Ana;Null;900\r\nBo;Null;800\r\n", {{1, "Ana", "900"}, {2, "Bo", "800"}}},
        ListCase{"an empty name is still a line", ";Null;10", {{1, "", "10"}}},
        ListCase{"nothing readable", "garbage\n<html>", {}}),
    [](const ::testing::TestParamInfo<ListCase>& info) {
      std::string name = info.param.what;
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

TEST(ScoreListNoList, NullAndEmptyBodiesAreNoList) {
  EXPECT_FALSE(ScoreList::Parse("null").has_value());
  EXPECT_FALSE(ScoreList::Parse("").has_value());
}

TEST(ScoreListNoList, ThirtyLinesAreNumberedOneToThirty) {
  std::string body;
  // Every line ends with a newline, and the nothing after the last one must not count as a
  // thirty-first entry.
  for (int i = 0; i < 30; ++i) body += "P" + std::to_string(i) + ";Null;" + std::to_string(1000 - i) + "\n";
  const auto lines = ScoreList::Parse(body);
  ASSERT_TRUE(lines.has_value());
  ASSERT_EQ(lines->size(), 30u);
  EXPECT_EQ(lines->front().index, 0);
  EXPECT_EQ(lines->back().index, 29);
  // The last line has i = 29, so its score is 1000 - 29 = 971.
  EXPECT_EQ(lines->back().score, 971);
}

}  // namespace
}  // namespace online::test
