// plovantix-rooms: the real-time room relay for two-player races.
#include "platform/base/Log.h"
#include "platform/base/LogName.h"
#include "server/rooms/RoomServerSettings.h"
#include "server/rooms/WsRoomServer.h"

#include <cstdio>
#include <cstdlib>

// Exits with 0 after help or a finished run, 2 when the arguments were refused and 1 when the
// relay cannot listen, so a script can tell these apart.
int main(int argc, char** argv) {
  platform::base::SetLogName("plovantix");
  const std::vector<std::string> args(argv + 1, argv + argc);
  const server::rooms::RoomServerSettingsResult parsed =
      server::rooms::ParseRoomServerSettings(args, [](const char* name) { return std::getenv(name); });
  // Looked at first, so a request for help succeeds whatever settings holds.
  if (parsed.helpAsked) {
    std::fputs(server::rooms::RoomServerUsage().c_str(), stdout);
    return 0;
  }
  if (!parsed.settings) {
    std::fprintf(stderr, "plovantix-rooms: %s\n%s", parsed.error.c_str(), server::rooms::RoomServerUsage().c_str());
    return 2;
  }
  platform::base::SetLogQuiet(parsed.settings->quiet);
  server::rooms::WsRoomServer relay(*parsed.settings);
  std::string error;
  if (!relay.Listen(error)) {
    std::fprintf(stderr, "plovantix-rooms: %s\n", error.c_str());
    return 1;
  }
  // Tests and scripts read the port from this line when they asked for port 0.
  std::printf("plovantix-rooms listening on %s:%u\n", parsed.settings->address.c_str(), relay.Port());
  // Run blocks until the relay stops, and stdout is usually fully buffered when it is a pipe;
  // without the flush a waiting script would not see the port.
  std::fflush(stdout);
  relay.Run();
  return 0;
}
