// The desktop's own relay: with none set and none answering, the game starts plovantix-rooms on the
// loopback address, a game's room client meets it there, a second game finds it answering and starts
// none, and it is gone with the game that started it.

#include "app/GameSession.h"
#include "platform/rooms/RoomService.h"
#include "platform/services/LocalRelay.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace app::test {
namespace {

using namespace std::chrono_literals;

std::uint16_t FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

TEST(LocalRelay, TheGameStartsOneWhereNoneAnswersAndItIsGoneAfter) {
  const std::uint16_t port = FreePort();
  const std::string endpoint = "127.0.0.1:" + std::to_string(port);
  ASSERT_FALSE(platform::services::LocalRelay::Answers(port, 100ms));
  {
    auto relay = GameSession::StartLocalRelay(endpoint, PLOVANTIX_ROOMS_SERVER, "");
    ASSERT_TRUE(relay) << "started where nothing answered";
    // A game's room client reaches its lobby there.
    platform::rooms::RoomServiceSettings settings;
    settings.endpoints = {endpoint};
    auto client = platform::rooms::CreateWebSocketRoomService(settings);
    ASSERT_TRUE(client->Connect("v1.0"));
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!client->InLobby() && std::chrono::steady_clock::now() < deadline) {
      client->Poll();
      std::this_thread::sleep_for(2ms);
    }
    EXPECT_TRUE(client->InLobby());
    // The second game on this machine finds it answering and starts none of its own.
    EXPECT_FALSE(GameSession::StartLocalRelay(endpoint, PLOVANTIX_ROOMS_SERVER, ""));
    client->Disconnect();
  }
  bool quiet = false;
  for (int i = 0; i < 100 && !quiet; ++i) {
    quiet = !platform::services::LocalRelay::Answers(port, 50ms);
    if (!quiet) std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(quiet) << "the relay ended with the game that started it";
}

TEST(LocalRelay, NoneIsStartedForARelayElsewhere) {
  const std::uint16_t port = FreePort();
  for (const std::string& endpoint : {"relay.example.org:" + std::to_string(port), "10.1.2.3:" + std::to_string(port),
                                     std::string("127.0.0.1"), std::string("127.0.0.1:0"), std::string("localhost:x")}) {
    EXPECT_FALSE(GameSession::StartLocalRelay(endpoint, PLOVANTIX_ROOMS_SERVER, "")) << endpoint;
  }
  EXPECT_FALSE(platform::services::LocalRelay::Answers(port, 100ms)) << "nothing was started";
}

}  // namespace
}  // namespace app::test
