#include "server/services/ScoreStore.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "server/services/PostgresScoreStore.h"
#include "server/services/SqliteScoreStore.h"

namespace server::services {

std::unique_ptr<ScoreStore> OpenScoreStore(const StoreSettings& settings, std::string& error) {
  const std::string& url = settings.url;
  if (url.rfind("sqlite:", 0) == 0) {
    const std::string path = url.substr(7);
    if (path.empty()) {
      error = "the sqlite: database URL names no file";
      return nullptr;
    }
    return SqliteScoreStore::Open(path, settings.connections, error);
  }
  if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
    return PostgresScoreStore::Open(url, settings.postgresSchema, settings.connections, error);
  }
  error = "unknown database URL (expected sqlite:PATH or postgresql://...): " + RedactDatabaseUrl(url);
  return nullptr;
}

std::vector<PlayerUpload> MergeUploads(std::span<const PlayerUpload> uploads) {
  std::vector<PlayerUpload> merged;
  merged.reserve(uploads.size());
  std::unordered_map<std::string, std::size_t> index;  // board, NUL, idUser -> place in merged
  index.reserve(uploads.size());
  std::string key;
  for (const PlayerUpload& upload : uploads) {
    key.assign(upload.board).push_back('\0');
    key += upload.idUser;
    const auto [found, fresh] = index.try_emplace(key, merged.size());
    if (fresh) {
      merged.push_back(upload);
      continue;
    }
    PlayerUpload& into = merged[found->second];
    into.name = upload.name;
    into.avatar = upload.avatar;
    into.country = upload.country;
    into.score = std::max(into.score, upload.score);
    into.win += upload.win;
    into.lose += upload.lose;
    into.fail += upload.fail;
  }
  return merged;
}

std::string RedactDatabaseUrl(const std::string& url) {
  // Only passwords are hidden (scheme://user:password@host and ?password=...); the rest helps find a typo.
  std::string out = url;
  const std::size_t scheme = out.find("://");
  if (scheme != std::string::npos) {
    const std::size_t hostEnd = out.find_first_of("/?", scheme + 3);
    const std::size_t at = out.rfind('@', hostEnd == std::string::npos ? out.size() : hostEnd);
    if (at != std::string::npos && at > scheme) {
      const std::size_t colon = out.find(':', scheme + 3);
      if (colon != std::string::npos && colon < at) out.replace(colon + 1, at - colon - 1, "***");
    }
  }
  const std::size_t password = out.find("password=");
  if (password != std::string::npos) {
    const std::size_t begin = password + 9;
    const std::size_t end = out.find('&', begin);
    out.replace(begin, (end == std::string::npos ? out.size() : end) - begin, "***");
  }
  return out;
}

}  // namespace server::services
