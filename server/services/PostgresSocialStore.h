#pragma once
// The social tables in PostgreSQL, beside the leaderboards' (same schema), for one or many instances.

#include <memory>
#include <string>

#include "server/services/ConnectionPool.h"
#include "server/services/SocialStore.h"

namespace server::services {

class PostgresSocialStore : public SocialStore {
 public:
  // Connects to `url`, creates the social tables in `schema` when missing; null with `error` on failure.
  static std::unique_ptr<PostgresSocialStore> Open(const std::string& url, const std::string& schema,
                                                   int connections, std::string& error);
  ~PostgresSocialStore() override;

  StoreResult Login(const std::string& deviceHash, const std::string& newId, const std::string& name,
                    const std::string& tokenHash, std::int64_t now, int keepSessions, SocialUser& user) override;
  StoreResult FindSession(const std::string& tokenHash, std::int64_t notBefore, std::string& userId) override;
  StoreResult FindUser(const std::string& id, SocialUser& user, bool& found) override;
  StoreResult SetName(const std::string& id, const std::string& name) override;
  StoreResult SetPicture(const std::string& id, const std::string& jpeg) override;
  StoreResult Picture(const std::string& id, std::string& jpeg) override;
  StoreResult AddInvite(const std::string& owner, const std::string& code, std::int64_t now, int maxOpen) override;
  StoreResult RedeemInvite(const std::string& code, const std::string& redeemer, std::int64_t now,
                           RedeemOutcome& outcome, SocialUser& owner) override;
  StoreResult TakeAccepted(const std::string& owner, std::vector<std::string>& ids) override;
  StoreResult Friends(const std::string& id, std::vector<SocialUser>& out) override;
  StoreResult AreFriends(const std::string& a, const std::string& b, bool& friends) override;
  StoreResult SetScore(const std::string& id, std::int64_t score) override;
  StoreResult ScoreOf(const std::string& id, std::vector<SocialScore>& out) override;
  StoreResult Board(const std::string& id, int limit, std::vector<SocialScore>& out) override;
  StoreResult Ping() override;

  class Connection;  // one pqxx connection in the schema

 private:
  PostgresSocialStore(const std::string& url, const std::string& schema, int connections);

  ConnectionPool<Connection> pool;  // one connection per worker at most
};

}  // namespace server::services
