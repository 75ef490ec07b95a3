/*
 * Chooses the database backend by the prefix of the configured URL; an unknown prefix gives null
 * and an error that shows the URL only in redacted form.
 */
#include "server/services/SocialStore.h"

#include "server/services/PostgresSocialStore.h"
#include "server/services/SqliteSocialStore.h"

namespace server::services {

std::unique_ptr<SocialStore> OpenSocialStore(const StoreSettings& settings, std::string& error) {
  const std::string& url = settings.url;
  // "sqlite:" is seven characters; without a path after it the URL ends in the error below.
  if (url.rfind("sqlite:", 0) == 0 && url.size() > 7) return SqliteSocialStore::Open(url.substr(7), error);
  if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
    return PostgresSocialStore::Open(url, settings.postgresSchema, settings.connections, error);
  }
  error = "unknown database URL (expected sqlite:PATH or postgresql://...): " + RedactDatabaseUrl(url);
  return nullptr;
}

}  // namespace server::services
