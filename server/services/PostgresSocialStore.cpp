/*
 * Stores players, sessions, pictures, invites, friendships and scores in the social tables of one
 * PostgreSQL schema. Open primes the pool and creates the tables; after that the operations hand a
 * lambda to Run, which wraps it in one transaction and commits when it returns. An exception rolls
 * the whole operation back and comes back as a failed StoreResult, so output arguments count only
 * when the result is ok. Expected answers, such as an unknown code or a missing user, are
 * successful results told through those arguments.
 */
#include "server/services/PostgresSocialStore.h"

#include <algorithm>
#include <functional>
#include <pqxx/pqxx>

#include "server/services/PostgresScoreStore.h"

namespace server::services {
namespace {

// Every statement can be repeated, so Open runs the whole text at each start. The unique
// device_hash is the conflict target of Login, and seq orders rows that share the same `created`
// time. A friendship is held as two rows, one in each direction, and `counted` marks redeemed
// invites that TakeAccepted has already reported.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS social_users ("
    " id TEXT PRIMARY KEY, device_hash TEXT NOT NULL UNIQUE, name TEXT NOT NULL, picture BYTEA,"
    " seq BIGSERIAL);"
    "CREATE TABLE IF NOT EXISTS social_sessions ("
    " token_hash TEXT PRIMARY KEY, user_id TEXT NOT NULL, created BIGINT NOT NULL, seq BIGSERIAL);"
    "CREATE INDEX IF NOT EXISTS social_sessions_user ON social_sessions (user_id, created);"
    "CREATE TABLE IF NOT EXISTS social_friends ("
    " user_id TEXT NOT NULL, friend_id TEXT NOT NULL, PRIMARY KEY (user_id, friend_id));"
    "CREATE TABLE IF NOT EXISTS social_invites ("
    " code TEXT PRIMARY KEY, owner TEXT NOT NULL, created BIGINT NOT NULL, redeemer TEXT,"
    " redeemed BIGINT, counted BOOLEAN NOT NULL DEFAULT FALSE, seq BIGSERIAL);"
    "CREATE INDEX IF NOT EXISTS social_invites_owner ON social_invites (owner, redeemer);"
    "CREATE TABLE IF NOT EXISTS social_scores (user_id TEXT PRIMARY KEY, score BIGINT NOT NULL);";

// Instances starting together must not race on CREATE TABLE (the leaderboards' lock, plus one).
constexpr long long kMigrationLock = 0x506C6F76616F;

using Body = std::function<void(pqxx::work&)>;

// Puts the operation in front of the message, as in "login: " followed by the exception's text.
StoreResult Fail(const char* what, const std::exception& e) { return {false, std::string(what) + ": " + e.what()}; }

}  // namespace

// Prepares no statements, so unlike the score store's connection it can be opened before the
// tables exist.
class PostgresSocialStore::Connection {
 public:
  Connection(const std::string& url, const std::string& schema) : link(url) {
    // PostgreSQL accepts a search_path naming a schema that does not exist yet; the path takes
    // effect once Open has created it.
    link.set_variable("search_path", link.quote_name(schema));
  }
  pqxx::connection link;  // the session
};

namespace {

// Runs `body` in one transaction on a borrowed connection; a lost connection leaves the pool.
StoreResult Run(ConnectionPool<PostgresSocialStore::Connection>& pool, const char* what, const Body& body) {
  std::string error;
  auto connection = pool.Borrow(error);
  if (!connection.get()) return {false, error};
  try {
    pqxx::work work(connection->link);
    body(work);
    // Reached after an early return from the body too, so such a return commits what was done so
    // far. Only an exception skips it, and then the destructor of `work` rolls back.
    work.commit();
    return {true, {}};
  } catch (const pqxx::broken_connection& e) {
    // The session is dead, so it must not go back to the pool. The handler stands before the
    // std::exception one because that would catch this type as well.
    connection.Discard();
    return Fail(what, e);
  } catch (const std::exception& e) {
    return Fail(what, e);
  }
}

// Expects the columns id, name and score in that order and appends to `out`; the callers clear it
// first.
void ReadScores(const pqxx::result& rows, std::vector<SocialScore>& out) {
  for (const auto& row : rows) {
    out.push_back({{row[0].as<std::string>(), row[1].as<std::string>()}, row[2].as<std::int64_t>()});
  }
}

std::string ToHex(const std::string& bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // Reading each byte as unsigned keeps the index within 0-15; a negative char shifted right would
  // index before the table.
  for (unsigned char c : bytes) {
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 15]);
  }
  return out;
}

