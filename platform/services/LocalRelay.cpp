/*
 * Runs a relay program on a given loopback port unless a connection there already succeeds.
 * StartUnlessAnswering probes the port, spawns the child, then alternates between asking whether
 * it ended and probing again until startTimeout is over. Once spawned, the child belongs to the
 * relay object, so dropping that object on a failing path stops the process.
 */
#include "platform/services/LocalRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <thread>

namespace platform::services {
namespace {
constexpr auto kPollInterval = std::chrono::milliseconds(20);
}  // namespace

// Sends nothing: a completed TCP connection is enough, so any program listening on the port counts
// as an answer. The socket is non-blocking so that poll can limit the wait to the timeout.
bool LocalRelay::Answers(std::uint16_t port, std::chrono::milliseconds timeout) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (!connected && errno == EINPROGRESS) {
    pollfd entry{fd, POLLOUT, 0};
    int socketError = 0;
    socklen_t length = sizeof socketError;
    connected = poll(&entry, 1, static_cast<int>(timeout.count())) == 1 &&
                getsockopt(fd, SOL_SOCKET, SO_ERROR, &socketError, &length) == 0 && socketError == 0;
  }
  close(fd);
  return connected;
}

std::unique_ptr<LocalRelay> LocalRelay::StartUnlessAnswering(const Options& options, std::string& error) {
  // Cleared first because null with an empty error means that the port is already served; text
  // left from an earlier call would read as a failure.
  error.clear();
  if (Answers(options.port, std::chrono::milliseconds(300))) return nullptr;
  if (options.executable.empty()) {
    error = "the relay's program is not next to the game";
    return nullptr;
  }
  std::unique_ptr<ChildProcess> child = ChildProcess::Spawn(
      {options.executable, "--address", "127.0.0.1", "--port", std::to_string(options.port), "--quiet"}, options.logFile, error);
  if (!child) return nullptr;
  child->SetStopTimeout(options.stopTimeout);
  std::unique_ptr<LocalRelay> relay(new LocalRelay(std::move(child), options.port, options.stopTimeout));
  const auto deadline = std::chrono::steady_clock::now() + options.startTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    // Asked before the probe below, because a relay started by another game would answer there
    // too, although this child is gone.
    if (const std::optional<int> ended = relay->child->Ended()) {
      // Another game may have started its relay on the port at the same moment: that one serves.
      if (Answers(options.port, std::chrono::milliseconds(300))) return nullptr;
      error = "the relay ended at start-up with status " + std::to_string(*ended) +
              (*ended == 127 ? " (cannot run " + options.executable + ")" : "") +
              (options.logFile.empty() ? "" : "; see " + options.logFile);
      return nullptr;
    }
    // A refused connection fails at once, so without the pause below this loop would spin.
    if (Answers(options.port, std::chrono::milliseconds(200))) return relay;
    std::this_thread::sleep_for(kPollInterval);
  }
  error = "the relay did not answer on port " + std::to_string(options.port) + " within " +
          std::to_string(options.startTimeout.count()) + " ms";
  return nullptr;  // the destructor stops the child
}

LocalRelay::~LocalRelay() { Stop(); }

int LocalRelay::Stop() { return child->Stop(stopTimeout, "the local relay"); }

}  // namespace platform::services
