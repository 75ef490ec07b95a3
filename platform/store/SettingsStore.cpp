#include "platform/store/SettingsStore.h"

#include "platform/base/Log.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace platform::store {
namespace {
constexpr const char* kFileName = "settings.db";
SettingsStore* currentStore = nullptr;

bool Exec(sqlite3* db, const char* sql, std::string* error = nullptr) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    if (error) *error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return false;
  }
  return true;
}

constexpr int kOpenAttempts = 5;  // each waits out the busy timeout, so a lock held for ~10 s is waited for

// How opening went: a healthy store, a file that is damaged or not ours (moved aside and replaced),
// or trouble around the file (no space, no write access, a lock, an I/O error), which leaves it alone.
enum class Verdict { Healthy, Damaged, Busy, Environment };

// Only these results say something about the file itself; every other failure is the machine's.
Verdict VerdictOf(int rc) {
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return Verdict::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Verdict::Busy;
    default: return Verdict::Environment;
  }
}

struct Opened {
  sqlite3* db = nullptr;
  Verdict verdict = Verdict::Healthy;
  std::string reason;
};

Opened Fail(sqlite3* db, Verdict verdict, std::string reason) {
  sqlite3_close(db);
  return {nullptr, verdict, std::move(reason)};
}

Opened FailWith(sqlite3* db, int rc) {
  std::string what = sqlite3_errstr(rc);
  if (db && what != sqlite3_errmsg(db)) what += std::string(": ") + sqlite3_errmsg(db);
  if (const int systemError = db ? sqlite3_system_errno(db) : 0) what += std::string(" (") + std::strerror(systemError) + ")";
  const Verdict verdict = VerdictOf(rc);
  return Fail(db, verdict, verdict == Verdict::Damaged ? "damaged (" + what + ")" : what);
}

// Runs a statement that yields one row and hands back its first column as text; the SQLite result on failure.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(st, 0);
      out = text ? reinterpret_cast<const char*>(text) : "";
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      out.clear();
      rc = SQLITE_OK;
    }
  }
  const int finalRc = sqlite3_finalize(st);
  return rc != SQLITE_OK ? rc : finalRc;
}

// Our table holds exactly a text key (the primary key), a text value and an integer value.
int HasOurSettingsTable(sqlite3* db, bool& exists, bool& ours) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('settings')", -1, &st, nullptr);
  std::vector<std::pair<std::string, int>> columns;
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const unsigned char* name = sqlite3_column_text(st, 0);
      columns.emplace_back(name ? reinterpret_cast<const char*>(name) : "", sqlite3_column_int(st, 1));
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  exists = !columns.empty();
  const std::vector<std::pair<std::string, int>> expected = {{"key", 1}, {"text_value", 0}, {"int_value", 0}};
  ours = columns == expected;
  return rc;
}

