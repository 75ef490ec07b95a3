// plovantix-services: the game's leaderboard, missions and challenges web service.

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/LogName.h"
#include "server/services/DailyCatalogue.h"
#include "server/services/StaticPages.h"
#include "server/services/HttpServer.h"
#include "server/services/RequestHandler.h"
#include "server/services/ScoreStore.h"
#include "server/services/ServiceConfig.h"
#include "server/services/SocialHandler.h"
#include "server/services/SocialStore.h"
#include "server/services/UploadWriter.h"

namespace server::services {
namespace {

// Written next to its final place and renamed, so a reader never sees a half-written port.
bool WritePortFile(const std::string& path, int port, std::string& error) {
  // The suffix keeps the temporary file in the target's folder, so the rename stays within one
  // filesystem.
  const std::string temporary = path + ".tmp";
  {
    // The inner scope closes the stream, and so flushes it, before the rename.
    std::ofstream file(temporary, std::ios::trunc);
    file << port << "\n";
    if (!file) {
      error = "cannot write " + temporary;
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    error = "cannot write " + path + ": " + ec.message();
    return false;
  }
  return true;
}

// Every connection is a descriptor: the soft limit (often 1024) goes up to the hard one, so that the
// limit is met only where the system sets it.
void RaiseDescriptorLimit() {
  rlimit files{};
  // Nothing to do when the soft limit already equals the hard one. With 1024 soft and 4096 hard,
  // the code below asks for 4096, which needs no privilege.
  if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur >= files.rlim_max) return;
  const rlim_t before = files.rlim_cur;
  files.rlim_cur = files.rlim_max;
  // A refusal is logged and startup goes on with the old limit.
  if (setrlimit(RLIMIT_NOFILE, &files) != 0) {
    platform::base::LogF(platform::base::LogLevel::Warning, "cannot raise the descriptor limit above %llu",
                   static_cast<unsigned long long>(before));
    return;
  }
  platform::base::LogF(platform::base::LogLevel::Info, "descriptor limit raised from %llu to %llu",
                 static_cast<unsigned long long>(before), static_cast<unsigned long long>(files.rlim_cur));
}

// Returns the code it was given, so that main can log and leave in one statement.
int Fail(const std::string& message, int code) {
  platform::base::Log(platform::base::LogLevel::Error, message);
  return code;
}

}  // namespace
}  // namespace server::services

