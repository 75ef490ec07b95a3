#include "server/services/SqliteScoreStore.h"

#include <sqlite3.h>

namespace server::services {
namespace {

// An upload reads the player's row and then changes only what differs: SQLite rewrites the entries
// of every index whose columns an UPDATE names, so a statement that always set the best score and the
// country would rewrite two index entries for each upload that changes neither. The writer holds the
// write lock from the read to the commit, so nothing can change the row in between.
constexpr const char* kFindSql = "SELECT id, best, country FROM scores WHERE board = ?1 AND id_user = ?2";
constexpr const char* kInsertSql =
    "INSERT INTO scores (board, id_user, name, avatar, country, best, wins, losses, fails) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)";
// Parameters: the texts first, then the numbers (see Step).
constexpr const char* kSetProfileSql = "UPDATE scores SET name = ?1, avatar = ?2, fails = fails + ?3 WHERE id = ?4";
constexpr const char* kSetBestSql = "UPDATE scores SET best = ?1 WHERE id = ?2";
constexpr const char* kSetCountrySql = "UPDATE scores SET country = ?1 WHERE id = ?2";
constexpr const char* kAddOnlineSql = "UPDATE scores SET wins = wins + ?1, losses = losses + ?2 WHERE id = ?3";
constexpr const char* kListBestSql =
    "SELECT name, avatar, best, id_user FROM scores WHERE board = ?1 ORDER BY best DESC, id LIMIT ?2";
constexpr const char* kListCountrySql =
    "SELECT name, avatar, best, id_user FROM scores WHERE board = ?1 AND country = ?3 ORDER BY best DESC, id LIMIT ?2";
constexpr const char* kListOnlineSql =
    "SELECT name, avatar, wins, id_user FROM scores WHERE board = ?1 AND (wins > 0 OR losses > 0) "
    "ORDER BY wins DESC, losses, id LIMIT ?2";

// Version 1 of the schema; later versions add steps after it, keyed by PRAGMA user_version.
constexpr const char* kSchemaV1 =
    "CREATE TABLE IF NOT EXISTS scores ("
    " id INTEGER PRIMARY KEY, board TEXT NOT NULL, id_user TEXT NOT NULL, name TEXT NOT NULL,"
    " avatar TEXT NOT NULL, country TEXT NOT NULL, best INTEGER NOT NULL,"
    " wins INTEGER NOT NULL DEFAULT 0, losses INTEGER NOT NULL DEFAULT 0, fails INTEGER NOT NULL DEFAULT 0,"
    " UNIQUE (board, id_user));"
    "CREATE INDEX IF NOT EXISTS scores_best ON scores (board, best DESC, id);"
    "CREATE INDEX IF NOT EXISTS scores_country ON scores (board, country, best DESC, id);"
    // Only players with online results are in the online list: this index holds just them, in list order.
    "CREATE INDEX IF NOT EXISTS scores_online ON scores (board, wins DESC, losses, id) WHERE wins > 0 OR losses > 0;"
    "PRAGMA user_version = 1;";

StoreResult Failed(sqlite3* db, const char* what) {
  return {false, std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory")};
}

}  // namespace

class SqliteScoreStore::Connection {
 public:
  ~Connection() {
    for (sqlite3_stmt* statement :
         {find, insert, setProfile, setBest, setCountry, addOnline, listBest, listCountry, listOnline}) {
      sqlite3_finalize(statement);
    }
    sqlite3_close(db);
  }

  static std::unique_ptr<Connection> Open(const std::string& path, std::string& error) {
    auto connection = std::make_unique<Connection>();
    if (sqlite3_open_v2(path.c_str(), &connection->db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
      error = "cannot open " + path + ": " + (connection->db ? sqlite3_errmsg(connection->db) : "out of memory");
      return nullptr;
    }
    sqlite3_busy_timeout(connection->db, 5000);
    // WAL lets lists read while an upload writes; NORMAL syncs at checkpoints, not at every upload.
    // A leaderboard of many thousand players fits in the map and the cache, so lists need no reads.
    if (!connection->Exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; "
                          "PRAGMA mmap_size = 268435456; PRAGMA cache_size = -16000;", error)) return nullptr;
    if (!connection->Migrate(error)) return nullptr;
    for (auto [sql, statement] : {std::pair{kFindSql, &connection->find}, std::pair{kInsertSql, &connection->insert},
                                  std::pair{kSetProfileSql, &connection->setProfile},
                                  std::pair{kSetBestSql, &connection->setBest},
                                  std::pair{kSetCountrySql, &connection->setCountry},
                                  std::pair{kAddOnlineSql, &connection->addOnline},
                                  std::pair{kListBestSql, &connection->listBest},
                                  std::pair{kListCountrySql, &connection->listCountry},
                                  std::pair{kListOnlineSql, &connection->listOnline}}) {
      if (sqlite3_prepare_v3(connection->db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK) {
        error = std::string("cannot prepare a statement: ") + sqlite3_errmsg(connection->db);
        return nullptr;
      }
    }
    return connection;
  }

  bool Exec(const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
  }

  // Every connection runs this; the write lock of BEGIN IMMEDIATE makes the first one do the work.
  bool Migrate(std::string& error) {
    if (!Exec("BEGIN IMMEDIATE", error)) return false;
    int version = -1;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      version = sqlite3_column_int(statement, 0);
    }
    sqlite3_finalize(statement);
    bool ok = version >= 0;
    if (!ok) error = std::string("cannot read the schema version: ") + sqlite3_errmsg(db);
    if (ok && version > 1) {
      error = "the database was made by a newer version of the service (schema " + std::to_string(version) + ")";
      ok = false;
    }
    if (ok && version < 1) ok = Exec(kSchemaV1, error);
    std::string ignored;
    if (!Exec(ok ? "COMMIT" : "ROLLBACK", ok ? error : ignored)) ok = false;
    return ok;
  }

