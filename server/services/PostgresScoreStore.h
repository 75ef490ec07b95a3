#pragma once
// Leaderboard rows in PostgreSQL, for one or many service instances sharing one database.

#include <memory>
#include <string>

#include "server/services/ConnectionPool.h"
#include "server/services/ScoreStore.h"

namespace server::services {

class PostgresScoreStore : public ScoreStore {
 public:
  // Connects to `url` (a libpq connection URI), creates `schema` when missing and migrates the tables
  // in it; null with `error` on failure. `schema` must be lower-case letters, digits and "_".
  static std::unique_ptr<PostgresScoreStore> Open(const std::string& url, const std::string& schema,
                                                  int connections, std::string& error);
  ~PostgresScoreStore() override;

  StoreResult UpsertBatch(std::span<const PlayerUpload> uploads) override;
  StoreResult List(const std::string& board, Ranking ranking, const std::string* country, int limit,
                   std::vector<RankedLine>& out) override;
  StoreResult Ping() override;
  bool SeesEveryWrite() const override { return false; }  // other instances may write

  class Connection;  // one pqxx connection with its prepared statements

  static bool IsValidSchemaName(const std::string& schema);

 private:
  PostgresScoreStore(const std::string& url, const std::string& schema, int connections);

  ConnectionPool<Connection> pool;  // one connection per worker at most
};

}  // namespace server::services