// Reverses ToHex for lower-case digits, which is what PostgreSQL's encode returns. "4a" gives 4 *
// 16 + 10 = 74, the byte 0x4A. Other characters are not detected, and an odd last digit is
// dropped.
std::string FromHex(const std::string& hex) {
  const auto value = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
  std::string out;
  out.reserve(hex.size() / 2);
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(value(hex[i]) * 16 + value(hex[i + 1])));
  return out;
}

}  // namespace

PostgresSocialStore::PostgresSocialStore(const std::string& url, const std::string& schema, int connections)
    : pool(connections, [url, schema](std::string& error) -> std::unique_ptr<Connection> {
        try {
          return std::make_unique<Connection>(url, schema);
        } catch (const std::exception& e) {
          // The failure is reported through `error` and null here, so no connection exception
          // leaves the factory.
          error = std::string("cannot connect to PostgreSQL: ") + e.what();
          return nullptr;
        }
      }) {}

PostgresSocialStore::~PostgresSocialStore() = default;

std::unique_ptr<PostgresSocialStore> PostgresSocialStore::Open(const std::string& url, const std::string& schema,
                                                               int connections, std::string& error) {
  if (!PostgresScoreStore::IsValidSchemaName(schema)) {
    error = "the PostgreSQL schema name must be 1-48 of a-z, 0-9 and _";
    return nullptr;
  }
  std::unique_ptr<PostgresSocialStore> store(new PostgresSocialStore(url, schema, connections));
  // Primed before the tables are made, because the schema step below already runs on a pooled
  // connection.
  if (!store->pool.Prime(error)) return nullptr;
  const StoreResult made = Run(store->pool, "social schema", [&](pqxx::work& work) {
    // Must come first: the lock lasts until Run commits, so another instance starting meanwhile
    // waits and then finds everything in place.
    work.exec_params("SELECT pg_advisory_xact_lock($1)", kMigrationLock);
    work.exec0("CREATE SCHEMA IF NOT EXISTS " + work.quote_name(schema));
    // The unqualified names land in `schema`, which now exists and is on the connection's
    // search_path.
    work.exec0(kSchema);
  });
  if (!made.ok) {
    error = "cannot prepare the social tables: " + made.error;
    return nullptr;
  }
  return store;
}

// Finds or creates the user of a device and opens a session for it, all in one transaction, so a
// failure leaves neither a new user nor a session behind.
StoreResult PostgresSocialStore::Login(const std::string& deviceHash, const std::string& newId,
                                       const std::string& name, const std::string& tokenHash, std::int64_t now,
                                       int keepSessions, SocialUser& user) {
  return Run(pool, "login", [&](pqxx::work& work) {
    // For a known device the insert does nothing: the stored id and name stay, and newId and
    // `name` go unused.
    work.exec_params("INSERT INTO social_users (id, device_hash, name) VALUES ($1, $2, $3) "
                     "ON CONFLICT (device_hash) DO NOTHING", newId, deviceHash, name);
    // Read back separately, since the insert changes no row for a known device. The unique
    // device_hash gives exactly one row in both cases.
    const pqxx::row row = work.exec_params1("SELECT id, name FROM social_users WHERE device_hash = $1", deviceHash);
    user = {row[0].as<std::string>(), row[1].as<std::string>()};
    work.exec_params("INSERT INTO social_sessions (token_hash, user_id, created) VALUES ($1, $2, $3)", tokenHash,
                     user.id, now);
    // Runs after the insert, so the new session counts towards keepSessions. With a limit of 3 and
    // three older sessions there are now four, and the oldest is deleted.
    work.exec_params("DELETE FROM social_sessions WHERE user_id = $1 AND token_hash NOT IN ("
                     "SELECT token_hash FROM social_sessions WHERE user_id = $1 ORDER BY created DESC, seq DESC "
                     "LIMIT $2)", user.id, keepSessions);
  });
}

// An unknown or expired token is no error: the result is ok and userId stays empty. The bound is
// inclusive, so with notBefore 1000 a session created at 1000 is accepted and one from 999 is not.
StoreResult PostgresSocialStore::FindSession(const std::string& tokenHash, std::int64_t notBefore,
                                             std::string& userId) {
  userId.clear();
  return Run(pool, "session", [&](pqxx::work& work) {
    const pqxx::result rows = work.exec_params(
        "SELECT user_id FROM social_sessions WHERE token_hash = $1 AND created >= $2", tokenHash, notBefore);
    if (!rows.empty()) userId = rows[0][0].as<std::string>();
  });
}

