#pragma once
// The service's requests and replies, without any networking: the HTTP layer hands over the method,
// target and body of a request and sends back what this returns. Nothing here throws.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

class DailyCatalogue;
class FormFields;
class ScoreStore;

struct HttpReply {
  int status = 200;   // HTTP status code
  std::string body;   // plain UTF-8 text
};

class RequestHandler {
 public:
  struct Settings {
    std::string basePath = "/";                       // prefix of the .php paths, starts and ends with "/"
    std::vector<std::string> boards = {"usePlovantix"};  // leaderboard tables the game may name
    std::string missionsTable = "MissionsQadu";       // `table` of the missions request
    std::string challengeTable = "ChallengeQadu";     // `table` of the challenge request
  };

  static constexpr std::size_t kMaxBody = 8192;      // larger bodies get 413

  // `today` gives the current day as days since 1970-01-01 (UTC); tests move it.
  RequestHandler(ScoreStore& store, const DailyCatalogue& catalogue, std::function<std::int64_t()> today,
                 Settings settings);

  HttpReply Handle(std::string_view method, std::string_view target, std::string_view body) const;

  // The path of `target` fit for the access log: no query, non-printable bytes as \xNN, at most 200 bytes.
  static std::string LogPath(std::string_view target);

  // A base path as given in the configuration, normalised to "/" or "/a/b/".
  static std::string NormaliseBasePath(std::string_view basePath);

  // Today from the system clock, shifted by `offsetDays`.
  static std::int64_t SystemDay(std::int64_t offsetDays);

 private:
  HttpReply HandleSafely(std::string_view method, std::string_view target, std::string_view body) const;
  HttpReply Health() const;
  HttpReply Upload(const FormFields& form) const;
  HttpReply List(const FormFields& form, std::string_view endpoint) const;
  HttpReply Daily(const FormFields& form, bool missions) const;
  bool IsBoard(const std::string* table) const;

  ScoreStore& store;                          // the leaderboard rows
  const DailyCatalogue& catalogue;            // missions and challenges
  std::function<std::int64_t()> today;        // the current day
  Settings settings;                          // paths and table names
};

}  // namespace services
