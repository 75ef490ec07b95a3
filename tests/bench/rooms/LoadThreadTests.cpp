// The load generator against the real relay: what it sends is what the relay takes (no error, nothing
// closed), every message arrives, and the times it carries come back sane.
#include "BlockingWsClient.h"
#include "LoadThread.h"
#include "RoomServerProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace bench::rooms::test {
namespace {

TEST(LoadThread, EveryPositionAndPictureCrossesTheRelayWithItsSendTime) {
  platform::rooms::test::RoomServerProcess relay(PLOVANTIX_ROOMS_SERVER, {"--messages-per-second", "100000",
                                                                          "--messages-burst", "100000"});
  ASSERT_TRUE(relay.Started());
  std::atomic<bool> measuring{true};
  LoadThread::Settings settings;
  settings.positionIntervalNs = 10'000'000;
  settings.pictureBytes = 5000;
  settings.expectedPositions = 1000;
  settings.measuring = &measuring;
  LoadThread thread(settings);
  for (int player = 0; player < 4; ++player) {
    BlockingWsClient client;
    std::uint32_t view = 0;
    ASSERT_TRUE(client.Connect(relay.Port(), static_cast<std::uint64_t>(player) + 1));
    ASSERT_TRUE(client.EnterRoom("room " + std::to_string(player / 2), player % 2 == 0, view)) << player;
    const std::vector<std::uint8_t> mask(client.Mask(), client.Mask() + 4);
    std::vector<std::uint8_t> unread;
    const int fd = client.Release(unread);
    thread.Add(fd, unread, mask.data(), view, player * 2'500'000LL);
  }
  const auto started = std::chrono::steady_clock::now();
  thread.Start(SteadyNowNs());
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));  // a picture from every player
  thread.StopSending();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  thread.Stop();
  thread.Join();
  const double elapsedUs =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count();

  const LoadSamples& s = thread.Samples();
  EXPECT_EQ(s.relayErrors, 0);
  EXPECT_EQ(s.protocolErrors, 0);
  EXPECT_EQ(s.closedByRelay, 0);
  EXPECT_GE(s.sentPositions, 4 * 100);
  EXPECT_EQ(s.receivedPositions, s.sentPositions);
  EXPECT_GE(s.sentPictures, 4);
  EXPECT_EQ(s.receivedPictures, s.sentPictures);
  ASSERT_EQ(s.positionUs.size(), static_cast<std::size_t>(s.receivedPositions));
  ASSERT_EQ(s.pictureUs.size(), static_cast<std::size_t>(s.receivedPictures));
  EXPECT_EQ(s.timerLateUs.size(), static_cast<std::size_t>(s.sentPositions + s.sentPictures));
  // A send time taken from the wrong bytes reads as nonsense: negative, or longer than the whole run.
  for (std::size_t i = 0; i < s.positionUs.size(); ++i) {
    EXPECT_GT(s.positionUs[i], 0);
    EXPECT_LT(s.positionUs[i], elapsedUs);
    EXPECT_LE(s.positionArrivalUs[i], s.positionUs[i]);
  }
  for (const double us : s.pictureUs) {
    EXPECT_GT(us, 0);
    EXPECT_LT(us, elapsedUs);
  }
  EXPECT_GE(*std::min_element(s.timerLateUs.begin(), s.timerLateUs.end()), 0);
}

}  // namespace
}  // namespace bench::rooms::test
