/*
 * Checks how command-line arguments and environment variables become a service configuration. Each
 * test hands Parse an argument list, a getter over an in-memory map, a fallback catalogue path,
 * and two outputs, the error text and the help flag. The process's real environment is not read
 * through that getter, so results do not depend on the machine. A filled result means the settings
 * were accepted; an empty one means either a bad setting or a request for help.
 */
#include "server/services/ServiceConfig.h"

#include <gtest/gtest.h>

#include <map>

namespace server::services::test {
namespace {

struct Environment {
  std::map<std::string, std::string> values;
  // The returned callable keeps a pointer to this object, so the Environment must outlive it. A
  // missing name gives nullptr, as getenv does, which keeps "not set" apart from "set to an empty
  // string".
  ServiceConfig::Getenv Getter() const {
    return [this](const char* name) -> const char* {
      const auto found = values.find(name);
      return found == values.end() ? nullptr : found->second.c_str();
    };
  }
};

TEST(ServiceConfigTest, DefaultsAreLoopbackAndSqliteInTheDataFolder) {
  std::string error;
  bool help = false;
  const Environment environment;
  const auto config = ServiceConfig::Parse({"--data-dir", "/var/x"}, environment.Getter(), "cat.json", error, help);
  ASSERT_TRUE(config) << error;
  EXPECT_EQ(config->listen, "127.0.0.1");
  EXPECT_EQ(config->databaseUrl, "sqlite:/var/x/plovantix-services.sqlite3");
  EXPECT_EQ(config->cataloguePath, "cat.json");
}

TEST(ServiceConfigTest, FlagsWinOverEnvironment) {
  Environment environment;
  // The port is given here and as a flag, so 9100 must win over 9000; threads and the database URL
  // come from the environment alone and must still get through.
  environment.values = {{"PLOVANTIX_SERVICES_PORT", "9000"}, {"PLOVANTIX_SERVICES_DATABASE_URL", "postgresql://h/db"},
                        {"PLOVANTIX_SERVICES_THREADS", "2"}};
  std::string error;
  bool help = false;
  const auto config =
      ServiceConfig::Parse({"--port=9100", "--access-log", "off"}, environment.Getter(), "c", error, help);
  ASSERT_TRUE(config) << error;
  EXPECT_EQ(config->port, 9100);
  EXPECT_EQ(config->threads, 2);
  EXPECT_EQ(config->databaseUrl, "postgresql://h/db");
  EXPECT_FALSE(config->accessLog);
}

TEST(ServiceConfigTest, UploadCapsAndLimitsHaveDefaultsAndCanBeSet) {
  std::string error;
  bool help = false;
  const Environment none;
  const auto defaults = ServiceConfig::Parse({}, none.Getter(), "c", error, help);
  ASSERT_TRUE(defaults) << error;
  EXPECT_EQ(defaults->maxScore, 1000000000);
  EXPECT_EQ(defaults->maxCounter, 10000);
  EXPECT_EQ(defaults->playerUploads, 30);
  EXPECT_EQ(defaults->addressUploads, 600);
  Environment environment;
  // Zero is accepted for an upload limit, while the list of bad settings below has zero refused
  // for the maximum score.
  environment.values = {{"PLOVANTIX_SERVICES_MAX_SCORE", "5000"}, {"PLOVANTIX_SERVICES_ADDRESS_UPLOADS", "0"}};
  const auto set = ServiceConfig::Parse({"--max-counter", "50", "--player-uploads=2"}, environment.Getter(), "c", error,
                                        help);
  ASSERT_TRUE(set) << error;
  EXPECT_EQ(set->maxScore, 5000);
  EXPECT_EQ(set->maxCounter, 50);
  EXPECT_EQ(set->playerUploads, 2);
  EXPECT_EQ(set->addressUploads, 0);
}

TEST(ServiceConfigTest, BadSettingsAreNamed) {
  const Environment environment;
  const std::vector<std::vector<std::string>> bad = {
      {"--port", "70000"}, {"--port", "x"}, {"--threads", "0"}, {"--bogus", "1"}, {"--port"}, {"--access-log", "yes"},
      {"--max-score", "0"}, {"--max-counter", "-1"}, {"--player-uploads", "many"}, {"--address-uploads", "-5"}};
  for (const auto& args : bad) {
    std::string error;
    bool help = false;
    EXPECT_FALSE(ServiceConfig::Parse(args, environment.Getter(), "c", error, help)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
  }
  Environment badEnvironment;
  badEnvironment.values = {{"PLOVANTIX_SERVICES_PORT", "-1"}};
  std::string error;
  bool help = false;
  EXPECT_FALSE(ServiceConfig::Parse({}, badEnvironment.Getter(), "c", error, help));
  // The message has to name the variable, since no flag was given that the user could look for.
  EXPECT_NE(error.find("PLOVANTIX_SERVICES_PORT"), std::string::npos) << error;
  // Help also yields no configuration, so a caller must look at the help flag to tell it from an
  // error.
  EXPECT_FALSE(ServiceConfig::Parse({"--help"}, environment.Getter(), "c", error, help));
  EXPECT_TRUE(help);
}

}  // namespace
}  // namespace server::services::test
