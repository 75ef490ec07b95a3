/*
 * Runs an upload writer against real SQLite and Postgres stores and compares what each submitter
 * is told with what the database then holds. Uploads go through Submit to the writer and on to a
 * store; the answer comes back in a callback. A gate in front of the store can hold the writer
 * inside a batch, so a test decides which uploads queue up together. Such a test closes the gate,
 * submits one upload, waits until the writer has entered that batch, submits the rest and opens
 * the gate.
 */
#include "server/services/UploadWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/server/services/TestDatabase.h"

namespace server::services::test {
namespace {

PlayerUpload Player(const std::string& id, std::int64_t score, std::int64_t win = 1) {
  PlayerUpload upload;
  upload.board = "usePlovantix";
  upload.idUser = id;
  upload.name = "name-" + id;
  upload.avatar = "Null";
  upload.country = "VN";
  upload.score = score;
  upload.win = win;
  return upload;
}

// A real store in front of which the test can hold the writer inside a transaction, or make every
// batch holding a given player fail as the database would.
class GatedStore : public ScoreStore {
 public:
  explicit GatedStore(ScoreStore& inner) : inner(inner) {}

  // Counts the call before waiting at the gate, so WaitForCalls can return while this batch is
  // still held. The lock is released before the inner store runs, so Open and Close do not wait
  // for a database write.
  StoreResult UpsertBatch(std::span<const PlayerUpload> uploads) override {
    {
      std::unique_lock<std::mutex> lock(mutex);
      ++calls;
      entered.notify_all();
      opened.wait(lock, [this] { return open; });
    }
    for (const PlayerUpload& upload : uploads) {
      if (upload.idUser == refused) return {false, "constraint failed"};
    }
    return inner.UpsertBatch(uploads);
  }
  StoreResult List(const std::string& board, Ranking ranking, const std::string* country, int limit,
                   std::vector<RankedLine>& out) override {
    return inner.List(board, ranking, country, limit, out);
  }
  StoreResult Ping() override { return inner.Ping(); }
  bool SeesEveryWrite() const override { return inner.SeesEveryWrite(); }

  void Close() {
    std::lock_guard<std::mutex> lock(mutex);
    open = false;
  }
  void Open() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      open = true;
    }
    opened.notify_all();
  }
  void WaitForCalls(int count) {
    std::unique_lock<std::mutex> lock(mutex);
    entered.wait(lock, [&] { return calls >= count; });
  }

  std::string refused;  // an upload of this player makes its batch fail

 private:
  ScoreStore& inner;
  std::mutex mutex;
  std::condition_variable entered, opened;
  int calls = 0;
  bool open = true;
};

class UploadWriterTest : public ::testing::TestWithParam<TestDatabase::Kind> {
 protected:
  void SetUp() override {
    database = TestDatabase::Make(GetParam());
    if (!database) GTEST_SKIP() << TestDatabase::SkipMessage();
    StoreSettings settings;
    settings.url = database->Url();
    settings.postgresSchema = database->Schema();
    std::string error;
    store = OpenScoreStore(settings, error);
    ASSERT_TRUE(store) << error;
    gated = std::make_unique<GatedStore>(*store);
  }

  // Reads the wins from the real store, past the gate. A player missing from the first 100 lines
  // counts as 0, which is how the tests show that an upload was not stored.
  std::int64_t Wins(const std::string& id) {
    std::vector<RankedLine> lines;
    EXPECT_TRUE(store->List("usePlovantix", Ranking::OnlineWins, nullptr, 100, lines).ok);
    for (const RankedLine& line : lines) {
      if (line.name == "name-" + id) return line.figure;
    }
    return 0;
  }

  // Members are destroyed in reverse order: the gate refers to the store, and the store was opened
  // on the database, so each goes before what it uses.
  std::unique_ptr<TestDatabase> database;
  std::unique_ptr<ScoreStore> store;
  std::unique_ptr<GatedStore> gated;
};