// Opens the file and checks that it is a healthy store of ours (or empty). Nothing is written to a
// store that already exists, so a store another process holds open for writing can still be read.
Opened OpenChecked(const std::string& path, std::int32_t applicationId) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (rc != SQLITE_OK) return FailWith(db, rc);
  sqlite3_busy_timeout(db, 2000);
  // SQLite falls back to reading a file it may not write; the game needs both.
  if (sqlite3_db_readonly(db, "main") == 1) return Fail(db, Verdict::Environment, "read-only: it cannot be written");
  std::string appId, tables, check;
  if ((rc = QueryText(db, "PRAGMA application_id", appId)) != SQLITE_OK) return FailWith(db, rc);
  if ((rc = QueryText(db, "SELECT count(*) FROM sqlite_master", tables)) != SQLITE_OK) return FailWith(db, rc);
  const bool empty = tables == "0";
  if (!empty && appId != std::to_string(applicationId)) return Fail(db, Verdict::Damaged, "a database of another program");
  bool exists = false, ours = false;
  if ((rc = HasOurSettingsTable(db, exists, ours)) != SQLITE_OK) return FailWith(db, rc);
  if (exists && !ours) return Fail(db, Verdict::Damaged, "marked as ours but holds another settings table");
  // The full check: the quick one misses rows stored out of key order, which later lose writes.
  if ((rc = QueryText(db, "PRAGMA integrity_check(1)", check)) != SQLITE_OK) return FailWith(db, rc);
  if (check != "ok") return Fail(db, Verdict::Damaged, "damaged (" + check + ")");
  std::string mode;
  if ((rc = QueryText(db, "PRAGMA journal_mode", mode)) != SQLITE_OK) return FailWith(db, rc);
  if (mode != "wal" && (rc = QueryText(db, "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) return FailWith(db, rc);
  if ((rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK) return FailWith(db, rc);
  if (!exists) {
    const std::string create =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, text_value TEXT, int_value INTEGER,"
        " CHECK ((text_value IS NULL) <> (int_value IS NULL))) WITHOUT ROWID;"
        "PRAGMA application_id=" + std::to_string(applicationId) + ";COMMIT";
    if ((rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return FailWith(db, rc);
    }
  }
  return {db, Verdict::Healthy, {}};
}

// Renames the store and its journal files to "<name>.damaged-<time>[-n]"; never replaces or deletes a file.
bool MoveAside(const std::string& path, std::string& movedTo, std::string& problem) {
  namespace fs = std::filesystem;
  const std::string stem = path + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::error_code ec;
  std::string target = stem;
  for (int n = 1; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) target = stem + "-" + std::to_string(n);
  fs::rename(path, target, ec);
  if (ec) {
    problem = "it cannot be moved aside: " + ec.message();
    return false;
  }
  std::vector<std::string> moved = {""};
  for (const char* suffix : {"-wal", "-shm"}) {
    if (!fs::exists(path + suffix, ec)) continue;
    fs::rename(path + suffix, target + suffix, ec);
    if (ec) {
      // A journal left behind would be replayed into the fresh store: put everything back instead.
      problem = std::string("its ") + suffix + " file cannot be moved aside: " + ec.message();
      std::error_code ignored;
      for (const std::string& back : moved) fs::rename(target + back, path + back, ignored);
      return false;
    }
    moved.push_back(suffix);
  }
  movedTo = target;
  return true;
}
}  // namespace

std::string SettingsStore::DefaultDirectory(const std::string& application) {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/" + application;
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/" + application;
  return "." + application;
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::string& directory, std::int32_t applicationId,
                                                   std::string* message) {
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  if (ec) {
    if (message) *message = "cannot create " + directory + ": " + ec.message();
    return nullptr;
  }
  auto store = std::unique_ptr<SettingsStore>(new SettingsStore());
  store->path = directory + "/" + kFileName;
  Opened opened;
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    opened = OpenChecked(store->path, applicationId);
    if (opened.verdict != Verdict::Busy) break;
  }
  if (opened.verdict == Verdict::Busy) {
    if (message) *message = "the settings store " + store->path + " is in use by another program (" + opened.reason + ")";
    return nullptr;
  }
  if (opened.verdict == Verdict::Environment) {
    if (message) *message = "the settings store " + store->path + " cannot be used: " + opened.reason + "; it was left as it is";
    return nullptr;
  }
  if (opened.verdict == Verdict::Damaged) {
    std::string movedTo, problem;
    if (!MoveAside(store->path, movedTo, problem)) {
      if (message) *message = "the settings store " + store->path + " is " + opened.reason + ", but " + problem;
      return nullptr;
    }
    const std::string note = "the settings store " + store->path + " is " + opened.reason + "; it was moved to " +
                             movedTo + " and a fresh store was started";
    base::Log(base::LogLevel::Warning, note);
    if (message) *message = note;
    opened = OpenChecked(store->path, applicationId);
    if (!opened.db) {
      if (message) *message = note + ", but the fresh store cannot be made: " + opened.reason;
      return nullptr;
    }
  }
  store->db = opened.db;
  if (!store->Prepare() || !store->LoadAll()) {
    if (message) *message = "cannot read the settings store " + store->path + ": " + sqlite3_errmsg(store->db);
    return nullptr;
  }
  return store;
}

SettingsStore::~SettingsStore() {
  if (currentStore == this) currentStore = nullptr;
  sqlite3_finalize(upsert);
  sqlite3_finalize(erase);
  if (db) sqlite3_close(db);
}

bool SettingsStore::Prepare() {
  return sqlite3_prepare_v2(db,
                            "INSERT INTO settings(key, text_value, int_value) VALUES(?1, ?2, ?3)"
                            " ON CONFLICT(key) DO UPDATE SET text_value = excluded.text_value, int_value = excluded.int_value",
                            -1, &upsert, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db, "DELETE FROM settings WHERE key = ?1", -1, &erase, nullptr) == SQLITE_OK;
}

bool SettingsStore::LoadAll() {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, text_value, int_value FROM settings", -1, &st, nullptr) != SQLITE_OK) return false;
  int rc;
  int foreign = 0;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    // The store writes text keys with either a text or an integer value. A row of any other shape
    // (a blob key, a real or text in the integer column) was not written here: read as text it could
    // shadow the game's own row of the same name, so it is left in the file and not read.
    const bool textValue = sqlite3_column_type(st, 1) != SQLITE_NULL;
    if (sqlite3_column_type(st, 0) != SQLITE_TEXT || (!textValue && sqlite3_column_type(st, 2) != SQLITE_INTEGER)) {
      ++foreign;
      continue;
    }
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    if (!key) continue;
    std::string k(key, static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    if (textValue) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
      values[k] = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, 1)));
    } else {
      values[k] = static_cast<std::int64_t>(sqlite3_column_int64(st, 2));
    }
  }
  sqlite3_finalize(st);
  if (foreign > 0) {
    base::LogF(base::LogLevel::Warning, "settings store: %d entries of a shape this store never writes were left unread", foreign);
  }
  // Every stored key has its entry in the write list from the start, with nothing to write yet.
  for (const auto& [key, value] : values) pending.emplace(key, PendingWrite::None);
  return rc == SQLITE_DONE;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) const {
  auto it = values.find(key);
  if (it == values.end()) return std::string(fallback);
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::string(fallback);
}

