/*
 * Keeps leaderboard rows in one PostgreSQL table and reads ranked lists from it. Open checks the
 * schema name, migrates over a connection of its own, and only then builds the store and primes
 * its pool, so the table exists before a pooled connection prepares its statements. The later
 * calls go through RunStatement, which borrows a connection, runs one statement and turns
 * exceptions into a StoreResult. Uploads are merged first and sent as one array literal per
 * column.
 */
#include "server/services/PostgresScoreStore.h"

#include <functional>
#include <span>
#include <pqxx/pqxx>

namespace server::services {
namespace {

// A whole batch in one statement, so one round trip: every column arrives as one array parameter.
// The batch holds each player once (a statement may not update the same row twice).
constexpr const char* kUpsertBatchSql =
    "INSERT INTO scores (board, id_user, name, avatar, country, best, wins, losses, fails) "
    "SELECT board, id_user, name, avatar, country, best, wins, losses, fails FROM unnest($1::text[], $2::text[], $3::text[], $4::text[], $5::text[], "
    "$6::bigint[], $7::bigint[], $8::bigint[], $9::bigint[]) WITH ORDINALITY "
    "AS batch(board, id_user, name, avatar, country, best, wins, losses, fails, place) ORDER BY place "
    "ON CONFLICT (board, id_user) DO UPDATE SET name = EXCLUDED.name, avatar = EXCLUDED.avatar, "
    "country = EXCLUDED.country, best = GREATEST(scores.best, EXCLUDED.best), "
    "wins = scores.wins + EXCLUDED.wins, losses = scores.losses + EXCLUDED.losses, "
    "fails = scores.fails + EXCLUDED.fails";
// Equal scores are ordered by id, so the row created first stays ahead and the order is stable
// between calls.
constexpr const char* kListBestSql =
    "SELECT name, avatar, best, id_user FROM scores WHERE board = $1 ORDER BY best DESC, id LIMIT $2";
// The country is $3 although it stands before $2 in the text, because List passes board and limit
// first for all lists.
constexpr const char* kListCountrySql =
    "SELECT name, avatar, best, id_user FROM scores WHERE board = $1 AND country = $3 ORDER BY best DESC, id LIMIT $2";
// With equal wins, fewer losses rank higher: 5 wins and 2 losses come before 5 wins and 4 losses.
// The wins/losses condition has to match the one on the scores_online index, or PostgreSQL cannot
// use that index here.
constexpr const char* kListOnlineSql =
    "SELECT name, avatar, wins, id_user FROM scores WHERE board = $1 AND (wins > 0 OR losses > 0) "
    "ORDER BY wins DESC, losses, id LIMIT $2";

// UNIQUE (board, id_user) is the conflict target of the upsert, which fails without it. The table
// names carry no schema; they follow the search_path set by the caller.
constexpr const char* kSchemaV1 =
    "CREATE TABLE IF NOT EXISTS scores ("
    " id BIGSERIAL PRIMARY KEY, board TEXT NOT NULL, id_user TEXT NOT NULL, name TEXT NOT NULL,"
    " avatar TEXT NOT NULL, country TEXT NOT NULL, best BIGINT NOT NULL,"
    " wins BIGINT NOT NULL DEFAULT 0, losses BIGINT NOT NULL DEFAULT 0, fails BIGINT NOT NULL DEFAULT 0,"
    " UNIQUE (board, id_user));"
    "CREATE INDEX IF NOT EXISTS scores_best ON scores (board, best DESC, id);"
    "CREATE INDEX IF NOT EXISTS scores_country ON scores (board, country, best DESC, id);"
    // Only players with online results are in the online list: this index holds just them, in list order.
    "CREATE INDEX IF NOT EXISTS scores_online ON scores (board, wins DESC, losses, id) WHERE wins > 0 OR losses > 0;";

// Instances starting together must not race on CREATE TABLE: the migration holds this lock.
constexpr long long kMigrationLock = 0x506C6F76616E;

}  // namespace

// A session whose search_path and prepared statements are set up once, at construction, so
// borrowers can run the statements by name.
class PostgresScoreStore::Connection {
 public:
  Connection(const std::string& url, const std::string& schema) : link(url) {
    // The schema name was checked against [a-z0-9_]; identifiers cannot be bound as parameters.
    link.set_variable("search_path", link.quote_name(schema));
    // Preparing comes after the search_path, since PostgreSQL looks up the table name when it
    // parses the statement.
    link.prepare("upsert_batch", kUpsertBatchSql);
    link.prepare("list_best", kListBestSql);
    link.prepare("list_country", kListCountrySql);
    link.prepare("list_online", kListOnlineSql);
  }

