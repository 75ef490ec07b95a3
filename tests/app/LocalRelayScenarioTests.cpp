// The desktop's own relay: with none set and none answering, the game starts plovantix-rooms on the
// loopback address, a game's room client meets it there, a second game finds it answering and starts
// none, and it is gone with the game that started it.

#include "app/GameSession.h"
#include "platform/rooms/RoomService.h"
#include "platform/services/LocalRelay.h"
#include "tests/platform/testing/LoopbackPort.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace app::test {
namespace {

using namespace std::chrono_literals;

TEST(LocalRelay, TheGameStartsOneWhereNoneAnswersAndItIsGoneAfter) {
  const std::uint16_t port = platform::test::FreeLoopbackPort();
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
  const std::uint16_t port = platform::test::FreeLoopbackPort();
  for (const std::string& endpoint : {"relay.example.org:" + std::to_string(port), "10.1.2.3:" + std::to_string(port),
                                     std::string("127.0.0.1"), std::string("127.0.0.1:0"), std::string("localhost:x")}) {
    EXPECT_FALSE(GameSession::StartLocalRelay(endpoint, PLOVANTIX_ROOMS_SERVER, "")) << endpoint;
  }
  EXPECT_FALSE(platform::services::LocalRelay::Answers(port, 100ms)) << "nothing was started";
}

}  // namespace
}  // namespace app::test
