#include "platform/store/SettingsStore.h"

#include "platform/base/Log.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {
constexpr int kApplicationId = 0x504C5658;  // "PLVX": marks the file as ours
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

// Opens the file and checks that it is a healthy store of ours (or empty). Returns the reason otherwise.
sqlite3* OpenChecked(const std::string& path, std::string& reason) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
      SQLITE_OK) {
    reason = db ? sqlite3_errmsg(db) : "cannot open";
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 2000);
  sqlite3_stmt* st = nullptr;
  int appId = -1, tables = -1;
  if (sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
    appId = sqlite3_column_int(st, 0);
  }
  sqlite3_finalize(st);
  st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW) {
    tables = sqlite3_column_int(st, 0);
  }
  sqlite3_finalize(st);
  if (appId < 0 || tables < 0) {
    reason = std::string("not a database: ") + sqlite3_errmsg(db);
    sqlite3_close(db);
    return nullptr;
  }
  if (tables > 0 && appId != kApplicationId) {
    reason = "a database of another program";
    sqlite3_close(db);
    return nullptr;
  }
  st = nullptr;
  std::string check = "?";
  if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(st, 0);
    check = text ? reinterpret_cast<const char*>(text) : "?";
  }
  sqlite3_finalize(st);
  if (check != "ok") {
    reason = "damaged (" + check + ")";
    sqlite3_close(db);
    return nullptr;
  }
  std::string error;
  if (!Exec(db, "PRAGMA journal_mode=WAL", &error) || !Exec(db, "PRAGMA synchronous=FULL", &error) ||
      !Exec(db,
            "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, text_value TEXT, int_value INTEGER,"
            " CHECK ((text_value IS NULL) <> (int_value IS NULL))) WITHOUT ROWID",
            &error) ||
      !Exec(db, ("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str(), &error)) {
    reason = error;
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

void MoveAside(const std::string& path, std::string& movedTo) {
  const std::string target = path + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::error_code ec;
  std::filesystem::rename(path, target, ec);
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ignored;
    if (std::filesystem::exists(path + suffix, ignored)) std::filesystem::rename(path + suffix, target + suffix, ignored);
  }
  movedTo = ec ? std::string() : target;
  if (ec) std::filesystem::remove(path, ec);
}
}  // namespace

std::string SettingsStore::DefaultDirectory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/plovantix";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/plovantix";
  return ".plovantix";
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::string& directory, std::string* message) {
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  if (ec) {
    if (message) *message = "cannot create " + directory + ": " + ec.message();
    return nullptr;
  }
  auto store = std::unique_ptr<SettingsStore>(new SettingsStore());
  store->path = directory + "/" + kFileName;
  std::string reason;
  store->db = OpenChecked(store->path, reason);
  if (!store->db) {
    std::string movedTo;
    MoveAside(store->path, movedTo);
    const std::string note = "the settings store " + store->path + " is " + reason + "; " +
                             (movedTo.empty() ? "it was removed" : "it was moved to " + movedTo) +
                             " and a fresh store was started";
    Log(LogLevel::Warning, note);
    if (message) *message = note;
    store->db = OpenChecked(store->path, reason);
    if (!store->db) {
      if (message) *message = "cannot create the settings store " + store->path + ": " + reason;
      return nullptr;
    }
  }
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
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    if (!key) continue;
    std::string k(key, static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    if (sqlite3_column_type(st, 1) != SQLITE_NULL) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
      values[k] = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, 1)));
    } else {
      values[k] = static_cast<std::int64_t>(sqlite3_column_int64(st, 2));
    }
  }
  sqlite3_finalize(st);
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
  values[std::string(key)] = std::string(value);
  pending[std::string(key)] = StoredValue(std::string(value));
}

void SettingsStore::SetInt(std::string_view key, std::int64_t value) {
  values[std::string(key)] = value;
  pending[std::string(key)] = StoredValue(value);
}

void SettingsStore::Delete(std::string_view key) {
  auto it = values.find(key);
  if (it != values.end()) values.erase(it);
  pending[std::string(key)] = std::nullopt;
}

void SettingsStore::DeleteAll() {
  values.clear();
  pending.clear();
  pendingClearAll = true;
}

bool SettingsStore::Flush() {
  if (pending.empty() && !pendingClearAll) return true;
  std::string error;
  if (!Exec(db, "BEGIN IMMEDIATE", &error)) {
    LogF(LogLevel::Error, "settings store: cannot begin a write: %s", error.c_str());
    return false;
  }
  bool ok = !pendingClearAll || Exec(db, "DELETE FROM settings", &error);
  for (auto it = pending.begin(); ok && it != pending.end(); ++it) {
    const std::string& key = it->first;
    sqlite3_stmt* st = it->second ? upsert : erase;
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (it->second) {
      if (auto* s = std::get_if<std::string>(&*it->second)) {
        sqlite3_bind_text(st, 2, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
        sqlite3_bind_null(st, 3);
      } else {
        sqlite3_bind_null(st, 2);
        sqlite3_bind_int64(st, 3, std::get<std::int64_t>(*it->second));
      }
    }
    ok = sqlite3_step(st) == SQLITE_DONE;
    if (!ok) error = sqlite3_errmsg(db);
  }
  if (ok && Exec(db, "COMMIT", &error)) {
    pending.clear();
    pendingClearAll = false;
    return true;
  }
  Exec(db, "ROLLBACK");
  LogF(LogLevel::Error, "settings store: a write was refused: %s", error.c_str());
  return false;
}

SettingsStore* SettingsStore::Current() { return currentStore; }
void SettingsStore::SetCurrent(SettingsStore* store) { currentStore = store; }

}  // namespace platform
