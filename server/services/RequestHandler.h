#pragma once
// The service's requests and replies, without any networking: the HTTP layer hands over the method,
// target and body of a request and sends back what this returns. Nothing here throws.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/services/ListCache.h"
#include "server/services/UploadLimiter.h"

namespace server::services {

class DailyCatalogue;
class FormFields;
struct StoreResult;
class ScoreStore;
class SocialHandler;
class StaticPages;
class UploadWriter;
struct PlayerUpload;

struct HttpReply {
  int status = 200;   // HTTP status code
  std::string body;   // plain UTF-8 text
  std::string contentType = "text/plain; charset=utf-8";
};

// The request headers the service reads.
struct RequestHeaders {
  std::string_view authorization;  // "Bearer TOKEN" of the social service's calls
  std::string_view contentType;    // multipart uploads name their boundary here
};

class RequestHandler {
 public:
  struct Settings {
    std::string basePath = "/";                       // prefix of the .php paths, starts and ends with "/"
    std::vector<std::string> boards = {"usePlovantix"};  // leaderboard tables the game may name
    std::string missionsTable = "MissionsQadu";       // `table` of the missions request
    std::string challengeTable = "ChallengeQadu";     // `table` of the challenge request
    // Uploads beyond any honest run are refused, so a forged one cannot take the top of the lists.
    std::int64_t maxScore = 1000000000;               // best score of one upload at most
    std::int64_t maxCounter = 10000;                  // win, lose and fail of one upload at most
    UploadLimiter::Limits playerUploads{30};          // per idUser (a flood from one device)
    UploadLimiter::Limits addressUploads{600};        // per client address (a flood of made-up ids)
  };

  static constexpr std::size_t kMaxBody = 8192;      // larger bodies get 413

  // `today` gives the current day as days since 1970-01-01 (UTC); tests move it.
  RequestHandler(ScoreStore& store, const DailyCatalogue& catalogue, std::function<std::int64_t()> today,
                 Settings settings);

  using ReplyFn = std::function<void(HttpReply reply)>;

  // Answers through `done`: at once for most requests, from the writer's thread once an upload is
  // committed (when a writer is set). The views need only live until this returns. `client` names the
  // sender's address for the upload limit ("" = not known, no limit by address).
  void HandleAsync(std::string_view method, std::string_view target, std::string_view body, ReplyFn done,
                   std::string_view client = {}, const RequestHeaders& headers = {}) const;

  // The same, waiting for the answer.
  HttpReply Handle(std::string_view method, std::string_view target, std::string_view body,
                   std::string_view client = {}, const RequestHeaders& headers = {}) const;

  // The largest body the service reads for `target` (picture uploads are larger than forms).
  std::size_t BodyLimit(std::string_view target) const;

  // Uploads go to `writer` (which outlives this handler) instead of straight to the store.
  void SetWriter(UploadWriter* writer) { this->writer = writer; }

  // Plain pages answered to GET under the base path (which outlive this handler).
  void SetPages(const StaticPages* pages) { this->pages = pages; }

  // The social service answers the paths under the base path + "social/" (it outlives this handler).
  void SetSocial(const SocialHandler* social) { this->social = social; }

  // A request target in origin form: "http://host/a.php?x" becomes "/a.php?x" (HTTP/1.1 servers
  // take the absolute form too, which proxies send); other targets are returned as they are.
  static std::string_view OriginForm(std::string_view target);

  // The path of `target` fit for the access log: no query, non-printable bytes as \xNN, at most 200 bytes.
  static std::string LogPath(std::string_view target);

  // A base path as given in the configuration, normalised to "/" or "/a/b/".
  static std::string NormaliseBasePath(std::string_view basePath);

  // Today from the system clock, shifted by `offsetDays`.
  static std::int64_t SystemDay(std::int64_t offsetDays);

 private:
  // nullopt when `done` was handed on and will be called later.
  std::optional<HttpReply> HandleSafely(std::string_view method, std::string_view target, std::string_view body,
                                        ReplyFn& done, std::string_view client, const RequestHeaders& headers) const;
  // The social path of `target` ("me/scores"), or nullopt when it is not the social service's.
  std::optional<std::string_view> SocialPath(std::string_view target) const;
  HttpReply Health() const;
  std::optional<HttpReply> Upload(const FormFields& form, ReplyFn& done, std::string_view client) const;
  std::optional<HttpReply> CheckUploadLimits(const PlayerUpload& upload, std::string_view client) const;
  HttpReply Stored(const StoreResult& result) const;
  HttpReply List(const FormFields& form, std::string_view endpoint) const;
  HttpReply Daily(const FormFields& form, bool missions) const;
  bool IsBoard(const std::string* table) const;

  ScoreStore& store;                          // the leaderboard rows
  const DailyCatalogue& catalogue;            // missions and challenges
  std::function<std::int64_t()> today;        // the current day
  Settings settings;                          // paths and table names
  UploadWriter* writer = nullptr;             // stores uploads in batches; null stores them here
  const StaticPages* pages = nullptr;         // the game's page, its icon, the privacy policy
  const SocialHandler* social = nullptr;      // accounts, friends and their scores; null: none
  mutable ListCache cache;                    // rendered list replies
  mutable UploadLimiter playerLimiter;        // uploads per idUser
  mutable UploadLimiter addressLimiter;       // uploads per client address
};

}  // namespace server::services