  sqlite3* db = nullptr;               // the open file
  sqlite3_stmt* find = nullptr;        // kFindSql
  sqlite3_stmt* insert = nullptr;      // kInsertSql
  sqlite3_stmt* setProfile = nullptr;  // kSetProfileSql
  sqlite3_stmt* setBest = nullptr;     // kSetBestSql
  sqlite3_stmt* setCountry = nullptr;  // kSetCountrySql
  sqlite3_stmt* addOnline = nullptr;   // kAddOnlineSql
  sqlite3_stmt* listBest = nullptr;    // kListBestSql
  sqlite3_stmt* listCountry = nullptr; // kListCountrySql
  sqlite3_stmt* listOnline = nullptr;  // kListOnlineSql
};

namespace {

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// Runs `statement` once to its end with the texts and numbers bound in order, and resets it.
bool Step(sqlite3_stmt* statement, std::initializer_list<const std::string*> texts,
          std::initializer_list<std::int64_t> numbers) {
  int index = 1;
  for (const std::string* text : texts) BindText(statement, index++, *text);
  for (std::int64_t number : numbers) sqlite3_bind_int64(statement, index++, number);
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc == SQLITE_DONE;
}

}  // namespace

// One upload inside the writer's open transaction: false when a statement failed.
bool SqliteScoreStore::Store(Connection& connection, const PlayerUpload& upload) {
  sqlite3_stmt* find = connection.find;
  BindText(find, 1, upload.board);
  BindText(find, 2, upload.idUser);
  int rc = sqlite3_step(find);
  const bool exists = rc == SQLITE_ROW;
  const std::int64_t id = exists ? sqlite3_column_int64(find, 0) : 0;
  const std::int64_t best = exists ? sqlite3_column_int64(find, 1) : 0;
  const bool sameCountry = exists && ColumnText(find, 2) == upload.country;
  if (exists) rc = sqlite3_step(find);
  sqlite3_reset(find);
  sqlite3_clear_bindings(find);
  if (rc != SQLITE_DONE) return false;
  if (!exists) {
    return Step(connection.insert, {&upload.board, &upload.idUser, &upload.name, &upload.avatar, &upload.country},
                {upload.score, upload.win, upload.lose, upload.fail});
  }
  if (!Step(connection.setProfile, {&upload.name, &upload.avatar}, {upload.fail, id})) return false;
  if (upload.score > best && !Step(connection.setBest, {}, {upload.score, id})) return false;
  if (!sameCountry && !Step(connection.setCountry, {&upload.country}, {id})) return false;
  if ((upload.win > 0 || upload.lose > 0) && !Step(connection.addOnline, {}, {upload.win, upload.lose, id})) {
    return false;
  }
  return true;
}

SqliteScoreStore::SqliteScoreStore(const std::string& path, int connections)
    : path(path), pool(connections, [path](std::string& error) { return Connection::Open(path, error); }) {}

SqliteScoreStore::~SqliteScoreStore() = default;

std::unique_ptr<SqliteScoreStore> SqliteScoreStore::Open(const std::string& path, int connections,
                                                         std::string& error) {
  std::unique_ptr<SqliteScoreStore> store(new SqliteScoreStore(path, connections));
  if (!store->pool.Prime(error)) return nullptr;
  return store;
}

StoreResult SqliteScoreStore::UpsertBatch(std::span<const PlayerUpload> uploads) {
  std::lock_guard<std::mutex> lock(writeMutex);
  if (!writer) {
    std::string error;
    writer = Connection::Open(path, error);
    if (!writer) return {false, error};
  }
  // One transaction, so the whole batch costs one commit (and one sync where the file is synced).
  std::string error;
  if (!writer->Exec("BEGIN IMMEDIATE", error)) return {false, "upsert: " + error};
  for (const PlayerUpload& upload : uploads) {
    if (!Store(*writer, upload)) {
      StoreResult failed = Failed(writer->db, "upsert");
      writer->Exec("ROLLBACK", error);
      return failed;
    }
  }
  if (!writer->Exec("COMMIT", error)) {
    StoreResult failed{false, "upsert: commit: " + error};
    writer->Exec("ROLLBACK", error);  // a failed COMMIT may leave the transaction open
    return failed;
  }
  return {true, {}};
}

StoreResult SqliteScoreStore::List(const std::string& board, Ranking ranking, const std::string* country, int limit,
                                   std::vector<RankedLine>& out) {
  out.clear();
  std::string error;
  auto connection = pool.Borrow(error);
  if (!connection.get()) return {false, error};
  sqlite3_stmt* statement = ranking == Ranking::OnlineWins ? connection->listOnline
                            : country                      ? connection->listCountry
                                                           : connection->listBest;
  BindText(statement, 1, board);
  sqlite3_bind_int(statement, 2, limit);
  if (country && ranking == Ranking::BestScore) BindText(statement, 3, *country);
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    out.push_back({ColumnText(statement, 0), ColumnText(statement, 1), sqlite3_column_int64(statement, 2),
                    ColumnText(statement, 3)});
  }
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (rc != SQLITE_DONE) return Failed(connection->db, "list");
  return {true, {}};
}

StoreResult SqliteScoreStore::Ping() {
  std::string error;
  auto connection = pool.Borrow(error);
  if (!connection.get()) return {false, error};
  if (!connection->Exec("SELECT 1", error)) return {false, error};
  return {true, {}};
}

}  // namespace server::services