// `user` is written only when `found` is true.
StoreResult PostgresSocialStore::FindUser(const std::string& id, SocialUser& user, bool& found) {
  found = false;
  return Run(pool, "user", [&](pqxx::work& work) {
    const pqxx::result rows = work.exec_params("SELECT id, name FROM social_users WHERE id = $1", id);
    found = !rows.empty();
    if (found) user = {rows[0][0].as<std::string>(), rows[0][1].as<std::string>()};
  });
}

// An unknown id matches no row and still gives an ok result.
StoreResult PostgresSocialStore::SetName(const std::string& id, const std::string& name) {
  return Run(pool, "name", [&](pqxx::work& work) {
    work.exec_params("UPDATE social_users SET name = $1 WHERE id = $2", name, id);
  });
}

// The picture travels as hex text, decoded by the server, never as SQL text.
StoreResult PostgresSocialStore::SetPicture(const std::string& id, const std::string& jpeg) {
  return Run(pool, "picture", [&](pqxx::work& work) {
    work.exec_params("UPDATE social_users SET picture = decode($1, 'hex') WHERE id = $2", ToHex(jpeg), id);
  });
}

// Leaves `jpeg` empty both for an unknown user and for one without a picture; the result is ok in
// either case.
StoreResult PostgresSocialStore::Picture(const std::string& id, std::string& jpeg) {
  jpeg.clear();
  return Run(pool, "picture", [&](pqxx::work& work) {
    const pqxx::result rows =
        work.exec_params("SELECT encode(picture, 'hex') FROM social_users WHERE id = $1 AND picture IS NOT NULL", id);
    if (!rows.empty()) jpeg = FromHex(rows[0][0].as<std::string>());
  });
}

// Adds a code, then trims the owner's open codes to the newest maxOpen. With maxOpen 2 and A and B
// open, adding C deletes A. Redeemed codes are neither counted nor deleted, so TakeAccepted can
// still report them. A code that already exists breaks the primary key and fails the call with
// nothing changed.
StoreResult PostgresSocialStore::AddInvite(const std::string& owner, const std::string& code, std::int64_t now,
                                           int maxOpen) {
  return Run(pool, "invite", [&](pqxx::work& work) {
    work.exec_params("INSERT INTO social_invites (code, owner, created) VALUES ($1, $2, $3)", code, owner, now);
    work.exec_params("DELETE FROM social_invites WHERE owner = $1 AND redeemer IS NULL AND code NOT IN ("
                     "SELECT code FROM social_invites WHERE owner = $1 AND redeemer IS NULL "
                     "ORDER BY created DESC, seq DESC LIMIT $2)", owner, maxOpen);
  });
}

// Checks run from unknown to used, own and already friends, and the first match decides the
// outcome. Those four write nothing, so an open code stays open after OwnCode or AlreadyFriends.
// `owner` is filled in for every outcome except UnknownCode.
StoreResult PostgresSocialStore::RedeemInvite(const std::string& code, const std::string& redeemer, std::int64_t now,
                                              RedeemOutcome& outcome, SocialUser& owner) {
  return Run(pool, "redeem", [&](pqxx::work& work) {
    // The code's row stays locked to the commit, so two players cannot both take it.
    const pqxx::result rows = work.exec_params(
        "SELECT i.owner, i.redeemer IS NOT NULL, u.name FROM social_invites i JOIN social_users u ON u.id = i.owner "
        "WHERE i.code = $1 FOR UPDATE OF i", code);
    if (rows.empty()) {
      outcome = RedeemOutcome::UnknownCode;
      return;
    }
    owner = {rows[0][0].as<std::string>(), rows[0][2].as<std::string>()};
    // A second player who waited for the row lock sees the committed redeemer here and gets
    // UsedCode.
    if (rows[0][1].as<bool>()) {
      outcome = RedeemOutcome::UsedCode;
      return;
    }
    if (owner.id == redeemer) {
      outcome = RedeemOutcome::OwnCode;
      return;
    }
    if (!work.exec_params("SELECT 1 FROM social_friends WHERE user_id = $1 AND friend_id = $2", owner.id, redeemer)
             .empty()) {
      outcome = RedeemOutcome::AlreadyFriends;
      return;
    }
    work.exec_params("UPDATE social_invites SET redeemer = $1, redeemed = $2 WHERE code = $3", redeemer, now, code);
    // Both directions are written because Friends, AreFriends and Board search by user_id alone.
    // The conflict clause covers a friendship made through another code after the check above,
    // since the lock holds only this code's row.
    work.exec_params("INSERT INTO social_friends (user_id, friend_id) VALUES ($1, $2), ($2, $1) ON CONFLICT DO NOTHING",
                     owner.id, redeemer);
    outcome = RedeemOutcome::Befriended;
  });
}

