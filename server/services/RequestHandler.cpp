#include "server/services/RequestHandler.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <future>
#include <optional>

#include "platform/base/Log.h"
#include "server/services/DailyCatalogue.h"
#include "server/services/FormFields.h"
#include "server/services/PlayerText.h"
#include "server/services/ScoreStore.h"
#include "server/services/SocialHandler.h"
#include "server/services/StaticPages.h"
#include "server/services/UploadWriter.h"

namespace server::services {
namespace {

constexpr std::string_view kUploadPath = "PostScorePlovantix.php";
constexpr std::string_view kWorldPath = "GetScorePlovantix.php";
constexpr std::string_view kCountryPath = "GetScoreCountryPlovantix.php";
constexpr std::string_view kOnlinePath = "GetDataMultiplayerPlovantix.php";
constexpr std::string_view kMissionsPath = "GetMissions.php";
constexpr std::string_view kChallengePath = "GetChallenge.php";
constexpr std::string_view kSocialPrefix = "social/";

// Largest accepted field sizes in bytes, before cleaning.
constexpr std::size_t kMaxTable = 32;
constexpr std::size_t kMaxIdUser = 128;
constexpr std::size_t kMaxName = 256;
constexpr std::size_t kMaxAvatar = 1024;
constexpr std::size_t kMaxCountry = 64;
constexpr std::size_t kMaxNumber = 15;

constexpr int kDefaultLimit = 30;
constexpr int kMaxLimit = 100;

struct FieldRule {
  std::string_view name;
  std::size_t maxBytes;
};
constexpr FieldRule kFieldRules[] = {
    {"table", kMaxTable},   {"idUser", kMaxIdUser}, {"name", kMaxName},     {"avatar", kMaxAvatar},
    {"country", kMaxCountry}, {"score", kMaxNumber}, {"win", kMaxNumber},    {"lose", kMaxNumber},
    {"fail", kMaxNumber},   {"limit", kMaxNumber},
};

// The asking player's row (the form's `idUser`) gets a fourth field "Self", so that a client knows
// its own row without the identifiers of the others ever leaving the service.
std::string MarkOwnLine(std::string body, const std::vector<std::string>& owners, const std::string* idUser) {
  if (!idUser || idUser->empty()) return body;
  const auto own = std::find(owners.begin(), owners.end(), *idUser);
  if (own == owners.end()) return body;
  std::size_t start = 0;
  for (auto line = owners.begin(); line != own; ++line) {
    start = body.find('\n', start);
    if (start == std::string::npos) return body;  // fewer lines than players: nothing to mark
    ++start;
  }
  const std::size_t end = body.find('\n', start);
  body.insert(end == std::string::npos ? body.size() : end, ";Self");
  return body;
}

HttpReply Error(int status, std::string_view message) { return {status, "Error: " + std::string(message)}; }

// Decimal digits only (the game sends rounded whole numbers); nullopt otherwise.
std::optional<std::int64_t> ParseCount(const std::string& text) {
  if (text.empty() || text.size() > kMaxNumber) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Every field of the form: valid UTF-8 and within its size. Returns the refusal, or nullopt when fine.
std::optional<HttpReply> CheckFields(const FormFields& form, bool listReply) {
  for (const FieldRule& rule : kFieldRules) {
    const std::string* value = form.Find(rule.name);
    if (!value) continue;
    if (value->size() > rule.maxBytes) {
      return listReply ? HttpReply{400, "null"} : Error(400, std::string(rule.name) + " is too long");
    }
    if (!PlayerText::IsValidUtf8(*value)) {
      return listReply ? HttpReply{400, "null"} : Error(400, std::string(rule.name) + " is not valid UTF-8");
    }
  }
  return std::nullopt;
}

}  // namespace

RequestHandler::RequestHandler(ScoreStore& store, const DailyCatalogue& catalogue,
                               std::function<std::int64_t()> today, Settings settings)
    : store(store),
      catalogue(catalogue),
      today(std::move(today)),
      settings(std::move(settings)),
      playerLimiter(this->settings.playerUploads),
      addressLimiter(this->settings.addressUploads) {
  this->settings.basePath = NormaliseBasePath(this->settings.basePath);
}

void RequestHandler::HandleAsync(std::string_view method, std::string_view target, std::string_view body,
                                 ReplyFn done, std::string_view client, const RequestHeaders& headers) const {
  std::optional<HttpReply> reply;
  try {
    reply = HandleSafely(method, target, body, done, client, headers);
  } catch (const std::exception& e) {
    platform::base::LogF(platform::base::LogLevel::Error, "request failed: %s", e.what());
    reply = Error(500, "internal error");
  } catch (...) {
    platform::base::Log(platform::base::LogLevel::Error, "request failed");
    reply = Error(500, "internal error");
  }
  // `done` is empty when it went to the writer, which then answers even when something failed here.
  if (reply && done) done(std::move(*reply));
}

HttpReply RequestHandler::Handle(std::string_view method, std::string_view target, std::string_view body,
                                 std::string_view client, const RequestHeaders& headers) const {
  std::promise<HttpReply> answered;
  std::future<HttpReply> reply = answered.get_future();
  HandleAsync(method, target, body, [&answered](HttpReply result) { answered.set_value(std::move(result)); }, client,
              headers);
  return reply.get();
}

std::optional<std::string_view> RequestHandler::SocialPath(std::string_view target) const {
  if (!social) return std::nullopt;
  const std::string_view origin = OriginForm(target);
  const std::string_view path = origin.substr(0, origin.find('?'));
  if (path.size() < settings.basePath.size() + kSocialPrefix.size() ||
      path.substr(0, settings.basePath.size()) != settings.basePath ||
      path.substr(settings.basePath.size(), kSocialPrefix.size()) != kSocialPrefix) {
    return std::nullopt;
  }
  return path.substr(settings.basePath.size() + kSocialPrefix.size());
}

std::size_t RequestHandler::BodyLimit(std::string_view target) const {
  const auto socialPath = SocialPath(target);
  return socialPath ? SocialHandler::BodyLimit(*socialPath) : kMaxBody;
}

std::optional<HttpReply> RequestHandler::HandleSafely(std::string_view method, std::string_view target,
                                                      std::string_view body, ReplyFn& done,
                                                      std::string_view client, const RequestHeaders& headers) const {
  const std::string_view origin = OriginForm(target);
  const std::string_view path = origin.substr(0, origin.find('?'));
  if (path == "/healthz") {
    if (method != "GET" && method != "HEAD") return Error(405, "use GET");
    return Health();
  }
  if (path.substr(0, settings.basePath.size()) != settings.basePath) return Error(404, "not found");
  if (const auto socialPath = SocialPath(target)) {
    const std::size_t queryAt = origin.find('?');
    const std::string_view query = queryAt == std::string_view::npos ? std::string_view() : origin.substr(queryAt + 1);
    return social->Handle({method, *socialPath, query, body, headers.authorization, headers.contentType, client});
  }
  const std::string_view endpoint = path.substr(settings.basePath.size());
  const bool known = endpoint == kUploadPath || endpoint == kWorldPath || endpoint == kCountryPath ||
                     endpoint == kOnlinePath || endpoint == kMissionsPath || endpoint == kChallengePath;
  if (!known && pages && (method == "GET" || method == "HEAD")) {
    if (auto page = pages->Find(endpoint)) return page;
  }
  if (!known) return Error(404, "not found");
  if (method != "POST") return Error(405, "use POST");
  if (body.size() > kMaxBody) return Error(413, "body too large");

  const bool listReply = endpoint != kUploadPath;
  const auto form = FormFields::Parse(body);
  if (!form) return listReply ? HttpReply{400, "null"} : Error(400, "malformed form");
  if (auto refusal = CheckFields(*form, listReply)) return *refusal;

  if (endpoint == kUploadPath) return Upload(*form, done, client);
  if (endpoint == kMissionsPath) return Daily(*form, true);
  if (endpoint == kChallengePath) return Daily(*form, false);
  return List(*form, endpoint);
}

HttpReply RequestHandler::Health() const {
  const StoreResult result = store.Ping();
  if (!result.ok) {
    platform::base::LogF(platform::base::LogLevel::Warning, "health check: %s", result.error.c_str());
    return {503, "database unavailable"};
  }
  return {200, "ok"};
}

bool RequestHandler::IsBoard(const std::string* table) const {
  if (!table) return false;
  for (const std::string& board : settings.boards) {
    if (*table == board) return true;
  }
  return false;
}

std::optional<HttpReply> RequestHandler::Upload(const FormFields& form, ReplyFn& done, std::string_view client) const {
  const std::string* table = form.Find("table");
  if (!IsBoard(table)) return Error(400, "unknown table");
  const std::string* idUser = form.Find("idUser");
  if (!idUser || idUser->empty()) return Error(400, "missing idUser");
  // The identifier is the row key: rewriting it could merge two players, so odd ones are refused.
  if (PlayerText::HasControl(*idUser)) return Error(400, "idUser holds control characters");
  const std::string* name = form.Find("name");
  const std::string* avatar = form.Find("avatar");
  const std::string* country = form.Find("country");
  if (!name || !avatar || !country) return Error(400, "missing name, avatar or country");

  PlayerUpload upload;
  upload.board = *table;
  upload.idUser = *idUser;
  upload.name = PlayerText::CleanLabel(*name);
  upload.avatar = PlayerText::CleanAvatar(*avatar);
  upload.country = PlayerText::CleanLabel(*country);
  const std::string* score = form.Find("score");
  const auto scoreValue = score ? ParseCount(*score) : std::nullopt;
  if (!scoreValue) return Error(400, "score must be a whole number");
  if (*scoreValue > settings.maxScore) return Error(400, "score above " + std::to_string(settings.maxScore));
  upload.score = *scoreValue;
  // Counters the game leaves out count as no new results.
  for (auto [field, target] : {std::pair{"win", &upload.win}, std::pair{"lose", &upload.lose},
                               std::pair{"fail", &upload.fail}}) {
    const std::string* text = form.Find(field);
    if (!text || text->empty()) continue;
    const auto value = ParseCount(*text);
    if (!value || *value > settings.maxCounter) {
      return Error(400, std::string(field) + " must be a whole number up to " + std::to_string(settings.maxCounter));
    }
    *target = *value;
  }
  if (auto refusal = CheckUploadLimits(upload, client)) return refusal;
  if (!writer) return Stored(store.Upsert(upload));
  writer->Submit(std::move(upload), [this, done = std::move(done)](const StoreResult& result) { done(Stored(result)); });
  return std::nullopt;
}

// Only a well-formed upload spends from the buckets, the player's first: one device flooding spends
// nothing of its address, so the other players behind the same address go on.
std::optional<HttpReply> RequestHandler::CheckUploadLimits(const PlayerUpload& upload, std::string_view client) const {
  const auto now = UploadLimiter::Clock::now();
  if (!playerLimiter.Take(upload.board + '\n' + upload.idUser, now)) {
    return Error(429, "too many uploads from this player, try again later");
  }
  if (!addressLimiter.Take(client, now)) return Error(429, "too many uploads from this address, try again later");
  return std::nullopt;
}

// "Done" only for an upload in a committed transaction.
HttpReply RequestHandler::Stored(const StoreResult& result) const {
  if (!result.ok) {
    platform::base::LogF(platform::base::LogLevel::Error, "storing an upload failed: %s", result.error.c_str());
    return Error(503, "storage unavailable");
  }
  cache.Invalidate();
  return {200, "Done"};
}

HttpReply RequestHandler::List(const FormFields& form, std::string_view endpoint) const {
  const std::string* table = form.Find("table");
  if (!IsBoard(table)) return {400, "null"};
  int limit = kDefaultLimit;
  if (const std::string* text = form.Find("limit"); text && !text->empty()) {
    const auto value = ParseCount(*text);
    if (!value) return {400, "null"};
    limit = static_cast<int>(std::clamp<std::int64_t>(*value, 1, kMaxLimit));
  }
  std::optional<std::string> country;
  if (endpoint == kCountryPath) {
    const std::string* text = form.Find("country");
    if (!text) return {400, "null"};
    country = PlayerText::CleanLabel(*text);  // stored countries went through the same cleaning
  }
  const Ranking ranking = endpoint == kOnlinePath ? Ranking::OnlineWins : Ranking::BestScore;
  std::string key;
  key.reserve(table->size() + (country ? country->size() : 0) + 8);
  key.append(*table).push_back('\n');
  key.push_back(ranking == Ranking::OnlineWins ? 'o' : country ? 'c' : 'w');
  key += country ? *country : std::string();
  key.push_back('\n');
  key += std::to_string(limit);
  // Another instance's uploads would not move this cache on: with a shared database every read asks it.
  const bool cached = store.SeesEveryWrite();
  const std::uint64_t seen = cache.Generation();
  const std::string* idUser = form.Find("idUser");
  std::vector<std::string> owners;
  if (std::string reply; cached && cache.Find(key, reply, &owners)) {
    return HttpReply{200, MarkOwnLine(std::move(reply), owners, idUser)};
  }

  std::vector<RankedLine> lines;
  const StoreResult result = store.List(*table, ranking, country ? &*country : nullptr, limit, lines);
  if (!result.ok) {
    platform::base::LogF(platform::base::LogLevel::Error, "reading a list failed: %s", result.error.c_str());
    return {503, "null"};
  }
  std::string body;
  body.reserve(lines.size() * 64);
  for (const RankedLine& line : lines) {
    if (!body.empty()) body.push_back('\n');
    // Cleaned again on the way out, so a row written by other means cannot split the list either.
    body += PlayerText::CleanLabel(line.name);
    body.push_back(';');
    body += PlayerText::CleanAvatar(line.avatar);
    body.push_back(';');
    body += std::to_string(line.figure);
    owners.push_back(line.idUser);
  }
  if (lines.empty()) body = "null";
  if (cached) cache.Store(key, seen, body, owners);
  return {200, MarkOwnLine(std::move(body), owners, idUser)};
}

HttpReply RequestHandler::Daily(const FormFields& form, bool missions) const {
  const std::string* table = form.Find("table");
  if (!table || *table != (missions ? settings.missionsTable : settings.challengeTable)) return {400, "null"};
  const std::int64_t day = today();
  std::string record = missions ? catalogue.MissionOfDay(day) : catalogue.ChallengeOfDay(day);
  if (record.empty()) return {200, "null"};
  return {200, std::move(record)};
}

std::string_view RequestHandler::OriginForm(std::string_view target) {
  if (target.empty() || target.front() == '/') return target;
  const std::size_t schemeEnd = target.find("://");
  if (schemeEnd == std::string_view::npos) return target;
  const std::string_view scheme = target.substr(0, schemeEnd);
  const auto same = [](std::string_view text, std::string_view lower) {
    return std::equal(text.begin(), text.end(), lower.begin(), lower.end(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
  };
  if (!same(scheme, "http") && !same(scheme, "https")) return target;
  const std::string_view rest = target.substr(schemeEnd + 3);
  const std::size_t pathStart = rest.find_first_of("/?");
  if (pathStart == std::string_view::npos || rest[pathStart] == '?') return "/";
  return rest.substr(pathStart);
}

std::string RequestHandler::LogPath(std::string_view target) {
  static constexpr char kHex[] = "0123456789abcdef";
  const std::string_view origin = OriginForm(target);
  const std::string_view path = origin.substr(0, origin.find('?'));
  std::string out;
  for (char c : path.substr(0, 200)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x21 || byte > 0x7E || c == '\\') {
      out += "\\x";
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0x0F]);
    } else {
      out.push_back(c);
    }
  }
  if (path.size() > 200) out += "...";
  return out;
}

std::string RequestHandler::NormaliseBasePath(std::string_view basePath) {
  std::string out(basePath);
  if (out.empty() || out.front() != '/') out.insert(out.begin(), '/');
  if (out.back() != '/') out.push_back('/');
  return out;
}

std::int64_t RequestHandler::SystemDay(std::int64_t offsetDays) {
  using namespace std::chrono;
  return floor<days>(system_clock::now()).time_since_epoch().count() + offsetDays;
}

}  // namespace server::services
