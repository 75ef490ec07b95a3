#pragma once
// The persistent key-value settings store: text and 64-bit integer values under case-sensitive keys.
// Reads come from memory; writes are kept until Flush, which commits them in one SQLite transaction
// (WAL, synchronous FULL), so a crash or kill at any moment loses no flushed value and never leaves
// a store that cannot be opened. A file that is corrupt or not ours is moved aside and a fresh store
// started.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SettingsStore {
 public:
  using StoredValue = std::variant<std::string, std::int64_t>;

  // Opens (or creates) the store in `directory`; nullptr with `message` when even a fresh store cannot be made.
  // `message` also tells when a damaged file was moved aside.
  static std::unique_ptr<SettingsStore> Open(const std::string& directory, std::string* message = nullptr);
  static std::string DefaultDirectory();  // $XDG_DATA_HOME/plovantix, else ~/.local/share/plovantix
  ~SettingsStore();

  std::string GetString(std::string_view key, std::string_view fallback = "") const;  // fallback also for an integer entry
  std::int64_t GetInt(std::string_view key, std::int64_t fallback = 0) const;         // fallback also for a text entry
  bool Has(std::string_view key) const;
  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, std::int64_t value);
  void Delete(std::string_view key);
  void DeleteAll();
  bool Flush();                           // false (and logged) when the disk refused the transaction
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
  std::map<std::string, std::optional<StoredValue>, std::less<>> pending;  // nullopt: delete
  bool pendingClearAll = false;
};

}  // namespace platform
