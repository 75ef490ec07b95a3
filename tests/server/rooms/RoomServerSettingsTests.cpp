/*
 * Checks how room server settings come out of command-line arguments and an environment lookup,
 * and what is refused. The lookup is passed in as a callable, so the tests control it, and nullptr
 * stands for having none. A refusal shows as empty settings together with an error text.
 */
#include "server/rooms/RoomServerSettings.h"

#include <gtest/gtest.h>

#include <map>

namespace server::rooms::test {
namespace {

TEST(RoomServerSettings, FlagsWinOverTheEnvironmentWhichWinsOverDefaults) {
  const std::map<std::string, std::string> environment = {{"PLOVANTIX_ROOMS_PORT", "9000"},
                                                          {"PLOVANTIX_ROOMS_TIMEOUT_MS", "3000"}};
  // Returns nullptr for an unset variable; the other pointers point into the map, which has to
  // outlive the parse.
  const auto env = [&](const char* name) -> const char* {
    const auto it = environment.find(name);
    return it == environment.end() ? nullptr : it->second.c_str();
  };
  // The port is set twice and the flag's 0 beats 9000, while the timeout comes from the
  // environment alone. Both spellings, "--name value" and "--name=value", are used.
  const auto parsed = ParseRoomServerSettings({"--port", "0", "--heartbeat-ms=200", "--quiet"}, env);
  ASSERT_TRUE(parsed.settings) << parsed.error;
  EXPECT_EQ(parsed.settings->port, 0);
  EXPECT_EQ(parsed.settings->timeoutMs, 3000u);
  EXPECT_EQ(parsed.settings->heartbeatMs, 200u);
  EXPECT_EQ(parsed.settings->address, "127.0.0.1");
  EXPECT_TRUE(parsed.settings->quiet);
}

TEST(RoomServerSettings, RefusesBadValues) {
  const std::vector<std::vector<std::string>> cases = {
      {"--port", "70000"}, {"--port", "-1"}, {"--port"}, {"--max-message-bytes", "12x"},
      {"--unknown", "1"},  {"--heartbeat-ms", "500", "--timeout-ms", "400"}, {"--messages-per-second", "0"},
      {"--close-grace-ms", "5"}, {"--max-handshakes-per-address", "0"}, {"--threads", "x"},
  };
  for (const auto& args : cases) {
    const auto parsed = ParseRoomServerSettings(args, nullptr);
    EXPECT_FALSE(parsed.settings) << args[0];
    EXPECT_FALSE(parsed.error.empty());
  }
  // Each variable reads as "abc" here, so a malformed number is refused from the environment too.
  EXPECT_FALSE(ParseRoomServerSettings({}, [](const char*) { return "abc"; }).settings);
  EXPECT_TRUE(ParseRoomServerSettings({"--help"}, nullptr).helpAsked);
}

}  // namespace
}  // namespace server::rooms::test
