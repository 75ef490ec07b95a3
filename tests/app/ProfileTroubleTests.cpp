// The saved profile when the machine gets in the way (no write access, a full disk, a path SQLite
// cannot open, another program's lock) and when the file itself is damaged, through the real game.

#include "Headless.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace app::test {
using test::RunPlovantix;
using test::TempDir;
namespace fs = std::filesystem;

namespace {

// The balance that ties the tests together: MakeProfile has a real run of the game save it, a test
// then changes the file or its surroundings and runs the game on it again, and CoinsAtStart looks
// for the same number to prove that the player's data survived.
constexpr int kCoins = 5766;

// Binary mode keeps the bytes exact, since callers compare whole files before and after a run. A
// file that cannot be opened reads as an empty string.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The settings store's files in a profile folder (the game keeps other things there too).
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // The prefix also takes in SQLite's "-wal" and "-shm" companions and the copies the game moves
    // aside.
    if (name.starts_with("settings.db")) names.push_back(name);
  }
  // Directory order is unspecified. Sorting lets callers compare the whole list, and puts plain
  // "settings.db" ahead of the longer names that begin with it.
  std::sort(names.begin(), names.end());
  return names;
}

// A failed ASSERT here returns from this helper only; the calling test carries on with the failure
// recorded.
void ExecSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
  sqlite3_free(message);
  // If the file uses a write-ahead log, closing its last connection folds the log into the main
  // file, so the bytes read afterwards hold the change.
  sqlite3_close(db);
}

