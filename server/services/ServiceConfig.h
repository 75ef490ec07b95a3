#pragma once
// The service's settings, from command-line flags over environment variables over defaults.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace server::services {

struct ServiceConfig {
  std::string listen = "127.0.0.1";   // listen address; loopback unless told otherwise
  int port = 8080;                     // 0 lets the system choose (see portFile)
  std::string dataDir = ".";           // holds the default SQLite file
  std::string databaseUrl;             // "sqlite:PATH" or "postgresql://..."; default sqlite in dataDir
  std::string postgresSchema = "public";  // PostgreSQL schema for the tables
  std::string cataloguePath;           // missions and challenges file
  std::string pagesPath;               // the game's page, icon and privacy policy; default beside the catalogue
  std::string basePath = "/";          // prefix of the .php paths
  int threads = 4;                     // worker threads (and database connections)
  std::string portFile;                // when set, the bound port is written here once listening
  bool accessLog = true;               // one line per request on stderr
  std::int64_t dayOffset = 0;          // days added to today (for trying out later days)
  std::int64_t maxScore = 1000000000;  // an upload with a higher score is refused
  std::int64_t maxCounter = 10000;     // an upload adding more wins, losses or failures is refused
  int playerUploads = 30;              // uploads a minute per player id (and the burst); 0 = no limit
  int addressUploads = 600;            // uploads a minute per client address (and the burst); 0 = no limit
  int socialLogins = 30;               // social logins a minute per client address; 0 = no limit
  int socialCalls = 300;               // social calls a minute per account; 0 = no limit

  using Getenv = std::function<const char*(const char*)>;

  // Reads `args` (without the program name) and the environment. nullopt with `error` on a bad
  // setting; with `helpRequested` set (and nullopt) when --help was given.
  static std::optional<ServiceConfig> Parse(const std::vector<std::string>& args, const Getenv& getenv,
                                            const std::string& defaultCatalogue, std::string& error,
                                            bool& helpRequested);

  static std::string Usage();
};

}  // namespace server::services
