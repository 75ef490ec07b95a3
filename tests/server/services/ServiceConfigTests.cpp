#include "server/services/ServiceConfig.h"

#include <gtest/gtest.h>

#include <map>

namespace server::services::test {
namespace {

struct Environment {
  std::map<std::string, std::string> values;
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

TEST(ServiceConfigTest, BadSettingsAreNamed) {
  const Environment environment;
  const std::vector<std::vector<std::string>> bad = {
      {"--port", "70000"}, {"--port", "x"}, {"--threads", "0"}, {"--bogus", "1"}, {"--port"}, {"--access-log", "yes"}};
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
  EXPECT_NE(error.find("PLOVANTIX_SERVICES_PORT"), std::string::npos) << error;
  EXPECT_FALSE(ServiceConfig::Parse({"--help"}, environment.Getter(), "c", error, help));
  EXPECT_TRUE(help);
}

}  // namespace
}  // namespace server::services::test