std::int64_t SettingsStore::GetInt(std::string_view key, std::int64_t fallback) const {
  auto it = values.find(key);
  if (it == values.end()) return fallback;
  if (auto* i = std::get_if<std::int64_t>(&it->second)) return *i;
  return fallback;
}

bool SettingsStore::Has(std::string_view key) const { return values.find(key) != values.end(); }

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  // A key saved again keeps its entry and, when it held text, that text's storage.
  auto it = values.find(key);
  if (it == values.end()) {
    values.emplace(std::string(key), std::string(value));
  } else if (auto* text = std::get_if<std::string>(&it->second)) {
    text->assign(value);
  } else {
    it->second = std::string(value);
  }
  MarkPending(key, PendingWrite::Save);
}

void SettingsStore::SetInt(std::string_view key, std::int64_t value) {
  auto it = values.find(key);
  if (it == values.end()) values.emplace(std::string(key), value);
  else it->second = value;
  MarkPending(key, PendingWrite::Save);
}

void SettingsStore::Delete(std::string_view key) {
  auto it = values.find(key);
  if (it != values.end()) values.erase(it);
  MarkPending(key, PendingWrite::Erase);
}

void SettingsStore::DeleteAll() {
  values.clear();
  for (auto& [key, write] : pending) write = PendingWrite::None;
  pendingCount = 0;
  pendingClearAll = true;
}

// The entry of a key written before stays in the list with nothing to write after a flush, so that
// saving it again takes no memory.
void SettingsStore::MarkPending(std::string_view key, PendingWrite write) {
  auto it = pending.find(key);
  if (it == pending.end()) it = pending.emplace(std::string(key), PendingWrite::None).first;
  if (it->second == PendingWrite::None) ++pendingCount;
  it->second = write;
}

bool SettingsStore::Flush(int busyWaitMs) {
  if (pendingCount == 0 && !pendingClearAll) return true;
  sqlite3_busy_timeout(db, busyWaitMs);
  std::string error;
  if (!Exec(db, "BEGIN IMMEDIATE", &error)) {
    base::LogF(base::LogLevel::Error, "settings store: cannot begin a write: %s", error.c_str());
    return false;
  }
  bool ok = !pendingClearAll || Exec(db, "DELETE FROM settings", &error);
  for (auto it = pending.begin(); ok && it != pending.end(); ++it) {
    if (it->second == PendingWrite::None) continue;
    const std::string& key = it->first;
    const auto value = it->second == PendingWrite::Save ? values.find(key) : values.end();
    sqlite3_stmt* st = value != values.end() ? upsert : erase;
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (value != values.end()) {
      if (auto* s = std::get_if<std::string>(&value->second)) {
        sqlite3_bind_text(st, 2, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
        sqlite3_bind_null(st, 3);
      } else {
        sqlite3_bind_null(st, 2);
        sqlite3_bind_int64(st, 3, std::get<std::int64_t>(value->second));
      }
    }
    ok = sqlite3_step(st) == SQLITE_DONE;
    if (!ok) error = sqlite3_errmsg(db);
  }
  if (ok && Exec(db, "COMMIT", &error)) {
    for (auto& [key, write] : pending) write = PendingWrite::None;
    pendingCount = 0;
    pendingClearAll = false;
    return true;
  }
  Exec(db, "ROLLBACK");
  base::LogF(base::LogLevel::Error, "settings store: a write was refused: %s", error.c_str());
  return false;
}

SettingsStore* SettingsStore::Current() { return currentStore; }
void SettingsStore::SetCurrent(SettingsStore* store) { currentStore = store; }

}  // namespace platform::store
