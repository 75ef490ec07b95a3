/*
 * Checks the catalogue that yields one mission and one challenge for a day, counted from 1 January
 * 1970, as records with fields split by semicolons. The shipped file is walked day by day, the
 * picker is tried alone over many list sizes, and the loader is given documents with one fault
 * each. A failed load returns nothing and puts its reason in the error argument.
 */
#include "server/services/DailyCatalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <vector>

namespace server::services::test {
namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream stream(text);
  while (std::getline(stream, part, separator)) parts.push_back(part);
  // getline gives no last part when the text ends in a separator: "a;" would yield only "a".
  // Adding the empty part makes it two, so the field counts checked below stay exact.
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

// Accepts digits only, so a sign, a space or an empty field fails.
bool IsNumber(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Days since 1 January 1970; the DayLabels test ties the number to its date.
constexpr std::int64_t kDec22Of2026 = 20809;

TEST(DailyCatalogueTest, ShippedCatalogueGivesWellFormedRecordsEveryDay) {
  std::string error;
  const auto catalogue = DailyCatalogue::LoadFile(PLOVANTIX_TEST_CONTENT "/services/catalogue.json", error);
  ASSERT_TRUE(catalogue) << error;
  // With a single entry two neighbouring days could not differ, and the comparison at the end of
  // the loop would fail.
  ASSERT_GE(catalogue->MissionCount(), 2u);
  ASSERT_GE(catalogue->ChallengeCount(), 2u);
  std::string previousMission, previousChallenge;
  // 400 days reach into January 2028, so the labels pass two year ends.
  for (std::int64_t day = kDec22Of2026; day < kDec22Of2026 + 400; ++day) {
    const std::string mission = catalogue->MissionOfDay(day);
    const auto m = Split(mission, ';');
    ASSERT_EQ(m.size(), 6u) << mission;
    EXPECT_EQ(m[1], DailyCatalogue::DayLabel(day));
    for (int field = 2; field < 6; ++field) EXPECT_TRUE(IsNumber(m[field])) << mission;
    // The ceiling of 4 fits the loader, which refuses a reward of 5 in the test of bad records
    // below.
    EXPECT_LE(std::stoi(m[4]), 4) << mission;
    EXPECT_EQ(catalogue->MissionOfDay(day), mission);  // the same for everyone that day

    const std::string challenge = catalogue->ChallengeOfDay(day);
    const auto c = Split(challenge, ';');
    ASSERT_EQ(c.size(), 5u) << challenge;
    EXPECT_EQ(c[2].find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << challenge;
    EXPECT_LE(std::stoi(c[3]), 4) << challenge;
    // The last field packs two numbers with a comma, such as "1,3", so splitting by semicolons
    // still gives five fields.
    const auto range = Split(c[4], ',');
    ASSERT_EQ(range.size(), 2u) << challenge;
    // Equal ends are not enough; the loader refuses a min and max of 3 as well.
    EXPECT_LT(std::stoi(range[0]), std::stoi(range[1])) << challenge;

    // Field 0 is the record's id: a different record, not just a different date.
    if (!previousMission.empty()) {
      EXPECT_NE(m[0], Split(previousMission, ';')[0]) << day;
    }
    // The first day has nothing before it to compare with.
    if (!previousChallenge.empty()) {
      EXPECT_NE(c[0], Split(previousChallenge, ';')[0]) << day;
    }
    previousMission = mission;
    previousChallenge = challenge;
  }
}

TEST(DailyCatalogueTest, PickVisitsEveryEntryAndNeverRepeatsOnNeighbouringDays) {
  for (std::size_t size = 2; size <= 40; ++size) {
    // As many days as entries must give as many different picks: for size 7, days 1000 to 1006
    // have to hit all seven indices.
    std::set<std::size_t> seen;
    for (std::int64_t day = 1000; day < 1000 + static_cast<std::int64_t>(size); ++day) {
      seen.insert(DailyCatalogue::PickForDay(day, size));
    }
    EXPECT_EQ(seen.size(), size) << size;
    // Starting below zero covers negative days, where the C++ remainder is negative and would turn
    // into a huge index once unsigned. The range also crosses several multiples of each size,
    // where one round through the list could end on the entry that the next begins with.
    for (std::int64_t day = -3; day < 300; ++day) {
      ASSERT_NE(DailyCatalogue::PickForDay(day, size), DailyCatalogue::PickForDay(day + 1, size))
          << "size " << size << " day " << day;
      ASSERT_LT(DailyCatalogue::PickForDay(day, size), size);
    }
  }
  // With one entry a repeat cannot be avoided, and 0 is the only valid index.
  EXPECT_EQ(DailyCatalogue::PickForDay(12345, 1), 0u);
}

TEST(DailyCatalogueTest, DayLabels) {
  EXPECT_EQ(DailyCatalogue::DayLabel(0), "19700101");
  // 2000 is a leap year although it divides by 100, because it also divides by 400.
  EXPECT_EQ(DailyCatalogue::DayLabel(11016), "20000229");
  EXPECT_EQ(DailyCatalogue::DayLabel(kDec22Of2026), "20261222");
}

TEST(DailyCatalogueTest, EmptyListsGiveNoRecord) {
  std::string error;
  // Empty lists are valid and lead to empty records, whereas a list that is absent altogether is
  // refused in the next test.
  const auto catalogue = DailyCatalogue::FromJson(
      platform::data::Json::parse(R"({"missionItemKinds": 1, "missions": [], "challenges": []})"), error);
  ASSERT_TRUE(catalogue) << error;
  EXPECT_EQ(catalogue->MissionOfDay(5), "");
  EXPECT_EQ(catalogue->ChallengeOfDay(5), "");
}

TEST(DailyCatalogueTest, RefusesRecordsTheGameCannotShow) {
  const char* mission = R"({"id": "M1", "item": 0, "count": 5, "reward": 0, "amount": 100})";
  const char* challenge = R"({"id": "C1", "word": "RUN", "reward": 1, "min": 1, "max": 3})";
  // Two item kinds make 0 and 1 the valid items, so item 2 is the first one out of range.
  const auto document = [](const std::string& missions, const std::string& challenges) {
    return R"({"missionItemKinds": 2, "missions": [)" + missions + R"(], "challenges": [)" + challenges + "]}";
  };
  std::string error;
  // The unchanged pair must load first; otherwise the refusals below would not show that the
  // altered value caused them.
  ASSERT_TRUE(DailyCatalogue::FromJson(platform::data::Json::parse(document(mission, challenge)), error)) << error;

  // A semicolon inside an id or word would shift the fields of the finished record. The item "0"
  // is refused for being a string, and the last two documents lack a list or are no object at all.
  const std::string bad[] = {
      document(R"({"id": "M1", "item": 2, "count": 5, "reward": 0, "amount": 100})", challenge),
      document(R"({"id": "M1", "item": 0, "count": 5, "reward": 5, "amount": 100})", challenge),
      document(R"({"id": "M;1", "item": 0, "count": 5, "reward": 0, "amount": 100})", challenge),
      document(R"({"id": "M_1", "item": 0, "count": 5, "reward": 0, "amount": 100})", challenge),
      document(R"({"id": "M 1", "item": 0, "count": 5, "reward": 0, "amount": 100})", challenge),
      document(mission, R"({"id": "C_1", "word": "RUN", "reward": 1, "min": 1, "max": 3})"),
      document(R"({"id": "M1", "item": 0, "count": 0, "reward": 0, "amount": 100})", challenge),
      document(R"({"id": "M1", "item": "0", "count": 5, "reward": 0, "amount": 100})", challenge),
      document(mission, R"({"id": "C1", "word": "Run", "reward": 1, "min": 1, "max": 3})"),
      document(mission, R"({"id": "C1", "word": "R;N", "reward": 1, "min": 1, "max": 3})"),
      document(mission, R"({"id": "C1", "word": "RUN", "reward": 1, "min": 3, "max": 3})"),
      document(mission, R"({"id": "C1", "word": "", "reward": 1, "min": 1, "max": 3})"),
      R"({"missionItemKinds": 2, "missions": []})",
      R"([1, 2])",
  };
  for (const auto& text : bad) {
    // Clearing the text makes sure that the error checked below was set by this document and not
    // by the one before.
    error.clear();
    EXPECT_FALSE(DailyCatalogue::FromJson(platform::data::Json::parse(text), error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(DailyCatalogueTest, MissingFileIsAClearError) {
  std::string error;
  // A path that cannot be opened must come back as an error text that mentions the catalogue.
  EXPECT_FALSE(DailyCatalogue::LoadFile("/nonexistent/catalogue.json", error));
  EXPECT_NE(error.find("catalogue"), std::string::npos) << error;
}

}  // namespace
}  // namespace server::services::test