// Builds the parts in order of dependence, then serves until Run returns. Exit codes: 0 for help
// or a normal stop, 2 for bad settings, 3 for the data folder, catalogue or port file, 4 for a
// database, 5 for a failed Listen. Objects declared later are destroyed first, so on each early
// return the users of a store go before the store itself.
int main(int argc, char** argv) {
  platform::base::SetLogName("plovantix");
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  bool help = false;
  // PLOVANTIX_CONTENT_DIR must expand to a string literal, since it is joined to the path at
  // compile time. The environment is read through the lambda passed in.
  const auto config = server::services::ServiceConfig::Parse(
      args, [](const char* name) { return std::getenv(name); }, PLOVANTIX_CONTENT_DIR "/services/catalogue.json",
      error, help);
  // Tested before config, so that a request for help prints the usage and exits with 0 whether or
  // not Parse returned settings.
  if (help) {
    std::fputs(server::services::ServiceConfig::Usage().c_str(), stdout);
    return 0;
  }
  if (!config) return server::services::Fail(error, 2);

  server::services::RaiseDescriptorLimit();
  std::error_code ec;
  // A folder that already exists is no error; ec is set when it cannot be created.
  std::filesystem::create_directories(config->dataDir, ec);
  if (ec) return server::services::Fail("cannot create the data folder " + config->dataDir + ": " + ec.message(), 3);

  const auto catalogue = server::services::DailyCatalogue::LoadFile(config->cataloguePath, error);
  if (!catalogue) return server::services::Fail(error, 3);

  server::services::StoreSettings storeSettings;
  storeSettings.url = config->databaseUrl;
  // As many connections as the threads later given to server.Run.
  storeSettings.connections = config->threads;
  storeSettings.postgresSchema = config->postgresSchema;
  const auto store = server::services::OpenScoreStore(storeSettings, error);
  // A database URL can carry a password, so messages pass it through RedactDatabaseUrl.
  if (!store) return server::services::Fail("database " + server::services::RedactDatabaseUrl(config->databaseUrl) + ": " + error, 4);

  // Opened with the same settings as the score store, so both use the same database URL.
  const auto socialStore = server::services::OpenSocialStore(storeSettings, error);
  if (!socialStore) return server::services::Fail("database " + server::services::RedactDatabaseUrl(config->databaseUrl) + ": " + error, 4);

  server::services::RequestHandler::Settings handlerSettings;
  handlerSettings.basePath = config->basePath;
  handlerSettings.maxScore = config->maxScore;
  handlerSettings.maxCounter = config->maxCounter;
  // The config supplies just the rates; other fields of these limits keep their defaults.
  handlerSettings.playerUploads.perMinute = config->playerUploads;
  handlerSettings.addressUploads.perMinute = config->addressUploads;
  const std::int64_t offset = config->dayOffset;
  // The day is worked out at each call of the lambda, not fixed at startup, so it can change while
  // the service runs. The offset is captured by value.
  server::services::RequestHandler handler(
      *store, *catalogue, [offset] { return server::services::RequestHandler::SystemDay(offset); }, handlerSettings);
  // The constructor already starts the writer thread, which uses the store by reference. Being
  // declared after store, the writer is stopped and joined before the store is destroyed.
  server::services::UploadWriter writer(*store);
  handler.SetWriter(&writer);
  std::size_t skippedPages = 0;
  // Read once, so files changed later need a restart. A missing folder leaves the count at 0 and
  // gives no warning.
  const auto pages = server::services::StaticPages::LoadFolder(config->pagesPath, &skippedPages);
  if (skippedPages > 0) platform::base::LogF(platform::base::LogLevel::Warning, "%zu files of %s are not served", skippedPages, config->pagesPath.c_str());
  // The handler is given a pointer, so pages has to stay alive while requests are served.
  handler.SetPages(&pages);
  server::services::SocialHandler::Settings socialSettings;
  // The same score ceiling as in the request handler's settings; keep the two in step.
  socialSettings.maxScore = config->maxScore;
  socialSettings.logins.perMinute = config->socialLogins;
  socialSettings.calls.perMinute = config->socialCalls;
  // The clock handed over gives whole seconds since the Unix epoch.
  server::services::SocialHandler social(
      *socialStore, [] { return static_cast<std::int64_t>(std::time(nullptr)); }, socialSettings);
  handler.SetSocial(&social);

  server::services::HttpServer server(handler, config->accessLog);
  if (!server.Listen(config->listen, config->port, error)) return server::services::Fail(error, 5);
  // Comes after Listen, so that a port is published once it is bound. An empty path skips the
  // file.
  if (!config->portFile.empty() && !server::services::WritePortFile(config->portFile, server.BoundPort(), error)) return server::services::Fail(error, 3);
  platform::base::LogF(platform::base::LogLevel::Info, "listening on http://%s:%d%s (database %s, %zu missions, %zu challenges)",
                 config->listen.c_str(), server.BoundPort(),
                 server::services::RequestHandler::NormaliseBasePath(config->basePath).c_str(),
                 server::services::RedactDatabaseUrl(config->databaseUrl).c_str(), catalogue->MissionCount(),
                 catalogue->ChallengeCount());
  server.Run(config->threads);
  // Leaving this to the writer's destructor would be too late: server is declared after writer and
  // so is destroyed first.
  writer.Stop();  // stores and answers what is still queued while the server's sessions exist
  platform::base::Log(platform::base::LogLevel::Info, "stopped");
  return 0;
}
