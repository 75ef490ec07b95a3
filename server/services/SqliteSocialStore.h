#pragma once
// The social tables in the service's SQLite file. Social calls are few next to score uploads: one
// connection under a lock serves them all, each operation in its own transaction.

#include <memory>
#include <mutex>
#include <string>

#include "server/services/SocialStore.h"

struct sqlite3;

namespace server::services {

class SqliteSocialStore : public SocialStore {
 public:
  // Opens (creating when needed) the file at `path` and its social tables; null with `error` on failure.
  static std::unique_ptr<SqliteSocialStore> Open(const std::string& path, std::string& error);
  ~SqliteSocialStore() override;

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

 private:
  SqliteSocialStore() = default;

  std::mutex mutex;      // one operation at a time on db
  sqlite3* db = nullptr; // the service's file
};

}  // namespace server::services
