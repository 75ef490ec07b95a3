#pragma once
// The persistent key-value settings store: text and 64-bit integer values under case-sensitive keys.
// Reads come from memory; writes are kept until Flush, which commits them in one SQLite transaction
// (WAL, synchronous FULL), so a crash or kill at any moment loses no flushed value and never leaves
// a store that cannot be opened. Only a file that is damaged (not a database, corrupt, failing the
// integrity check) or not ours is moved aside, under a new name, and a fresh store started; trouble
// around a healthy file (no space, no write access, an I/O error, a path that cannot be opened, a lock
// held longer than the retries) leaves it untouched and Open fails with the reason.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::store {

class SettingsStore {
 public:
  using StoredValue = std::variant<std::string, std::int64_t>;

  // Opens (or creates) the store in `directory`; nullptr with `message` when the store cannot be used as
  // it stands (the file is then left as it was). `message` also tells when a damaged file was moved aside.
  // `applicationId` marks a store as the program's (SQLite's application id): a database with another
  // mark is not ours and is moved aside, so a program keeps the same mark for as long as it has players.
  static std::unique_ptr<SettingsStore> Open(const std::string& directory, std::int32_t applicationId,
                                             std::string* message = nullptr);
  // $XDG_DATA_HOME/<application>, else ~/.local/share/<application>, else .<application> here.
  static std::string DefaultDirectory(const std::string& application);
  ~SettingsStore();

  std::string GetString(std::string_view key, std::string_view fallback = "") const;  // fallback also for an integer entry
  std::int64_t GetInt(std::string_view key, std::int64_t fallback = 0) const;         // fallback also for a text entry
  bool Has(std::string_view key) const;
  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, std::int64_t value);
  void Delete(std::string_view key);
  void DeleteAll();
  // False (and logged) when the disk refused the transaction or another program held the store longer
  // than `busyWaitMs`; the changes are then kept and go with the next flush.
  bool Flush(int busyWaitMs = kPlayFlushWaitMs);
  static constexpr int kPlayFlushWaitMs = 250;  // short: a flush during play must not stall the frame for long
  const std::map<std::string, StoredValue, std::less<>>& Entries() const { return values; }
  const std::string& FilePath() const { return path; }

  // The store the game uses (set by the executable at start-up).
  static SettingsStore* Current();
  static void SetCurrent(SettingsStore* store);

 private:
  SettingsStore() = default;
  bool Prepare();
  bool LoadAll();

  std::string path;
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* erase = nullptr;
  std::map<std::string, StoredValue, std::less<>> values;
  // What the next flush writes for each key written since the store opened (and each stored key):
  // entries are kept once made, so that writing a key again during play allocates nothing.
  enum class PendingWrite : std::uint8_t { None, Save, Erase };
  void MarkPending(std::string_view key, PendingWrite write);
  std::map<std::string, PendingWrite, std::less<>> pending;
  std::size_t pendingCount = 0;  // entries with something to write
  bool pendingClearAll = false;
};

}  // namespace platform::store