// Returns the players who redeemed the owner's codes since the last call, earliest first. Marking
// and reading happen in one UPDATE, so two calls at once cannot both take the same invite. If the
// transaction fails, the marks are undone and the next call finds the invites again.
StoreResult PostgresSocialStore::TakeAccepted(const std::string& owner, std::vector<std::string>& ids) {
  ids.clear();
  return Run(pool, "accepted", [&](pqxx::work& work) {
    const pqxx::result rows = work.exec_params(
        "UPDATE social_invites SET counted = TRUE WHERE owner = $1 AND redeemer IS NOT NULL AND NOT counted "
        "RETURNING redeemer, redeemed", owner);
    // RETURNING promises no order, so the time is placed first in the pair and decides the sort.
    std::vector<std::pair<std::int64_t, std::string>> taken;
    for (const auto& row : rows) taken.emplace_back(row[1].as<std::int64_t>(), row[0].as<std::string>());
    std::sort(taken.begin(), taken.end());
    for (auto& [when, id] : taken) {
      // Keeps the first place of a repeated id: X at 20, Y at 10 and X at 30 give Y, X.
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(std::move(id));
    }
  });
}

// Friends with the same name are ordered by id, so the list does not change between calls.
StoreResult PostgresSocialStore::Friends(const std::string& id, std::vector<SocialUser>& out) {
  out.clear();
  return Run(pool, "friends", [&](pqxx::work& work) {
    for (const auto& row : work.exec_params("SELECT u.id, u.name FROM social_friends f JOIN social_users u "
                                            "ON u.id = f.friend_id WHERE f.user_id = $1 ORDER BY u.name, u.id", id)) {
      out.push_back({row[0].as<std::string>(), row[1].as<std::string>()});
    }
  });
}

StoreResult PostgresSocialStore::AreFriends(const std::string& a, const std::string& b, bool& friends) {
  friends = false;
  return Run(pool, "friends", [&](pqxx::work& work) {
    // One direction is enough, because RedeemInvite writes both rows together.
    friends = !work.exec_params("SELECT 1 FROM social_friends WHERE user_id = $1 AND friend_id = $2", a, b).empty();
  });
}

// The new score replaces the old one even when it is lower; unlike the leaderboard upsert, no
// maximum is kept.
StoreResult PostgresSocialStore::SetScore(const std::string& id, std::int64_t score) {
  return Run(pool, "score", [&](pqxx::work& work) {
    work.exec_params("INSERT INTO social_scores (user_id, score) VALUES ($1, $2) "
                     "ON CONFLICT (user_id) DO UPDATE SET score = EXCLUDED.score", id, score);
  });
}

// Gives one entry, or none when the player has no score yet.
StoreResult PostgresSocialStore::ScoreOf(const std::string& id, std::vector<SocialScore>& out) {
  out.clear();
  return Run(pool, "score", [&](pqxx::work& work) {
    ReadScores(work.exec_params("SELECT u.id, u.name, s.score FROM social_scores s JOIN social_users u "
                                "ON u.id = s.user_id WHERE s.user_id = $1", id), out);
  });
}

// Ranks the player together with their friends; those without a score are left out. The player is
// matched separately, as social_friends lists only the others. The limit applies after sorting, so
// with limit 2 and scores 90, 80 and an own 70, the player's row is not in the list.
StoreResult PostgresSocialStore::Board(const std::string& id, int limit, std::vector<SocialScore>& out) {
  out.clear();
  return Run(pool, "board", [&](pqxx::work& work) {
    ReadScores(work.exec_params("SELECT u.id, u.name, s.score FROM social_scores s JOIN social_users u "
                                "ON u.id = s.user_id WHERE s.user_id = $1 OR s.user_id IN "
                                "(SELECT friend_id FROM social_friends WHERE user_id = $1) "
                                "ORDER BY s.score DESC, u.id LIMIT $2", id, limit), out);
  });
}

// Goes through Run like the other operations, so it also proves that a connection can be borrowed
// and a transaction committed.
StoreResult PostgresSocialStore::Ping() {
  return Run(pool, "ping", [](pqxx::work& work) { work.exec("SELECT 1"); });
}

}  // namespace server::services