  pqxx::connection link;  // the session
};

namespace {

// Turns an exception from the constructor into null plus `error`, the form in which the pool's
// factory reports failure.
std::unique_ptr<PostgresScoreStore::Connection> Connect(const std::string& url, const std::string& schema,
                                                        std::string& error) {
  try {
    return std::make_unique<PostgresScoreStore::Connection>(url, schema);
  } catch (const std::exception& e) {
    error = std::string("cannot connect to PostgreSQL: ") + e.what();
    return nullptr;
  }
}

// Uses a bare pqxx connection, because Connection would prepare statements against a table that a
// new database does not have yet. All changes share one transaction: leaving before the commit, by
// return or by exception, rolls them back.
bool Migrate(const std::string& url, const std::string& schema, std::string& error) {
  std::unique_ptr<pqxx::connection> link;
  try {
    link = std::make_unique<pqxx::connection>(url);
  } catch (const std::exception& e) {
    error = std::string("cannot connect to PostgreSQL: ") + e.what();
    return false;
  }
  try {
    pqxx::work work(*link);
    // Taken before anything is read and held until the transaction ends. A second instance waits
    // here, then reads the version the first one committed and skips the creation.
    work.exec_params("SELECT pg_advisory_xact_lock($1)", kMigrationLock);
    work.exec0("CREATE SCHEMA IF NOT EXISTS " + work.quote_name(schema));
    // LOCAL limits the path to this transaction; it puts both schema_version and the tables of
    // kSchemaV1 into the chosen schema.
    work.exec0("SET LOCAL search_path TO " + work.quote_name(schema));
    work.exec0("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    const pqxx::result rows = work.exec("SELECT max(version) FROM schema_version");
    // max() over an empty table still returns one row, holding null, so a new database counts as
    // version 0.
    const int version = rows[0][0].is_null() ? 0 : rows[0][0].as<int>();
    // Version 0 runs the creation below, version 1 passes through unchanged, and 2 or more is
    // refused.
    if (version > 1) {
      error = "the database was made by a newer version of the service (schema " + std::to_string(version) + ")";
      return false;
    }
    if (version < 1) {
      work.exec0(kSchemaV1);
      work.exec0("INSERT INTO schema_version (version) VALUES (1)");
    }
    work.commit();
    return true;
  } catch (const std::exception& e) {
    error = std::string("cannot prepare the PostgreSQL schema: ") + e.what();
    return false;
  }
}

}  // namespace

// The limit of 48 stays below PostgreSQL's 63-byte identifiers, so a name is never cut short. A
// leading digit is accepted, which works because the name is quoted wherever it enters SQL.
// PostgresSocialStore::Open applies the same check.
bool PostgresScoreStore::IsValidSchemaName(const std::string& schema) {
  if (schema.empty() || schema.size() > 48) return false;
  for (char c : schema) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

// The lambda holds its own copies of url and schema, as the pool can call it after the
// constructor's arguments are gone.
PostgresScoreStore::PostgresScoreStore(const std::string& url, const std::string& schema, int connections)
    : pool(connections, [url, schema](std::string& error) { return Connect(url, schema, error); }) {}

// Defined here because destroying the pool's connections needs the full Connection type, which the
// header only declares.
PostgresScoreStore::~PostgresScoreStore() = default;

std::unique_ptr<PostgresScoreStore> PostgresScoreStore::Open(const std::string& url, const std::string& schema,
                                                             int connections, std::string& error) {
  if (!IsValidSchemaName(schema)) {
    error = "the PostgreSQL schema name must be 1-48 of a-z, 0-9 and _";
    return nullptr;
  }
  if (!Migrate(url, schema, error)) return nullptr;
  // The constructor is private, so make_unique cannot be used.
  std::unique_ptr<PostgresScoreStore> store(new PostgresScoreStore(url, schema, connections));
  if (!store->pool.Prime(error)) return nullptr;
  return store;
}

namespace {

// Runs `body` on a borrowed connection outside any transaction (each statement commits on its own);
// a lost connection is dropped from the pool so that the next request opens a fresh one.
StoreResult RunStatement(ConnectionPool<PostgresScoreStore::Connection>& pool, const char* what,
                         const std::function<void(pqxx::nontransaction&)>& body) {
  std::string error;
  auto connection = pool.Borrow(error);
  if (!connection.get()) return {false, error};
  try {
    pqxx::nontransaction work(connection->link);
    body(work);
    return {true, {}};
  } catch (const pqxx::broken_connection& e) {
    // broken_connection has to be caught before std::exception, its base; otherwise the dead
    // session would not be discarded. Other errors, such as a failed statement, leave the
    // connection in the pool.
    connection.Discard();
    return {false, std::string(what) + ": connection lost: " + e.what()};
  } catch (const std::exception& e) {
    return {false, std::string(what) + ": " + e.what()};
  }
}

// A PostgreSQL array literal of texts: every element quoted, with `"` and `\` escaped. It travels as
// a bound parameter, never as SQL text.
void AppendTextArray(std::string& out, std::span<const PlayerUpload> uploads, std::string PlayerUpload::*field) {
  out.assign("{");
  for (const PlayerUpload& upload : uploads) {
    // A size above 1 means that an element already follows the opening brace.
    if (out.size() > 1) out.push_back(',');
    out.push_back('"');
    for (char c : upload.*field) {
      // The names `Ann` and `a"b` become {"Ann","a\"b"}. The quotes also keep an empty text, or a
      // player named NULL, as plain text.
      if (c == '"' || c == '\\') out.push_back('\\');
      out.push_back(c);
    }
    out.push_back('"');
  }
  out.push_back('}');
}

// Numbers need no quotes: 5 and 12 become {5,12}.
void AppendNumberArray(std::string& out, std::span<const PlayerUpload> uploads, std::int64_t PlayerUpload::*field) {
  out.assign("{");
  for (const PlayerUpload& upload : uploads) {
    if (out.size() > 1) out.push_back(',');
    out += std::to_string(upload.*field);
  }
  out.push_back('}');
}

}  // namespace

// Adds the batch to the stored totals but keeps the higher best score: a row with best 80 and 3
// wins that receives score 70 and 1 win ends with best 80 and 4 wins.
StoreResult PostgresScoreStore::UpsertBatch(std::span<const PlayerUpload> uploads) {
  if (uploads.empty()) return {true, {}};
  const std::vector<PlayerUpload> merged = MergeUploads(uploads);
  std::string board, idUser, name, avatar, country, best, wins, losses, fails;
  // All nine arrays are built from `merged` in the same order, because unnest joins them by
  // position: element n of each one describes the same player.
  AppendTextArray(board, merged, &PlayerUpload::board);
  AppendTextArray(idUser, merged, &PlayerUpload::idUser);
  AppendTextArray(name, merged, &PlayerUpload::name);
  AppendTextArray(avatar, merged, &PlayerUpload::avatar);
  AppendTextArray(country, merged, &PlayerUpload::country);
  AppendNumberArray(best, merged, &PlayerUpload::score);
  AppendNumberArray(wins, merged, &PlayerUpload::win);
  AppendNumberArray(losses, merged, &PlayerUpload::lose);
  AppendNumberArray(fails, merged, &PlayerUpload::fail);
  // Outside a transaction block the one statement commits on its own: one round trip for the batch.
  return RunStatement(pool, "upsert", [&](pqxx::nontransaction& work) {
    // The arguments follow $1 to $9 of the statement. exec_prepared0 throws if rows come back,
    // which an insert without RETURNING does not do.
    work.exec_prepared0("upsert_batch", board, idUser, name, avatar, country, best, wins, losses, fails);
  });
}

StoreResult PostgresScoreStore::List(const std::string& board, Ranking ranking, const std::string* country,
                                     int limit, std::vector<RankedLine>& out) {
  // Cleared before the connection is borrowed, so a failed call does not leave rows of an earlier
  // list.
  out.clear();
  return RunStatement(pool, "list", [&](pqxx::nontransaction& work) {
    // OnlineWins is tested first, so a country is ignored for that ranking. Otherwise a null
    // country means the whole board.
    const pqxx::result rows = ranking == Ranking::OnlineWins ? work.exec_prepared("list_online", board, limit)
                              : country ? work.exec_prepared("list_country", board, limit, *country)
                                        : work.exec_prepared("list_best", board, limit);
    out.reserve(rows.size());
    for (const auto& row : rows) {
      // The three lists select their columns in the same order; the third is the ranked value,
      // best or wins.
      out.push_back({row[0].as<std::string>(), row[1].as<std::string>(), row[2].as<std::int64_t>(),
                     row[3].as<std::string>()});
    }
  });
}

StoreResult PostgresScoreStore::Ping() {
  return RunStatement(pool, "ping", [](pqxx::nontransaction& work) { work.exec("SELECT 1"); });
}

}  // namespace server::services
