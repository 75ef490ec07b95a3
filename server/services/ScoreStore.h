#pragma once
// Where the leaderboard rows live. One row per (board, player); every implementation keeps the rules
// "best score never lowered, online counters added" inside one SQL statement, so several service
// instances may write to one database at the same time.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace server::services {

struct PlayerUpload {
  std::string board;       // the client's `table`
  std::string idUser;      // the device identifier, the row key within the board
  std::string name;        // cleaned display name
  std::string avatar;      // cleaned picture address or "Null"
  std::string country;     // cleaned country code
  std::int64_t score = 0;  // best score of this upload
  std::int64_t win = 0;    // online results since the last stored upload
  std::int64_t lose = 0;
  std::int64_t fail = 0;
};

struct RankedLine {
  std::string name;        // as stored
  std::string avatar;      // as stored
  std::int64_t figure = 0; // best score, or wins for the online list
  std::string idUser;      // the row's player, never sent: it only tells a player their own row
};

enum class Ranking { BestScore, OnlineWins };

struct StoreResult {
  bool ok = false;         // false: the database failed; `error` says why (never shown to players)
  std::string error;       // for the server log
};

class ScoreStore {
 public:
  virtual ~ScoreStore() = default;

  // Stores every upload of the batch in one transaction: all of them or, on failure, none. The same
  // player may appear more than once; the result is as if the uploads were stored one by one in order.
  virtual StoreResult UpsertBatch(std::span<const PlayerUpload> uploads) = 0;
  StoreResult Upsert(const PlayerUpload& upload) { return UpsertBatch({&upload, 1}); }
  // Best first; `country` filters when not null. Ties go to the row stored first.
  virtual StoreResult List(const std::string& board, Ranking ranking, const std::string* country, int limit,
                           std::vector<RankedLine>& out) = 0;
  virtual StoreResult Ping() = 0;  // the database answers a trivial query
  // True when every write to the rows goes through this instance, so that it may keep rendered lists
  // until it writes; false when other instances share the database.
  virtual bool SeesEveryWrite() const = 0;
};

struct StoreSettings {
  std::string url;              // "sqlite:PATH" or "postgresql://..." / "postgres://..."
  int connections = 4;          // connections kept open (one per worker thread is enough)
  std::string postgresSchema = "public";  // PostgreSQL schema holding the tables
};

// The uploads of a batch with one entry per (board, player), in the order of each player's first
// upload: the last name, picture and country, the best score and the sums of the counters.
std::vector<PlayerUpload> MergeUploads(std::span<const PlayerUpload> uploads);

// Opens the database named by the URL and creates or migrates its schema; null with `error` on failure.
std::unique_ptr<ScoreStore> OpenScoreStore(const StoreSettings& settings, std::string& error);

// The URL with any password replaced by "***", for logs and error messages.
std::string RedactDatabaseUrl(const std::string& url);

}  // namespace server::services
