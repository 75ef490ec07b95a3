#pragma once
// Leaderboard rows in one SQLite file (WAL mode), for a single service instance.

#include <memory>
#include <mutex>
#include <string>

#include "server/services/ConnectionPool.h"
#include "server/services/ScoreStore.h"

struct sqlite3;

namespace server::services {

class SqliteScoreStore : public ScoreStore {
 public:
  // Opens (creating when needed) the file at `path` and migrates its schema; null with `error` on failure.
  static std::unique_ptr<SqliteScoreStore> Open(const std::string& path, int connections, std::string& error);

  ~SqliteScoreStore() override;

  StoreResult UpsertBatch(std::span<const PlayerUpload> uploads) override;
  StoreResult List(const std::string& board, Ranking ranking, const std::string* country, int limit,
                   std::vector<RankedLine>& out) override;
  StoreResult Ping() override;
  bool SeesEveryWrite() const override { return true; }  // one instance per file

  class Connection;  // one sqlite3 handle with its prepared statements

 private:
  explicit SqliteScoreStore(const std::string& path, int connections);
  static bool Store(Connection& connection, const PlayerUpload& upload);

  std::string path;                    // the database file
  ConnectionPool<Connection> pool;     // one connection per worker at most
  // All writes go through one connection, one batch at a time: SQLite allows one writer anyway, its
  // busy wait sleeps for milliseconds, and a connection that sees no other writer keeps its page cache.
  std::mutex writeMutex;                       // guards writer
  std::unique_ptr<Connection> writer;          // the connection of every upload
};

}  // namespace server::services