TEST_P(UploadWriterTest, UploadsArrivingDuringACommitShareTheNextOne) {
  UploadWriter writer(*gated);
  gated->Close();
  std::vector<std::future<bool>> answers;
  const auto submit = [&](PlayerUpload upload) {
    auto answered = std::make_shared<std::promise<bool>>();
    answers.push_back(answered->get_future());
    writer.Submit(std::move(upload), [answered](const StoreResult& result) { answered->set_value(result.ok); });
  };
  submit(Player("first", 1));
  gated->WaitForCalls(1);  // the writer is inside the first transaction
  for (int i = 0; i < 40; ++i) submit(Player("p" + std::to_string(i % 10), i));
  for (int i = 0; i < 20; ++i) submit(Player("same", i));
  EXPECT_EQ(answers[0].wait_for(std::chrono::milliseconds(50)), std::future_status::timeout)
      << "answered before its commit";
  gated->Open();
  for (auto& answer : answers) EXPECT_TRUE(answer.get());
  // The first batch holds one upload, and the 60 that queued behind the gate make up the second.
  EXPECT_EQ(writer.BatchesStored(), 2u);
  EXPECT_EQ(Wins("first"), 1);
  // i % 10 is 3 for 3, 13, 23 and 33, and each upload brings one win.
  EXPECT_EQ(Wins("p3"), 4);
  EXPECT_EQ(Wins("same"), 20);
}

TEST_P(UploadWriterTest, ConcurrentBurstsOfManyPlayersAndOneAllCount) {
  UploadWriter writer(*store);
  constexpr int kThreads = 16, kEach = 40;
  std::atomic<int> failed{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        std::promise<bool> answered;
        const bool one = i % 2 == 0;
        writer.Submit(Player(one ? "same" : "t" + std::to_string(t), t * 1000 + i),
                      [&answered](const StoreResult& result) { answered.set_value(result.ok); });
        if (!answered.get_future().get()) ++failed;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failed.load(), 0);
  // Even values of i go to the shared player: 16 x 20 = 320 wins. An update lost between threads
  // would leave fewer.
  EXPECT_EQ(Wins("same"), kThreads * kEach / 2);
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(Wins("t" + std::to_string(t)), kEach / 2) << t;
  EXPECT_LE(writer.BatchesStored(), static_cast<std::size_t>(kThreads * kEach));
}

TEST_P(UploadWriterTest, ARefusedUploadFailsAloneAndTheRestOfItsBatchIsStored) {
  UploadWriter writer(*gated);
  gated->refused = "bad";
  gated->Close();
  std::vector<std::pair<std::string, std::future<bool>>> answers;
  for (const char* id : {"a", "b", "bad", "c"}) {
    auto answered = std::make_shared<std::promise<bool>>();
    answers.emplace_back(id, answered->get_future());
    writer.Submit(Player(id, 10), [answered](const StoreResult& result) { answered->set_value(result.ok); });
    // Holding "a" in a batch of its own makes the other three queue together, so the refused
    // upload has good ones beside it.
    if (answers.size() == 1) gated->WaitForCalls(1);
  }
  gated->Open();
  for (auto& [id, answer] : answers) EXPECT_EQ(answer.get(), id != "bad") << id;
  // Exactly one win each: an upload tried again after its batch failed must not count twice.
  for (const char* id : {"a", "b", "c"}) EXPECT_EQ(Wins(id), 1) << id;
  EXPECT_EQ(Wins("bad"), 0);
}

TEST_P(UploadWriterTest, StopStoresWhatIsQueuedAndLaterUploadsFailAtOnce) {
  std::atomic<int> stored{0};
  {
    UploadWriter writer(*gated);
    gated->Close();
    writer.Submit(Player("a", 1), [&](const StoreResult& result) { stored += result.ok; });
    gated->WaitForCalls(1);
    for (int i = 0; i < 5; ++i) writer.Submit(Player("b", i), [&](const StoreResult& result) { stored += result.ok; });
    std::thread stopper([&] { writer.Stop(); });
    gated->Open();
    // Stop has returned once the join is over, so all six answers, one held and five queued, must
    // be in by the next line.
    stopper.join();
    EXPECT_EQ(stored.load(), 6);
    bool failedAtOnce = false;
    writer.Submit(Player("c", 1), [&](const StoreResult& result) { failedAtOnce = !result.ok; });
    // The flag is read straight after Submit without waiting, so the failure has to be reported
    // inside the call.
    EXPECT_TRUE(failedAtOnce);
  }
  EXPECT_EQ(Wins("b"), 5);
  EXPECT_EQ(Wins("c"), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, UploadWriterTest,
                         ::testing::Values(TestDatabase::Kind::Sqlite, TestDatabase::Kind::Postgres),
                         [](const auto& info) {
                           return info.param == TestDatabase::Kind::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
}  // namespace server::services::test
