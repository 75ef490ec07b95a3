/*
 * Checks what the settings store keeps on disk by closing and reopening it in a temp folder.
 * Changes are visible at once but last only after a flush, so most tests write, flush, drop the
 * store and read through a new one. Some go behind its back with SQLite itself, to add odd rows or
 * hold the write lock, and others put a damaged file in its place. The last one kills a writing
 * process and compares the file with what that process had reported.
 */
#include "platform/store/SettingsStore.h"
#include "tests/platform/testing/AllocationCounter.h"

#include "tests/platform/testing/ExpectErrors.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::store::test {
using store::SettingsStore;
namespace fs = std::filesystem;

namespace {
constexpr std::int32_t kOurs = 0x54455354;  // "TEST": the mark of the stores these tests make

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("plovantix-store-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Only clears what an earlier run left. The folder is not made again here, so opening a store
    // has to create it.
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::unique_ptr<SettingsStore> OpenStore(std::string* message = nullptr) {
    auto s = SettingsStore::Open(dir.string(), kOurs, message);
    // A null store is reported here, with the store's own message when the caller asked for one.
    EXPECT_NE(s, nullptr) << (message ? *message : "");
    return s;
  }
  fs::path dir;
};

TEST_F(SettingsStoreTest, FlushedValuesSurviveAReopenAndUnflushedOnesDoNot) {
  {
    auto s = OpenStore();
    s->SetString("SaveCoin", "120");
    s->SetInt("TotalUseGame", 7);
    s->SetString("Name", "Привет, 世界");
    s->SetString("savecoin", "other");
    ASSERT_TRUE(s->Flush());
    // Set after the flush and never flushed, so closing the store must not save it.
    s->SetString("Unflushed", "x");
  }
  auto s = OpenStore();
  EXPECT_EQ(s->GetString("SaveCoin"), "120");
  EXPECT_EQ(s->GetString("savecoin"), "other") << "keys are case-sensitive";
  EXPECT_EQ(s->GetInt("TotalUseGame"), 7);
  EXPECT_EQ(s->GetString("Name"), "Привет, 世界");
  EXPECT_FALSE(s->Has("Unflushed"));
}

TEST_F(SettingsStoreTest, TypesDefaultsAndDeletes) {
  auto s = OpenStore();
  EXPECT_EQ(s->GetString("missing", "dflt"), "dflt");
  EXPECT_EQ(s->GetInt("missing", -3), -3);
  // 2 to the power 40 does not fit in 32 bits, so a narrowed value would show.
  s->SetInt("n", 1ll << 40);
  EXPECT_EQ(s->GetInt("n"), 1ll << 40);
  EXPECT_EQ(s->GetString("n", "text fallback"), "text fallback") << "an integer entry has no text";
  s->SetString("t", "");
  EXPECT_TRUE(s->Has("t"));
  // A text entry read as an integer gives the caller's default, as an integer entry read as text
  // does above.
  EXPECT_EQ(s->GetInt("t", 9), 9);
  s->Delete("n");
  ASSERT_TRUE(s->Flush());
  // The store is closed before the next one opens, so the values really come from the file.
  s.reset();
  s = OpenStore();
  EXPECT_FALSE(s->Has("n"));
  EXPECT_TRUE(s->Has("t"));
  s->DeleteAll();
  ASSERT_TRUE(s->Flush());
  s.reset();
  EXPECT_TRUE(OpenStore()->Entries().empty());
}

TEST_F(SettingsStoreTest, EachFlushWritesWhatChangedSinceTheLastOneInTheOrderItLastChanged) {
  {
    auto s = OpenStore();
    s->SetString("SaveSkis", "3");
    s->SetInt("Count", 1);
    s->SetString("Gone", "x");
    ASSERT_TRUE(s->Flush());
    // After a flush: written again, deleted, deleted and written back, written and then deleted.
    s->SetString("SaveSkis", "2");
    s->Delete("Gone");
    s->SetInt("Count", 5);
    s->Delete("Count");
    s->SetInt("Count", 6);
    s->SetString("New", "n");
    s->Delete("New");
    ASSERT_TRUE(s->Flush());
    // A flush with no pending changes still counts as a success.
    ASSERT_TRUE(s->Flush()) << "nothing left to write";
    s->SetString("SaveSkis", "1");
    // The pending write of "1" and the rows already in the file must both go, while "After", set
    // later, must stay. Writing the changes in another order would bring SaveSkis back or lose
    // After.
    s->DeleteAll();
    s->SetString("After", "a");
    ASSERT_TRUE(s->Flush());
  }
  auto s = OpenStore();
  EXPECT_FALSE(s->Has("SaveSkis")) << "a write before DeleteAll goes with it";
  EXPECT_FALSE(s->Has("Count"));
  EXPECT_EQ(s->GetString("After"), "a");
  EXPECT_EQ(s->Entries().size(), 1u);
}

TEST_F(SettingsStoreTest, SavingAKeyAgainTakesNoMemory) {
  {
    auto s = OpenStore();
    s->SetString("SaveSkisHeroLongName", "0012");
    s->SetInt("TotalUseGameLongName", 7);
    ASSERT_TRUE(s->Flush());
  }
  auto s = OpenStore();  // keys read from the file, as the game's are when it starts
  // One write and flush for each key come before counting, so what the first change of a key
  // allocates is not counted.
  s->SetString("SaveSkisHeroLongName", "0011");
  s->SetInt("TotalUseGameLongName", 8);
  ASSERT_TRUE(s->Flush());
  platform::test::AllocationCounter counter;
  for (int i = 0; i < 20; ++i) {
    // The text has the same length as before, so it fits in the memory the entry already holds.
    s->SetString("SaveSkisHeroLongName", i % 2 ? "0010" : "0009");
    s->SetInt("TotalUseGameLongName", i);
  }
  EXPECT_EQ(counter.Count(), 0) << "a key written before keeps its entries (SQLite's own work at a flush is not counted here)";
}

TEST_F(SettingsStoreTest, ADamagedOrForeignFileIsMovedAsideAndAFreshStoreStarts) {
  // Each case makes a bad settings.db at the path it is given. The lambdas capture nothing, so
  // they convert to plain function pointers.
  const struct {
    const char* what;
    void (*make)(const fs::path&);
  } cases[] = {
      {"random bytes", [](const fs::path& file) {
         std::ofstream out(file, std::ios::binary);
         // A fixed seed gives the same bytes on each run.
         std::mt19937 gen(5);
         for (int i = 0; i < 8192; ++i) out.put(static_cast<char>(gen()));
       }},
      {"a truncated store", [](const fs::path& file) {
         {
           // 200 entries of 200 characters make the file many pages long, and the inner block
           // closes the store before the file is cut.
           auto s = SettingsStore::Open(file.parent_path().string(), kOurs);
           for (int i = 0; i < 200; ++i) s->SetString("k" + std::to_string(i), std::string(200, 'x'));
           s->Flush();
         }
         // A log left beside the file could give SQLite back the pages that are cut off, so it is
         // removed first.
         fs::remove(file.string() + "-wal");
         // Half the size plus 100 bytes cuts inside a page: 40960 bytes would become 20580.
         fs::resize_file(file, fs::file_size(file) / 2 + 100);
       }},
      {"another program's database", [](const fs::path& file) {
         std::ofstream(file.parent_path() / "make.sql") << "";
         const std::string cmd = "sqlite3 '" + file.string() + "' 'CREATE TABLE t(a)' 2>/dev/null";
         if (std::system(cmd.c_str()) != 0) {
           // Without the sqlite3 tool, write a minimal foreign database header by hand.
           std::ofstream out(file, std::ios::binary);
           out << "SQLite format 3";
           // With the closing zero the signature is 16 bytes, and 4080 more make 4096.
           out.put('\0');
           for (int i = 0; i < 4080; ++i) out.put('\x01');
         }
       }},
      {"a store of another program built on this store (its own mark)", [](const fs::path& file) {
         // A sound store in all but the mark, which differs by one, so the mark alone must get it
         // moved aside.
         auto s = SettingsStore::Open(file.parent_path().string(), kOurs + 1);
         s->SetString("before", "theirs");
         s->Flush();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty folder for each case, so that a moved file found below belongs to this case.
    fs::remove_all(dir);
    fs::create_directories(dir);
    c.make(dir / "settings.db");
    std::string message;
    auto s = OpenStore(&message);
    ASSERT_NE(s, nullptr);
    EXPECT_NE(message.find("fresh store"), std::string::npos) << message;
    s->SetString("after", "works");
    ASSERT_TRUE(s->Flush());
    s.reset();
    // The fresh store must also open normally the next time, without being taken for a damaged
    // one.
    EXPECT_EQ(OpenStore()->GetString("after"), "works");
    bool movedAside = false;
    for (const auto& entry : fs::directory_iterator(dir)) {
      // `rfind` from position 0 can match only at the start, so this tests for the prefix and
      // leaves the rest of the name open.
      movedAside |= entry.path().filename().string().rfind("settings.db.damaged-", 0) == 0;
    }
    EXPECT_TRUE(movedAside) << "the damaged file is kept for the player to look at";
  }
}

TEST_F(SettingsStoreTest, RowsOfAShapeTheStoreNeverWritesShadowNoEntryAndStayInTheFile) {
  {
    auto s = OpenStore();
    s->SetString("SaveCoin", "120");
    s->SetInt("SaveKey", 3);
    ASSERT_TRUE(s->Flush());
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "settings.db").c_str(), &other), SQLITE_OK);
  // A blob key spelt like the game's own key, and text or a real in the integer column.
  ASSERT_EQ(sqlite3_exec(other,
                         "INSERT INTO settings VALUES(CAST('SaveCoin' AS BLOB), NULL, 7);"
                         "INSERT INTO settings VALUES(CAST('SaveName' AS BLOB), 'blob', NULL);"
                         "INSERT INTO settings VALUES('SaveSkis', NULL, 'eCoin121');"
                         "INSERT INTO settings VALUES('SaveBoost', NULL, 2.5);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(other);
  // Closed before the store opens, so that the second connection holds nothing in its way.
  sqlite3_close(other);

  auto s = OpenStore();
  EXPECT_EQ(s->GetString("SaveCoin"), "120") << "the blob row does not replace the game's row";
  EXPECT_EQ(s->GetInt("SaveKey"), 3);
  // Rows with a blob key, or with text or a real as the integer, are passed over as if absent.
  EXPECT_FALSE(s->Has("SaveName"));
  EXPECT_FALSE(s->Has("SaveSkis"));
  EXPECT_FALSE(s->Has("SaveBoost"));
  // Writing must work over such rows: SaveName gets a row with a text key beside the blob one,
  // while SaveSkis already has a text key and gets a proper integer.
  s->SetString("SaveName", "written by the game");
  s->SetInt("SaveSkis", 4);
  ASSERT_TRUE(s->Flush());
  s.reset();

  s = OpenStore();
  EXPECT_EQ(s->GetString("SaveName"), "written by the game");
  EXPECT_EQ(s->GetInt("SaveSkis"), 4);
  EXPECT_EQ(s->GetString("SaveCoin"), "120");
  s.reset();
  ASSERT_EQ(sqlite3_open((dir / "settings.db").c_str(), &other), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT count(*) FROM settings WHERE typeof(key) = 'blob'", -1, &st, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  // The blob rows for SaveCoin and SaveName are the two.
  EXPECT_EQ(sqlite3_column_int(st, 0), 2) << "rows that are not read are not deleted either";
  sqlite3_finalize(st);
  sqlite3_close(other);
}

TEST_F(SettingsStoreTest, AnotherProgramsWriteLockHoldsWritesBackUntilItIsGoneAndLosesNone) {
  {
    auto s = OpenStore();
    s->SetString("SaveCoin", "5766");
    ASSERT_TRUE(s->Flush());
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "settings.db").c_str(), &other), SQLITE_OK);
  // Takes the write lock at once without changing anything, and keeps it until the ROLLBACK below.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::string message;
  auto s = OpenStore(&message);
  ASSERT_NE(s, nullptr);
  // A lock is not damage: the file must not be moved aside, which would show as a message.
  EXPECT_TRUE(message.empty()) << message;
  EXPECT_EQ(s->GetString("SaveCoin"), "5766") << "a locked store is still read";
  {
    // Two failed flushes, two errors expected. The block ends before the flush that must succeed.
    platform::test::ExpectErrors locked("settings store: cannot begin a write: database is locked", 2);
    s->SetString("SaveKey", "12");
    EXPECT_FALSE(s->Flush(50));
    // A change made after a failed flush joins the one still waiting, and both must be in the file
    // at the end.
    s->SetString("SaveSkis", "4");
    EXPECT_FALSE(s->Flush(50));
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(s->Flush()) << "the held-back changes go with the next flush";
  s.reset();
  s = OpenStore();
  EXPECT_EQ(s->GetString("SaveKey"), "12");
  EXPECT_EQ(s->GetString("SaveSkis"), "4");
  EXPECT_EQ(s->GetString("SaveCoin"), "5766");
}

// The child writes without end and reports each number through the pipe once it is flushed. The
// parent kills it at some point in that loop, so the file must hold at least the last number
// reported.
TEST_F(SettingsStoreTest, AProcessKilledWhileWritingLosesNoFlushedValue) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    auto s = SettingsStore::Open(dir.string(), kOurs);
    // The child leaves with `_exit`, so it runs none of the test program's cleanup. The codes 3, 4
    // and 5 tell which step failed.
    if (!s) ::_exit(3);
    for (std::int64_t i = 1;; ++i) {
      s->SetInt("counter", i);
      s->SetString("text", "v" + std::to_string(i));
      // The length goes from 0 to 699 and round again, so the rows keep changing size.
      s->SetString("filler", std::string(static_cast<size_t>(i % 700), 'f'));
      if (!s->Flush()) ::_exit(4);
      // Sent only after the flush has succeeded, so a number in the pipe is a promise that it is
      // in the file.
      if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(5);
    }
  }
  ::close(fds[1]);
  std::int64_t last = 0, got = 0;
  while (last < 300 && ::read(fds[0], &got, sizeof got) == sizeof got) last = got;
  ::kill(child, SIGKILL);
  while (::read(fds[0], &got, sizeof got) == sizeof got) last = got;  // acknowledged before the kill landed
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Had the child ended by itself, the kill would have tested nothing.
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own with " << WEXITSTATUS(status);

  std::string message;
  auto s = OpenStore(&message);
  EXPECT_TRUE(message.empty()) << message;
  const std::int64_t counter = s->GetInt("counter");
  EXPECT_GE(counter, last);
  // The child may have flushed a number without having reported it: if 300 was the last one read,
  // the file may hold 300 or 301.
  EXPECT_LE(counter, last + 1) << "at most the write in flight when the kill came";
  // Both values were set before the same flush, so they must carry the same number.
  EXPECT_EQ(s->GetString("text"), "v" + std::to_string(counter)) << "one flush is one transaction";
}

}  // namespace
}  // namespace platform::store::test
