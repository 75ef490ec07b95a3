#pragma once
// Where the social service keeps its accounts: one account per device (known by a hash of the device
// identifier), its display name and picture, the sessions it logged in with (hashes of the tokens,
// never the tokens), the invite codes it handed out, its friends and the score it posted last.
// Every operation that reads and then writes runs in one transaction, so several service instances
// may share one database.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "server/services/ScoreStore.h"

namespace server::services {

struct SocialUser {
  std::string id;    // the account's public id (random, never the device identifier)
  std::string name;  // cleaned display name
};

struct SocialScore {
  SocialUser user;
  std::int64_t score = 0;  // as the player's client posted it last
};

enum class RedeemOutcome {
  Befriended,      // the code's owner and the redeemer are friends now
  UnknownCode,     // no such code
  UsedCode,        // the code befriended someone already
  OwnCode,         // the redeemer owns the code
  AlreadyFriends,  // the two were friends already; the code stays open
};

class SocialStore {
 public:
  virtual ~SocialStore() = default;

  // Finds the account of `deviceHash` or makes it (with `newId` and `name`), and records the session
  // `tokenHash` made at `now` (seconds); only the newest `keepSessions` sessions of an account stay.
  virtual StoreResult Login(const std::string& deviceHash, const std::string& newId, const std::string& name,
                            const std::string& tokenHash, std::int64_t now, int keepSessions, SocialUser& user) = 0;
  // The account of a session made at `notBefore` or later; `userId` is "" when there is none.
  virtual StoreResult FindSession(const std::string& tokenHash, std::int64_t notBefore, std::string& userId) = 0;
  virtual StoreResult FindUser(const std::string& id, SocialUser& user, bool& found) = 0;
  virtual StoreResult SetName(const std::string& id, const std::string& name) = 0;
  virtual StoreResult SetPicture(const std::string& id, const std::string& jpeg) = 0;
  // `jpeg` is "" when the account has no picture of its own (or does not exist).
  virtual StoreResult Picture(const std::string& id, std::string& jpeg) = 0;

  // A new open code of `owner`; its oldest open codes go so that at most `maxOpen` stay open.
  virtual StoreResult AddInvite(const std::string& owner, const std::string& code, std::int64_t now, int maxOpen) = 0;
  virtual StoreResult RedeemInvite(const std::string& code, const std::string& redeemer, std::int64_t now,
                                   RedeemOutcome& outcome, SocialUser& owner) = 0;
  // The distinct friends who redeemed codes of `owner` since the last call, in the order they did;
  // they are counted now and never returned again.
  virtual StoreResult TakeAccepted(const std::string& owner, std::vector<std::string>& ids) = 0;
  virtual StoreResult Friends(const std::string& id, std::vector<SocialUser>& out) = 0;
  virtual StoreResult AreFriends(const std::string& a, const std::string& b, bool& friends) = 0;

  virtual StoreResult SetScore(const std::string& id, std::int64_t score) = 0;
  // The account's own score: no entry when it never posted one.
  virtual StoreResult ScoreOf(const std::string& id, std::vector<SocialScore>& out) = 0;
  // The account and its friends that posted scores, best first (ties by id), at most `limit`.
  virtual StoreResult Board(const std::string& id, int limit, std::vector<SocialScore>& out) = 0;

  virtual StoreResult Ping() = 0;
};

// Opens the social tables in the database the leaderboards use, creating them when needed.
std::unique_ptr<SocialStore> OpenSocialStore(const StoreSettings& settings, std::string& error);

}  // namespace server::services