// GoogleTest builds a new fixture for each test, so profiles are shared between the runs of one
// test but not between tests.
class ProfileTroubleTest : public ::testing::Test {
 protected:
  // Each run writes its script to the same script.txt, so runs in one test must follow one
  // another. `inChild` is for setup that must not touch the test process, such as giving up root
  // or lowering a limit.
  test::RunResult Run(const std::string& profile, const std::string& script,
                         const std::function<void()>& inChild = {}) {
    return RunPlovantix({"--headless", "--profile", profile, "--device-id", "4f3a9c0d2e", "--today", "2026-12-22",
                         "--script", dir.Write("script.txt", script)},
                        dir, inChild);
  }
  // A profile the game has saved 5,766 coins in, closed cleanly.
  void MakeProfile(const std::string& profile) {
    const auto r = Run(profile, "4 set Modules.totalCoin " + std::to_string(kCoins) + "\n4 call Modules.SaveCoin\n4 quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Callers copy or edit this one file, so no journal holding part of the data may be left
    // beside it.
    ASSERT_EQ(Names(profile), std::vector<std::string>{"settings.db"});
  }
  // The coins a start from `profile` shows.
  int CoinsAtStart(const std::string& profile) {
    const auto r = Run(profile, "4 dump started\n4 quit\n");
    const auto* d = r.Dump("started");
    // EXPECT because ASSERT cannot be used in a function that returns a value; -1 then stands for
    // a start that left no dump.
    EXPECT_NE(d, nullptr) << r.output;
    return d ? (*d)["Modules"]["totalCoin"].get<int>() : -1;
  }
  TempDir dir{"profile-trouble"};
};

TEST_F(ProfileTroubleTest, TroubleAroundAHealthyProfileStopsTheGameAndLeavesTheFileAsItWas) {
  // SQLite opens nothing longer than 512 bytes, while the system takes paths of 4096.
  const std::string longFolder = dir.File(std::string(240, 'a') + "/" + std::string(240, 'b') + "/" + std::string(60, 'c'));
  // `says` is text the game's output must contain. The long folder adds 240 + 1 + 240 + 1 + 60 =
  // 542 characters to the temporary path, past SQLite's 512, while each part stays below the usual
  // limit of 255 for one name.
  const struct {
    const char* what;
    std::string folder;
    std::function<void()> inChild;
    const char* says;
  } cases[] = {
      {"a read-only profile", dir.File("readonly"),
       [] {
         // Root writes any file: the game runs as nobody, who may only read the profile.
         if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(126);
       },
       "read-only"},
      {"a full disk", dir.File("full"),
       [] {
         // By default SIGXFSZ kills the process. Ignored, it lets the write past the limit fail
         // with an error the game can report, and an ignored signal stays ignored across exec.
         std::signal(SIGXFSZ, SIG_IGN);
         // 16 << 10 is 16,384 bytes, a limit on the size of each file written, not on their sum.
         const rlimit limit{16 << 10, 16 << 10};
         ::setrlimit(RLIMIT_FSIZE, &limit);
       },
       "cannot be used"},
      {"a path too long to open", longFolder, {}, "cannot be used"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // `c` must be a reference into `cases` for the subtraction to give its index: "made-0",
    // "made-1", "made-2".
    const std::string made = dir.File(std::string("made-") + std::to_string(&c - cases));
    // Made in an ordinary folder and copied over, because the game could not save a profile under
    // the trouble itself.
    MakeProfile(made);
    fs::create_directories(c.folder);
    fs::copy_file(made + "/settings.db", c.folder + "/settings.db");
    const std::string before = ReadBytes(c.folder + "/settings.db");
    if (c.folder == dir.File("readonly")) {
      fs::permissions(dir.path, fs::perms::all);  // the dump goes here
      fs::permissions(c.folder + "/settings.db", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
      fs::permissions(c.folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    }
    const auto r = Run(c.folder, "4 dump started\n4 quit\n", c.inChild);
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("left as it is"), std::string::npos) << r.output;
    // Entries can be removed from a folder only with write permission on it, so cleaning up needs
    // this back.
    fs::permissions(c.folder, fs::perms::owner_all);
    // Nothing moved aside, nothing removed; SQLite may leave its lock index and an empty journal.
    for (const std::string& name : Names(c.folder)) {
      EXPECT_TRUE(name == "settings.db" || name == "settings.db-shm" || name == "settings.db-wal") << name;
    }
    // A log with content could carry changes that the byte comparison of the main file would miss.
    if (fs::exists(c.folder + "/settings.db-wal")) {
      EXPECT_EQ(fs::file_size(c.folder + "/settings.db-wal"), 0u);
    }
    EXPECT_EQ(ReadBytes(c.folder + "/settings.db"), before);
    // The long path stays too long for SQLite, so the later start uses a copy in a short folder,
    // and runs without `inChild`.
    const std::string freed = dir.File(std::string("freed-") + std::to_string(&c - cases));
    fs::create_directories(freed);
    fs::copy_file(c.folder + "/settings.db", freed + "/settings.db");
    EXPECT_EQ(CoinsAtStart(freed), kCoins) << "the next start, with the trouble gone, has the player's coins";
  }
}

TEST_F(ProfileTroubleTest, TheProfileKeepsTheMarkEarlierBuildsWroteSoTheirPlayersKeepTheirProfiles) {
  const std::string profile = dir.File("marked");
  MakeProfile(profile);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((profile + "/settings.db").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* query = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &query, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(query, 0), 0x504C5658) << "\"PLVX\": a store with another mark is moved aside";
  // The statement goes first: sqlite3_close refuses to close a connection that still has one open.
  sqlite3_finalize(query);
  sqlite3_close(db);
  EXPECT_EQ(CoinsAtStart(profile), kCoins);
}

TEST_F(ProfileTroubleTest, AProfileAnotherProgramIsWritingIsPlayedNotMovedAside) {
  const std::string profile = dir.File("locked");
  MakeProfile(profile);
  sqlite3* locker = nullptr;
  ASSERT_EQ(sqlite3_open((profile + "/settings.db").c_str(), &locker), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once and, uncommitted, holds it for the whole run; the
  // game can still read but not write.
  ASSERT_EQ(sqlite3_exec(locker, "BEGIN IMMEDIATE; INSERT INTO settings VALUES('Other', 'x', NULL)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  const auto r = Run(profile, "4 dump started\n4 quit\n");
  sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(locker);
  ASSERT_NE(r.Dump("started"), nullptr) << r.output;
  EXPECT_EQ((*r.Dump("started"))["Modules"]["totalCoin"], kCoins) << r.output;
  EXPECT_NE(r.output.find("could not be saved"), std::string::npos) << "the lock outlasted the run: " << r.output;
  EXPECT_EQ(Names(profile), std::vector<std::string>{"settings.db"});
  EXPECT_EQ(CoinsAtStart(profile), kCoins);
}

TEST_F(ProfileTroubleTest, ADamagedOrForeignStoreIsMovedAsideAndTheGameStartsAfresh) {
  const struct {
    const char* what;
    void (*damage)(const fs::path& file);
  } cases[] = {
      {"rows stored out of key order",
       [](const fs::path& file) {
         ExecSql(file, "INSERT INTO settings VALUES('OrderA1', 'first', NULL); INSERT INTO settings VALUES('OrderZ1', 'last', NULL)");
         // Swap the two keys in place: each row stays where it was, so the keys are no longer sorted.
         std::string bytes = ReadBytes(file);
         // Both keys are 7 bytes long, so swapping them leaves every offset and length in the file
         // as it was.
         const auto a = bytes.find("OrderA1"), z = bytes.find("OrderZ1");
         ASSERT_NE(a, std::string::npos);
         ASSERT_NE(z, std::string::npos);
         bytes.replace(a, 7, "OrderZ1");
         bytes.replace(z, 7, "OrderA1");
         std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
       }},
      {"our mark on another settings table",
       [](const fs::path& file) {
         // Without this the CREATE TABLE would fail, as the saved profile already has a settings
         // table.
         fs::remove(file);
         // 1347180120 is 0x504C5658 in decimal, the game's own mark, so the mark alone cannot tell
         // this store apart; its columns differ.
         ExecSql(file, "PRAGMA application_id=1347180120; CREATE TABLE settings(name TEXT, value TEXT)");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string profile = dir.File(std::string("damaged-") + std::to_string(&c - cases));
    MakeProfile(profile);
    c.damage(profile + "/settings.db");
    // Read before the run, which moves the file away.
    const std::string damaged = ReadBytes(profile + "/settings.db");
    const auto r = Run(profile, "4 dump started\n4 quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("a fresh store was started"), std::string::npos) << r.output;
    EXPECT_EQ((*r.Dump("started"))["store"]["SaveTotalUseGame"], 1) << "the fresh store works";
    const auto names = Names(profile);
    // Exactly two: the fresh "settings.db" sorts first, which makes names[1] the one moved aside.
    ASSERT_EQ(names.size(), 2u) << ::testing::PrintToString(names);
    EXPECT_TRUE(names[1].starts_with("settings.db.damaged-")) << names[1];
    EXPECT_EQ(ReadBytes(profile + "/" + names[1]), damaged) << "kept as it was for the player to look at";
  }
}

}  // namespace
}  // namespace app::test
