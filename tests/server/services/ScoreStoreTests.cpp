#include "server/services/ScoreStore.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "tests/server/services/TestDatabase.h"

namespace server::services::test {
namespace {

class ScoreStoreTest : public ::testing::TestWithParam<TestDatabase::Kind> {
 protected:
  void SetUp() override {
    database = TestDatabase::Make(GetParam());
    if (!database) GTEST_SKIP() << TestDatabase::SkipMessage();
    store = Open();
    ASSERT_TRUE(store) << error;
  }

  std::unique_ptr<ScoreStore> Open() {
    StoreSettings settings;
    settings.url = database->Url();
    settings.postgresSchema = database->Schema();
    settings.connections = 4;
    return OpenScoreStore(settings, error);
  }

  static PlayerUpload Player(const std::string& id, std::int64_t score, const std::string& country = "VN") {
    PlayerUpload upload;
    upload.board = "usePlovantix";
    upload.idUser = id;
    upload.name = "name-" + id;
    upload.avatar = "Null";
    upload.country = country;
    upload.score = score;
    return upload;
  }

  std::vector<RankedLine> List(Ranking ranking, const std::string* country = nullptr, int limit = 30) {
    std::vector<RankedLine> lines;
    const StoreResult result = store->List("usePlovantix", ranking, country, limit, lines);
    EXPECT_TRUE(result.ok) << result.error;
    return lines;
  }

  std::unique_ptr<TestDatabase> database;  // removed after the store
  std::unique_ptr<ScoreStore> store;
  std::string error;
};

TEST_P(ScoreStoreTest, UpsertKeepsBestScoreReplacesProfileAndAddsCounters) {
  PlayerUpload first = Player("p1", 500);
  first.win = 2;
  first.lose = 1;
  first.fail = 4;
  ASSERT_TRUE(store->Upsert(first).ok);
  PlayerUpload second = Player("p1", 300);
  second.name = "Renamed";
  second.avatar = "https://a/b.png";
  second.win = 3;
  ASSERT_TRUE(store->Upsert(second).ok);

  const auto best = List(Ranking::BestScore);
  ASSERT_EQ(best.size(), 1u);
  EXPECT_EQ(best[0].name, "Renamed");
  EXPECT_EQ(best[0].avatar, "https://a/b.png");
  EXPECT_EQ(best[0].figure, 500);
  EXPECT_EQ(best[0].idUser, "p1") << "each line knows its player";
  const auto online = List(Ranking::OnlineWins);
  ASSERT_EQ(online.size(), 1u);
  EXPECT_EQ(online[0].figure, 5);
  EXPECT_EQ(online[0].idUser, "p1");
  const std::string vn = "VN";
  ASSERT_EQ(List(Ranking::BestScore, &vn).size(), 1u);
  EXPECT_EQ(List(Ranking::BestScore, &vn)[0].idUser, "p1");
}

TEST_P(ScoreStoreTest, RankingOrderFilterAndLimit) {
  ASSERT_TRUE(store->Upsert(Player("a", 100)).ok);
  ASSERT_TRUE(store->Upsert(Player("b", 300, "US")).ok);
  ASSERT_TRUE(store->Upsert(Player("c", 200)).ok);
  ASSERT_TRUE(store->Upsert(Player("d", 200)).ok);  // ties go to the row stored first
  const auto all = List(Ranking::BestScore);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].name, "name-b");
  EXPECT_EQ(all[1].name, "name-c");
  EXPECT_EQ(all[2].name, "name-d");
  EXPECT_EQ(all[3].name, "name-a");
  EXPECT_EQ(List(Ranking::BestScore, nullptr, 2).size(), 2u);
  const std::string vn = "VN", none = "FR";
  const auto country = List(Ranking::BestScore, &vn);
  ASSERT_EQ(country.size(), 3u);
  EXPECT_EQ(country[0].name, "name-c");
  EXPECT_TRUE(List(Ranking::BestScore, &none).empty());
}

TEST_P(ScoreStoreTest, OnlineListRanksWinsThenFewerLossesAndSkipsOfflinePlayers) {
  PlayerUpload a = Player("a", 900), b = Player("b", 10), c = Player("c", 10), offline = Player("x", 5000);
  a.win = 2, a.lose = 5;
  b.win = 2, b.lose = 1;
  c.lose = 1;
  for (const auto& upload : {a, b, c, offline}) ASSERT_TRUE(store->Upsert(upload).ok);
  const auto online = List(Ranking::OnlineWins);
  ASSERT_EQ(online.size(), 3u);
  EXPECT_EQ(online[0].name, "name-b");
  EXPECT_EQ(online[1].name, "name-a");
  EXPECT_EQ(online[2].name, "name-c");
  EXPECT_EQ(online[2].figure, 0);
}

TEST_P(ScoreStoreTest, TextRoundTripsUntouchedAndRowsSurviveReopening) {
  PlayerUpload upload = Player("x'); DROP TABLE scores; --", 42);
  upload.name = "Robert'); DROP TABLE scores;-- \xE6\x97\xA5\xF0\x9F\x98\x80";
  upload.country = "' OR '1'='1";
  ASSERT_TRUE(store->Upsert(upload).ok);
  store.reset();
  store = Open();  // the schema is already there: opening again must not fail or lose rows
  ASSERT_TRUE(store) << error;
  const auto lines = List(Ranking::BestScore);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].name, upload.name);
  EXPECT_EQ(List(Ranking::BestScore, &upload.country).size(), 1u);
  EXPECT_TRUE(store->Ping().ok);
}

