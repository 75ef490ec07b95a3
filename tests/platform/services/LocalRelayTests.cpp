/*
 * Checks that a relay is started only when none answers on the port, and that it ends with its
 * owner. The fixture picks a free port, and the tests watch the relay from outside by asking
 * whether that port answers. One owner is destroyed normally; another is a forked child that is
 * killed, so no destructor can help.
 */
#include "platform/services/LocalRelay.h"
#include "tests/platform/testing/LoopbackPort.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace platform::services::test {
namespace {

using namespace std::chrono_literals;

// Waits until the port stops answering; false when it still answers after `timeout`.
bool GoesQuiet(std::uint16_t port, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // Each probe may take up to 100 ms, so the wait can run a little past `timeout`.
  while (LocalRelay::Answers(port, 100ms)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

class LocalRelayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    options.executable = PLOVANTIX_ROOMS_SERVER;
    options.port = platform::test::FreeLoopbackPort();
    // The tests mean nothing if some other program already answers on this port.
    ASSERT_FALSE(LocalRelay::Answers(options.port, 100ms));
  }
  LocalRelay::Options options;
  std::string error;
};

TEST_F(LocalRelayTest, StartsWhenNoneAnswersNeverASecondOneAndIsGoneAfter) {
  {
    auto relay = LocalRelay::StartUnlessAnswering(options, error);
    ASSERT_TRUE(relay) << error;
    EXPECT_TRUE(LocalRelay::Answers(options.port, 500ms));
    // A second game on this machine finds it answering and starts none of its own.
    EXPECT_FALSE(LocalRelay::StartUnlessAnswering(options, error));
    // A null result with an empty error means that a relay was already there; a failed start fills
    // the error.
    EXPECT_EQ(error, "");
    EXPECT_TRUE(LocalRelay::Answers(options.port, 500ms)) << "the first one still serves";
  }
  EXPECT_TRUE(GoesQuiet(options.port, 2000ms)) << "stopped with its owner";
}

// The game killed outright (no destructor runs) takes its relay with it.
TEST_F(LocalRelayTest, EndsWhenTheGameThatStartedItIsKilled) {
  // The child reports through this pipe once its start attempt is over, so the parent does not
  // probe too early.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t game = fork();
  ASSERT_GE(game, 0);
  if (game == 0) {
    std::string childError;
    auto relay = LocalRelay::StartUnlessAnswering(options, childError);
    const char started = relay ? '1' : '0';
    (void)!write(ready[1], &started, 1);
    // The child must stay here: leaving the scope would run the relay's destructor, and returning
    // would carry on with the test run in a second process.
    for (;;) pause();
  }
  // With the parent's copy of the write end closed, the read below ends with 0 bytes if the child
  // dies before reporting, instead of blocking.
  close(ready[1]);
  char started = 0;
  ASSERT_EQ(read(ready[0], &started, 1), 1);
  close(ready[0]);
  EXPECT_EQ(started, '1');
  EXPECT_TRUE(LocalRelay::Answers(options.port, 500ms));
  kill(game, SIGKILL);
  // Reaps the killed child, so the owner is certainly gone before the port is watched.
  waitpid(game, nullptr, 0);
  EXPECT_TRUE(GoesQuiet(options.port, 3000ms)) << "the relay outlived the game that started it";
}

TEST_F(LocalRelayTest, ReportsAProgramThatCannotRun) {
  options.executable = "/nonexistent/plovantix-rooms";
  EXPECT_FALSE(LocalRelay::StartUnlessAnswering(options, error));
  EXPECT_NE(error.find("cannot run"), std::string::npos) << error;
  // An empty path must also fail with a message, so that it is not mistaken for a relay that
  // already answers.
  options.executable.clear();
  EXPECT_FALSE(LocalRelay::StartUnlessAnswering(options, error));
  EXPECT_NE(error, "");
}

}  // namespace
}  // namespace platform::services::test
