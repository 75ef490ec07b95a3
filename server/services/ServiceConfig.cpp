/*
 * Builds the service's settings in layers: the struct's defaults, then environment variables, then
 * command-line flags, and last the paths derived from other settings. Both sources go through the
 * same table and the same Apply function, so a value is checked alike wherever it comes from. Each
 * later write replaces the earlier one, which is what gives flags precedence and lets the last of
 * two equal flags win. The first bad setting ends parsing with an error text and no config.
 */
#include "server/services/ServiceConfig.h"

#include <charconv>

namespace server::services {
namespace {

// Accepts only text that is a whole decimal number from end to end, within low..high inclusive.
// from_chars takes a leading minus but no plus or leading space, and rest == end refuses trailing
// characters: "80x" stops at the x and fails. Too large a number for long long gives an error
// code, not a wrapped value. `out` may already be changed when the range check fails, so use it
// only on true.
bool ParseInt(const std::string& text, long long low, long long high, long long& out) {
  const char* end = text.data() + text.size();
  auto [rest, code] = std::from_chars(text.data(), end, out);
  return code == std::errc() && rest == end && !text.empty() && out >= low && out <= high;
}

struct Setting {
  const char* flag;      // command-line flag
  const char* variable;  // environment variable, or nullptr
};
// Parse accepts a flag only if it has a row here, and Apply stores it only if it has a branch
// there, so a new setting needs both. A nullptr variable makes a setting available on the command
// line alone.
constexpr Setting kSettings[] = {
    {"--listen", "PLOVANTIX_SERVICES_LISTEN"},     {"--port", "PLOVANTIX_SERVICES_PORT"},
    {"--data-dir", "PLOVANTIX_SERVICES_DATA_DIR"}, {"--database", "PLOVANTIX_SERVICES_DATABASE_URL"},
    {"--pg-schema", "PLOVANTIX_SERVICES_PG_SCHEMA"}, {"--catalogue", "PLOVANTIX_SERVICES_CATALOGUE"},
    {"--pages", "PLOVANTIX_SERVICES_PAGES"},
    {"--base-path", "PLOVANTIX_SERVICES_BASE_PATH"}, {"--threads", "PLOVANTIX_SERVICES_THREADS"},
    {"--port-file", "PLOVANTIX_SERVICES_PORT_FILE"}, {"--access-log", "PLOVANTIX_SERVICES_ACCESS_LOG"},
    {"--day-offset", nullptr},
    {"--max-score", "PLOVANTIX_SERVICES_MAX_SCORE"}, {"--max-counter", "PLOVANTIX_SERVICES_MAX_COUNTER"},
    {"--player-uploads", "PLOVANTIX_SERVICES_PLAYER_UPLOADS"},
    {"--address-uploads", "PLOVANTIX_SERVICES_ADDRESS_UPLOADS"},
    {"--social-logins", "PLOVANTIX_SERVICES_SOCIAL_LOGINS"},
    {"--social-calls", "PLOVANTIX_SERVICES_SOCIAL_CALLS"},
};

// Stores one value under its flag name, also for values that came from the environment. On a bad
// value it sets `error` through the comma operator and returns false, leaving the config field as
// it was. Text settings are taken unchecked, even when empty.
bool Apply(ServiceConfig& config, const std::string& flag, const std::string& value, std::string& error) {
  long long number = 0;
  if (flag == "--listen") {
    config.listen = value;
  } else if (flag == "--port") {
    if (!ParseInt(value, 0, 65535, number)) return error = "port must be 0..65535", false;
    config.port = static_cast<int>(number);
  } else if (flag == "--data-dir") {
    config.dataDir = value;
  } else if (flag == "--database") {
    config.databaseUrl = value;
  } else if (flag == "--pg-schema") {
    config.postgresSchema = value;
  } else if (flag == "--catalogue") {
    config.cataloguePath = value;
  } else if (flag == "--pages") {
    config.pagesPath = value;
  } else if (flag == "--base-path") {
    config.basePath = value;
  } else if (flag == "--threads") {
    if (!ParseInt(value, 1, 256, number)) return error = "threads must be 1..256", false;
    config.threads = static_cast<int>(number);
  } else if (flag == "--port-file") {
    config.portFile = value;
  } else if (flag == "--access-log") {
    if (value != "on" && value != "off") return error = "access-log must be on or off", false;
    config.accessLog = value == "on";
  } else if (flag == "--day-offset") {
    if (!ParseInt(value, -100000, 100000, number)) return error = "day-offset must be a whole number of days", false;
    config.dayOffset = number;
  } else if (flag == "--max-score") {
    if (!ParseInt(value, 1, 999999999999999, number)) return error = "max-score must be 1..999999999999999", false;
    config.maxScore = number;
  } else if (flag == "--max-counter") {
    if (!ParseInt(value, 1, 999999999999999, number)) return error = "max-counter must be 1..999999999999999", false;
    config.maxCounter = number;
  } else if (flag == "--player-uploads" || flag == "--address-uploads") {
    // substr(2) drops the two dashes, so the message reads "player-uploads must be 0..100000000".
    if (!ParseInt(value, 0, 100000000, number)) return error = flag.substr(2) + " must be 0..100000000", false;
    (flag == "--player-uploads" ? config.playerUploads : config.addressUploads) = static_cast<int>(number);
  } else if (flag == "--social-logins" || flag == "--social-calls") {
    if (!ParseInt(value, 0, 100000000, number)) return error = flag.substr(2) + " must be 0..100000000", false;
    (flag == "--social-logins" ? config.socialLogins : config.socialCalls) = static_cast<int>(number);
  }
  // A flag without a branch also ends up here as success; Parse has to turn away unknown names
  // beforehand.
  return true;
}

}  // namespace

std::optional<ServiceConfig> ServiceConfig::Parse(const std::vector<std::string>& args, const Getenv& getenv,
                                                  const std::string& defaultCatalogue, std::string& error,
                                                  bool& helpRequested) {
  helpRequested = false;
  ServiceConfig config;
  for (const Setting& setting : kSettings) {
    if (!setting.variable) continue;
    // A variable set to the empty string counts as unset and keeps the default.
    if (const char* value = getenv(setting.variable); value && *value) {
      if (!Apply(config, setting.flag, value, error)) {
        // Apply's message names the flag's setting, so the variable is put in front to show where
        // the bad value came from.
        error = std::string(setting.variable) + ": " + error;
        return std::nullopt;
      }
    }
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    // A copy, because the "=value" part is cut off below.
    std::string flag = args[i];
    if (flag == "--help" || flag == "-h") {
      helpRequested = true;
      return std::nullopt;
    }
    std::string value;
    bool hasValue = false;
    if (const std::size_t equals = flag.find('='); equals != std::string::npos) {
      value = flag.substr(equals + 1);
      flag.resize(equals);
      hasValue = true;
    }
    bool known = false;
    for (const Setting& setting : kSettings) known = known || flag == setting.flag;
    if (!known) {
      error = "unknown option " + flag + " (see --help)";
      return std::nullopt;
    }
    if (!hasValue) {
      if (i + 1 >= args.size()) {
        error = flag + " needs a value";
        return std::nullopt;
      }
      // The next argument is taken as the value whatever it looks like, and the index moves past
      // it so that it is not read as a flag itself.
      value = args[++i];
    }
    if (!Apply(config, flag, value, error)) return std::nullopt;
  }
  // The derived defaults wait until all flags are read, since --data-dir may come after any other
  // option. With dataDir "." the result is "sqlite:./plovantix-services.sqlite3". An explicitly
  // empty value gets the default too.
  if (config.databaseUrl.empty()) config.databaseUrl = "sqlite:" + config.dataDir + "/plovantix-services.sqlite3";
  if (config.cataloguePath.empty()) config.cataloguePath = defaultCatalogue;
  if (config.pagesPath.empty()) {
    // The game's pages lie in "pages" beside the default catalogue.
    const std::size_t slash = defaultCatalogue.rfind('/');
    // The folder comes from defaultCatalogue, so --catalogue does not move the pages.
    // "/srv/game/list.json" gives "/srv/game/pages", a bare "list.json" gives "./pages", and
    // "/list.json" gives "/pages".
    config.pagesPath = (slash == std::string::npos ? std::string(".") : defaultCatalogue.substr(0, slash)) + "/pages";
  }
  return config;
}

// The defaults in parentheses are plain text, not read from ServiceConfig, so a changed default
// must be changed here as well.
std::string ServiceConfig::Usage() {
  return "plovantix-services: the game's leaderboard, missions and challenges web service\n"
         "  --listen ADDR        listen address (127.0.0.1)          PLOVANTIX_SERVICES_LISTEN\n"
         "  --port N             port, 0 = any free one (8080)       PLOVANTIX_SERVICES_PORT\n"
         "  --port-file PATH     write the bound port here           PLOVANTIX_SERVICES_PORT_FILE\n"
         "  --data-dir DIR       folder of the default SQLite file   PLOVANTIX_SERVICES_DATA_DIR\n"
         "  --database URL       sqlite:PATH or postgresql://...     PLOVANTIX_SERVICES_DATABASE_URL\n"
         "  --pg-schema NAME     PostgreSQL schema (public)          PLOVANTIX_SERVICES_PG_SCHEMA\n"
         "  --catalogue PATH     missions and challenges file        PLOVANTIX_SERVICES_CATALOGUE\n"
         "  --pages DIR          the game's page, icon and privacy   PLOVANTIX_SERVICES_PAGES\n"
         "  --base-path PATH     prefix of the .php paths (/)        PLOVANTIX_SERVICES_BASE_PATH\n"
         "  --threads N          worker threads (4)                  PLOVANTIX_SERVICES_THREADS\n"
         "  --access-log on|off  one line per request on stderr (on) PLOVANTIX_SERVICES_ACCESS_LOG\n"
         "  --day-offset N       hand out the records of N days later (0)\n"
         "  --max-score N        refuse uploads of a higher score (1000000000)  PLOVANTIX_SERVICES_MAX_SCORE\n"
         "  --max-counter N      refuse uploads adding more wins, losses or failures (10000)\n"
         "                                                           PLOVANTIX_SERVICES_MAX_COUNTER\n"
         "  --player-uploads N   uploads a minute per player, 0 = no limit (30)  PLOVANTIX_SERVICES_PLAYER_UPLOADS\n"
         "  --address-uploads N  uploads a minute per address, 0 = no limit (600)\n"
         "                                                           PLOVANTIX_SERVICES_ADDRESS_UPLOADS\n"
         "  --social-logins N    social logins a minute per address, 0 = no limit (30)\n"
         "                                                           PLOVANTIX_SERVICES_SOCIAL_LOGINS\n"
         "  --social-calls N     social calls a minute per account, 0 = no limit (300)\n"
         "                                                           PLOVANTIX_SERVICES_SOCIAL_CALLS\n"
         "Prefer the environment variable for a database URL with a password: flags show in ps.\n";
}

}  // namespace server::services