TEST_P(ScoreStoreTest, ConcurrentUploadsOfOnePlayerAllCount) {
  constexpr int kThreads = 8, kEach = 25;
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        PlayerUpload upload = Player("same", t * 100 + i);
        upload.win = 1;
        if (!store->Upsert(upload).ok) ++failures;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  const auto online = List(Ranking::OnlineWins);
  ASSERT_EQ(online.size(), 1u);
  EXPECT_EQ(online[0].figure, kThreads * kEach);
  EXPECT_EQ(List(Ranking::BestScore)[0].figure, (kThreads - 1) * 100 + kEach - 1);
}

TEST_P(ScoreStoreTest, ABatchStoresEveryUploadAsIfOneByOne) {
  // Quotes, backslashes, braces and commas are what an array literal would trip over.
  const std::vector<std::string> names = {"a\"b", "c\\d", "{e,f}", "NULL", "g h", "\xE6\x97\xA5"};
  std::vector<PlayerUpload> batch;
  for (std::size_t i = 0; i < names.size(); ++i) {
    PlayerUpload upload = Player("id" + names[i], 100 + static_cast<std::int64_t>(i));
    upload.name = names[i];
    upload.avatar = "https://x/" + names[i];
    batch.push_back(upload);
  }
  PlayerUpload again = batch[1];  // the same player twice in one batch
  again.name = "renamed";
  again.score = 50;
  again.win = 3;
  again.lose = 1;
  batch.push_back(again);
  PlayerUpload third = again;
  third.win = 2;
  batch.push_back(third);
  ASSERT_TRUE(store->UpsertBatch(batch).ok);

  const auto best = List(Ranking::BestScore);
  ASSERT_EQ(best.size(), names.size());
  std::vector<std::string> shown;
  for (const auto& line : best) shown.push_back(line.name + "|" + line.avatar + "|" + std::to_string(line.figure));
  EXPECT_EQ(shown, (std::vector<std::string>{"\xE6\x97\xA5|https://x/\xE6\x97\xA5|105", "g h|https://x/g h|104",
                                             "NULL|https://x/NULL|103", "{e,f}|https://x/{e,f}|102",
                                             "renamed|https://x/c\\d|101", "a\"b|https://x/a\"b|100"}));
  const auto online = List(Ranking::OnlineWins);
  ASSERT_EQ(online.size(), 1u);
  EXPECT_EQ(online[0].figure, 5);
  EXPECT_TRUE(store->UpsertBatch({}).ok);
}

TEST(MergeUploadsTest, OneEntryPerPlayerInFirstOrder) {
  const auto upload = [](const char* board, const char* id, const char* name, std::int64_t score, std::int64_t win) {
    PlayerUpload u;
    u.board = board;
    u.idUser = id;
    u.name = name;
    u.country = name;
    u.score = score;
    u.win = win;
    u.lose = 1;
    return u;
  };
  const std::vector<PlayerUpload> merged = MergeUploads(std::vector<PlayerUpload>{
      upload("b1", "x", "first", 500, 1), upload("b1", "y", "y", 10, 0), upload("b2", "x", "other board", 1, 0),
      upload("b1", "x", "last", 200, 2)});
  ASSERT_EQ(merged.size(), 3u);
  EXPECT_EQ(merged[0].idUser, "x");
  EXPECT_EQ(merged[0].name, "last");
  EXPECT_EQ(merged[0].country, "last");
  EXPECT_EQ(merged[0].score, 500);
  EXPECT_EQ(merged[0].win, 3);
  EXPECT_EQ(merged[0].lose, 2);
  EXPECT_EQ(merged[1].idUser, "y");
  EXPECT_EQ(merged[2].board, "b2");
  EXPECT_EQ(merged[2].win, 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, ScoreStoreTest,
                         ::testing::Values(TestDatabase::Kind::Sqlite, TestDatabase::Kind::Postgres),
                         [](const auto& info) {
                           return info.param == TestDatabase::Kind::Sqlite ? "Sqlite" : "Postgres";
                         });

TEST(ScoreStoreOpenTest, BadUrlsAreClearErrors) {
  std::string error;
  StoreSettings settings;
  settings.url = "mysql://u:secret@h/db";
  EXPECT_FALSE(OpenScoreStore(settings, error));
  EXPECT_NE(error.find("unknown database URL"), std::string::npos);
  EXPECT_EQ(error.find("secret"), std::string::npos) << error;
  settings.url = "sqlite:/nonexistent-folder/x/scores.sqlite3";
  EXPECT_FALSE(OpenScoreStore(settings, error));
  settings.url = "postgresql://nobody@/nowhere?host=%2Fnonexistent-socket-dir&connect_timeout=2";
  EXPECT_FALSE(OpenScoreStore(settings, error));
  EXPECT_NE(error.find("PostgreSQL"), std::string::npos) << error;
  settings.url = "postgresql://nobody@/nowhere";
  settings.postgresSchema = "Bad\"Name";
  EXPECT_FALSE(OpenScoreStore(settings, error));
  EXPECT_NE(error.find("schema"), std::string::npos) << error;
}

TEST(ScoreStoreOpenTest, PasswordsAreRedacted) {
  EXPECT_EQ(RedactDatabaseUrl("postgresql://user:pw@host:5432/db"), "postgresql://user:***@host:5432/db");
  EXPECT_EQ(RedactDatabaseUrl("postgresql://host/db?user=u&password=pw&sslmode=require"),
            "postgresql://host/db?user=u&password=***&sslmode=require");
  EXPECT_EQ(RedactDatabaseUrl("postgresql://user@/db?host=%2Ftmp"), "postgresql://user@/db?host=%2Ftmp");
  EXPECT_EQ(RedactDatabaseUrl("sqlite:/var/lib/x.sqlite3"), "sqlite:/var/lib/x.sqlite3");
}

}  // namespace
}  // namespace server::services::test
