/*
 * Keeps accounts, sessions, friendships, invites and scores in one SQLite file through a single
 * connection. Every operation on an opened store locks the mutex first, then runs one statement
 * directly or several inside InTransaction. A Statement reports trouble through its flag, and Done
 * or InTransaction turns that into a StoreResult with SQLite's message. The mutex is not
 * recursive, so the public operations must not call one another.
 */
#include "server/services/SqliteSocialStore.h"

#include <sqlite3.h>

#include <initializer_list>
#include <string_view>

namespace server::services {
namespace {

// The uniqueness rules carry behaviour: Login relies on the unique device_hash, SetScore on one
// score row per user, and RedeemInvite on the friends' primary key. An invite is open while its
// redeemer is NULL, and counted turns 1 once TakeAccepted has reported it. Each statement is
// skipped if its table or index exists, so changing a column here does not alter an existing
// database.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS social_users ("
    " id TEXT PRIMARY KEY, device_hash TEXT NOT NULL UNIQUE, name TEXT NOT NULL, picture BLOB);"
    "CREATE TABLE IF NOT EXISTS social_sessions ("
    " token_hash TEXT PRIMARY KEY, user_id TEXT NOT NULL, created INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS social_sessions_user ON social_sessions (user_id, created);"
    "CREATE TABLE IF NOT EXISTS social_friends ("
    " user_id TEXT NOT NULL, friend_id TEXT NOT NULL, PRIMARY KEY (user_id, friend_id));"
    "CREATE TABLE IF NOT EXISTS social_invites ("
    " code TEXT PRIMARY KEY, owner TEXT NOT NULL, created INTEGER NOT NULL, redeemer TEXT,"
    " redeemed INTEGER, counted INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX IF NOT EXISTS social_invites_owner ON social_invites (owner, redeemer);"
    "CREATE TABLE IF NOT EXISTS social_scores (user_id TEXT PRIMARY KEY, score INTEGER NOT NULL);";

// One bound value: a text (or blob) or a whole number.
struct Param {
  // Only a view of the string is kept, so the string must live until the Statement's constructor
  // has bound it. A temporary in the argument list lives long enough.
  Param(const std::string& text) : text(text), isText(true) {}  // NOLINT: reads as a plain list of values
  Param(std::int64_t number) : number(number) {}                // NOLINT
  static Param Blob(const std::string& bytes) {
    Param p(bytes);
    p.isBlob = true;
    return p;
  }
  std::string_view text;
  std::int64_t number = 0;
  bool isText = false;
  bool isBlob = false;
};

// A prepared statement for one use: bound, stepped row by row, finalised when it goes.
class Statement {
 public:
  // Parameters are bound in list order, so the first value is ?1. SQLITE_TRANSIENT makes SQLite
  // copy the bytes, and the caller's strings may go once the constructor returns. If preparing
  // fails, the handle stays null and the first Next reports the failure.
  Statement(sqlite3* db, const char* sql, std::initializer_list<Param> params) {
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return;
    int index = 1;
    for (const Param& p : params) {
      if (p.isBlob) {
        sqlite3_bind_blob(statement, index++, p.text.data(), static_cast<int>(p.text.size()), SQLITE_TRANSIENT);
      } else if (p.isText) {
        sqlite3_bind_text(statement, index++, p.text.data(), static_cast<int>(p.text.size()), SQLITE_TRANSIENT);
      } else {
        sqlite3_bind_int64(statement, index++, p.number);
      }
    }
  }
  ~Statement() { sqlite3_finalize(statement); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // True while a row is there; `failed` tells the end from an error afterwards.
  bool Next() {
    if (!statement) return failed = true, false;
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return true;
    failed = rc != SQLITE_DONE;
    return false;
  }
  // For statements whose rows don't matter: it steps to the end and tells success from an error.
  bool Run() {
    while (Next()) {
    }
    return !failed;
  }
  // Reads texts and blobs alike by length, so zero bytes inside a JPEG survive. NULL and an empty
  // blob both come out as "". Call it only while Next has just returned true, because the next
  // step invalidates the column data.
  std::string Text(int column) const {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
    return data ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
  }
  std::int64_t Number(int column) const { return sqlite3_column_int64(statement, column); }
  bool IsNull(int column) const { return sqlite3_column_type(statement, column) == SQLITE_NULL; }
  bool Failed() const { return failed; }

 private:
  sqlite3_stmt* statement = nullptr;
  bool failed = false;
};

StoreResult Error(sqlite3* db, const char* what) { return {false, std::string(what) + ": " + sqlite3_errmsg(db)}; }

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Runs `body` inside BEGIN IMMEDIATE ... COMMIT; any failure rolls the whole operation back.
template <typename Body>
StoreResult InTransaction(sqlite3* db, const char* what, Body body) {
  // IMMEDIATE takes the write lock before the body's first read, so no other connection can change
  // the rows between reading and writing. When BEGIN itself fails there is nothing to roll back.
  if (!Exec(db, "BEGIN IMMEDIATE")) return Error(db, what);
  // The body's statements are locals of the lambda, so they are finalised before COMMIT or
  // ROLLBACK runs.
  if (!body()) {
    // The message is fetched before ROLLBACK, which would replace it with its own result.
    StoreResult failed = Error(db, what);
    Exec(db, "ROLLBACK");
    return failed;
  }
  if (!Exec(db, "COMMIT")) {
    StoreResult failed = Error(db, what);
    // A transaction left open would make the next BEGIN on this shared connection fail.
    Exec(db, "ROLLBACK");
    return failed;
  }
  return {true, {}};
}

StoreResult Done(sqlite3* db, bool ok, const char* what) { return ok ? StoreResult{true, {}} : Error(db, what); }

void ReadScores(Statement& rows, std::vector<SocialScore>& out) {
  while (rows.Next()) out.push_back({{rows.Text(0), rows.Text(1)}, rows.Number(2)});
}

}  // namespace

SqliteSocialStore::~SqliteSocialStore() { sqlite3_close(db); }

// On failure the half-built store is destroyed, and its destructor closes the handle, which SQLite
// may hand out even when opening fails.
std::unique_ptr<SqliteSocialStore> SqliteSocialStore::Open(const std::string& path, std::string& error) {
  std::unique_ptr<SqliteSocialStore> store(new SqliteSocialStore());
  // NOMUTEX switches off SQLite's own locking of the connection, so the store's mutex is what
  // keeps threads apart.
  if (sqlite3_open_v2(path.c_str(), &store->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    error = "cannot open " + path + ": " + (store->db ? sqlite3_errmsg(store->db) : "out of memory");
    return nullptr;
  }
  // Waits up to five seconds for another connection's lock before a statement fails as busy.
  sqlite3_busy_timeout(store->db, 5000);
  if (!Exec(store->db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;") ||
      !InTransaction(store->db, "social schema", [&] { return Exec(store->db, kSchema); }).ok) {
    error = std::string("cannot prepare the social tables: ") + sqlite3_errmsg(store->db);
    return nullptr;
  }
  return store;
}

StoreResult SqliteSocialStore::Login(const std::string& deviceHash, const std::string& newId, const std::string& name,
                                     const std::string& tokenHash, std::int64_t now, int keepSessions,
                                     SocialUser& user) {
  std::lock_guard<std::mutex> lock(mutex);
  return InTransaction(db, "login", [&] {
    // A known device keeps its stored id and name, and `newId` and `name` go unused. The conflict
    // clause covers device_hash only: an id that belongs to another account is an error and rolls
    // the login back.
    Statement insert(db, "INSERT INTO social_users (id, device_hash, name) VALUES (?1, ?2, ?3) "
                         "ON CONFLICT (device_hash) DO NOTHING", {newId, deviceHash, name});
    if (!insert.Run()) return false;
    // Reading back by device gives the right account whether the insert added a row or not.
    Statement find(db, "SELECT id, name FROM social_users WHERE device_hash = ?1", {deviceHash});
    if (!find.Next()) return false;
    user = {find.Text(0), find.Text(1)};
    Statement session(db, "INSERT INTO social_sessions (token_hash, user_id, created) VALUES (?1, ?2, ?3)",
                      {tokenHash, user.id, now});
    if (!session.Run()) return false;
    // The new session is already in the table and counts towards the limit: with keepSessions 8, a
    // ninth login removes the oldest. Among sessions made in the same second, the higher rowid
    // counts as newer.
    Statement prune(db, "DELETE FROM social_sessions WHERE user_id = ?1 AND token_hash NOT IN ("
                        "SELECT token_hash FROM social_sessions WHERE user_id = ?1 "
                        "ORDER BY created DESC, rowid DESC LIMIT ?2)",
                    {user.id, std::int64_t{keepSessions}});
    return prune.Run();
  });
}

StoreResult SqliteSocialStore::FindSession(const std::string& tokenHash, std::int64_t notBefore, std::string& userId) {
  std::lock_guard<std::mutex> lock(mutex);
  userId.clear();
  // The limit is inclusive: with notBefore 1000, a session made at 1000 is found and one from 999
  // is not. Old rows are only passed over here; Login's pruning is what deletes them.
  Statement find(db, "SELECT user_id FROM social_sessions WHERE token_hash = ?1 AND created >= ?2",
                 {tokenHash, notBefore});
  // An unknown or expired token is no error: the result is ok and `userId` stays empty.
  if (find.Next()) userId = find.Text(0);
  return Done(db, !find.Failed(), "session");
}

StoreResult SqliteSocialStore::FindUser(const std::string& id, SocialUser& user, bool& found) {
  std::lock_guard<std::mutex> lock(mutex);
  Statement find(db, "SELECT id, name FROM social_users WHERE id = ?1", {id});
  found = find.Next();
  if (found) user = {find.Text(0), find.Text(1)};
  return Done(db, !find.Failed(), "user");
}

StoreResult SqliteSocialStore::SetName(const std::string& id, const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex);
  // An unknown id changes no row and still counts as success; SetPicture behaves the same.
  Statement update(db, "UPDATE social_users SET name = ?1 WHERE id = ?2", {name, id});
  return Done(db, update.Run(), "name");
}

StoreResult SqliteSocialStore::SetPicture(const std::string& id, const std::string& jpeg) {
  std::lock_guard<std::mutex> lock(mutex);
  // Bound as a blob so that the JPEG's bytes are not taken for text.
  Statement update(db, "UPDATE social_users SET picture = ?1 WHERE id = ?2", {Param::Blob(jpeg), id});
  return Done(db, update.Run(), "picture");
}

StoreResult SqliteSocialStore::Picture(const std::string& id, std::string& jpeg) {
  std::lock_guard<std::mutex> lock(mutex);
  jpeg.clear();
  Statement find(db, "SELECT picture FROM social_users WHERE id = ?1", {id});
  if (find.Next() && !find.IsNull(0)) jpeg = find.Text(0);
  return Done(db, !find.Failed(), "picture");
}

StoreResult SqliteSocialStore::AddInvite(const std::string& owner, const std::string& code, std::int64_t now,
                                         int maxOpen) {
  std::lock_guard<std::mutex> lock(mutex);
  return InTransaction(db, "invite", [&] {
    Statement insert(db, "INSERT INTO social_invites (code, owner, created) VALUES (?1, ?2, ?3)", {code, owner, now});
    if (!insert.Run()) return false;
    // Only open codes are counted and deleted; redeemed ones stay, since TakeAccepted still needs
    // them. With maxOpen 20, adding a twenty-first open code drops the oldest.
    Statement prune(db, "DELETE FROM social_invites WHERE owner = ?1 AND redeemer IS NULL AND code NOT IN ("
                        "SELECT code FROM social_invites WHERE owner = ?1 AND redeemer IS NULL "
                        "ORDER BY created DESC, rowid DESC LIMIT ?2)",
                    {owner, std::int64_t{maxOpen}});
    return prune.Run();
  });
}

StoreResult SqliteSocialStore::RedeemInvite(const std::string& code, const std::string& redeemer, std::int64_t now,
                                            RedeemOutcome& outcome, SocialUser& owner) {
  std::lock_guard<std::mutex> lock(mutex);
  return InTransaction(db, "redeem", [&] {
    // The join supplies the owner's name, and a code whose owner has no account row counts as
    // unknown.
    Statement find(db, "SELECT i.owner, i.redeemer, u.name FROM social_invites i "
                       "JOIN social_users u ON u.id = i.owner WHERE i.code = ?1", {code});
    if (!find.Next()) {
      outcome = RedeemOutcome::UnknownCode;
      return !find.Failed();
    }
    owner = {find.Text(0), find.Text(2)};
    // The order of the checks decides the answer: an owner trying their own code after someone
    // used it gets UsedCode, not OwnCode. These early outcomes return true, so the transaction
    // commits without having written anything, and `owner` is already filled.
    if (!find.IsNull(1)) return outcome = RedeemOutcome::UsedCode, true;
    if (owner.id == redeemer) return outcome = RedeemOutcome::OwnCode, true;
    Statement known(db, "SELECT 1 FROM social_friends WHERE user_id = ?1 AND friend_id = ?2", {owner.id, redeemer});
    if (known.Next()) return outcome = RedeemOutcome::AlreadyFriends, true;
    if (known.Failed()) return false;
    Statement use(db, "UPDATE social_invites SET redeemer = ?1, redeemed = ?2 WHERE code = ?3", {redeemer, now, code});
    // A friendship is two rows, one for each direction, so the other queries need to search by
    // user_id alone. Marking the code and adding both rows succeed or fail together.
    Statement both(db, "INSERT OR IGNORE INTO social_friends (user_id, friend_id) VALUES (?1, ?2), (?2, ?1)",
                   {owner.id, redeemer});
    if (!use.Run() || !both.Run()) return false;
    outcome = RedeemOutcome::Befriended;
    return true;
  });
}

StoreResult SqliteSocialStore::TakeAccepted(const std::string& owner, std::vector<std::string>& ids) {
  std::lock_guard<std::mutex> lock(mutex);
  ids.clear();
  return InTransaction(db, "accepted", [&] {
    // Grouping yields each redeemer once, placed by their earliest uncounted redemption, with the
    // id settling ties.
    Statement find(db, "SELECT redeemer FROM social_invites WHERE owner = ?1 AND redeemer IS NOT NULL AND counted = 0 "
                       "GROUP BY redeemer ORDER BY min(redeemed), redeemer", {owner});
    while (find.Next()) ids.push_back(find.Text(0));
    if (find.Failed()) return false;
    // The write lock held since BEGIN keeps other connections from redeeming a code between the
    // two statements, so nothing is marked without having been returned. Rows counted earlier are
    // simply set to 1 again.
    Statement count(db, "UPDATE social_invites SET counted = 1 WHERE owner = ?1 AND redeemer IS NOT NULL", {owner});
    return count.Run();
  });
}

StoreResult SqliteSocialStore::Friends(const std::string& id, std::vector<SocialUser>& out) {
  std::lock_guard<std::mutex> lock(mutex);
  out.clear();
  Statement find(db, "SELECT u.id, u.name FROM social_friends f JOIN social_users u ON u.id = f.friend_id "
                     "WHERE f.user_id = ?1 ORDER BY u.name, u.id", {id});
  while (find.Next()) out.push_back({find.Text(0), find.Text(1)});
  return Done(db, !find.Failed(), "friends");
}

StoreResult SqliteSocialStore::AreFriends(const std::string& a, const std::string& b, bool& friends) {
  std::lock_guard<std::mutex> lock(mutex);
  // One direction is enough, because RedeemInvite stores both.
  Statement find(db, "SELECT 1 FROM social_friends WHERE user_id = ?1 AND friend_id = ?2", {a, b});
  friends = find.Next();
  return Done(db, !find.Failed(), "friends");
}

StoreResult SqliteSocialStore::SetScore(const std::string& id, std::int64_t score) {
  std::lock_guard<std::mutex> lock(mutex);
  // The latest score replaces the stored one even when it is lower: 500 followed by 300 leaves
  // 300.
  Statement upsert(db, "INSERT INTO social_scores (user_id, score) VALUES (?1, ?2) "
                       "ON CONFLICT (user_id) DO UPDATE SET score = excluded.score", {id, score});
  return Done(db, upsert.Run(), "score");
}

StoreResult SqliteSocialStore::ScoreOf(const std::string& id, std::vector<SocialScore>& out) {
  std::lock_guard<std::mutex> lock(mutex);
  out.clear();
  // At most one row comes back, as user_id is the primary key of the scores.
  Statement find(db, "SELECT u.id, u.name, s.score FROM social_scores s JOIN social_users u ON u.id = s.user_id "
                     "WHERE s.user_id = ?1", {id});
  ReadScores(find, out);
  return Done(db, !find.Failed(), "score");
}

StoreResult SqliteSocialStore::Board(const std::string& id, int limit, std::vector<SocialScore>& out) {
  std::lock_guard<std::mutex> lock(mutex);
  out.clear();
  // The player's own row is matched separately because the friends table holds only the others.
  // Anyone without a posted score has no row in social_scores and is left out.
  Statement find(db, "SELECT u.id, u.name, s.score FROM social_scores s JOIN social_users u ON u.id = s.user_id "
                     "WHERE s.user_id = ?1 OR s.user_id IN (SELECT friend_id FROM social_friends WHERE user_id = ?1) "
                     "ORDER BY s.score DESC, u.id LIMIT ?2", {id, std::int64_t{limit}});
  ReadScores(find, out);
  return Done(db, !find.Failed(), "board");
}

StoreResult SqliteSocialStore::Ping() {
  std::lock_guard<std::mutex> lock(mutex);
  return Done(db, Exec(db, "SELECT 1"), "ping");
}

}  // namespace server::services
