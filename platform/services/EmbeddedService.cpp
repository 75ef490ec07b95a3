#include "platform/services/EmbeddedService.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/base/Log.h"

namespace platform::services {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPollInterval = std::chrono::milliseconds(10);

// The port the service wrote once it was listening, or 0 while the file is not there yet.
int ReadPortFile(const std::string& path) {
  std::ifstream file(path);
  int value = 0;
  // Text that is not a number, or a number outside 1 to 65535, counts as not there yet, so Start
  // reads the file again on its next pass.
  if (!(file >> value) || value <= 0 || value > 65535) return 0;
  return value;
}

// True when GET /healthz on 127.0.0.1:port answers 200 within `timeout`.
bool HealthAnswers(int port, std::chrono::milliseconds timeout) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // One deadline covers the connect and all reads. With a timeout of 500 ms and a connect that
  // took 120, the first read waits at most 380, so a slow trickle of bytes cannot stretch the
  // check.
  const auto deadline = Clock::now() + timeout;
  const auto waitFor = [&](short events) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd entry{fd, events, 0};
    return poll(&entry, 1, static_cast<int>(left)) == 1 && !(entry.revents & (POLLERR | POLLNVAL));
  };
  bool ok = false;
  // A non-blocking connect normally reports EINPROGRESS. The socket turns writable when the
  // attempt is over, and SO_ERROR then tells whether it succeeded.
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 || errno == EINPROGRESS) {
    int socketError = 0;
    socklen_t length = sizeof socketError;
    if (waitFor(POLLOUT) && getsockopt(fd, SOL_SOCKET, SO_ERROR, &socketError, &length) == 0 && socketError == 0) {
      static constexpr char kRequest[] = "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
      // MSG_NOSIGNAL turns a connection closed by the service into an error instead of a SIGPIPE,
      // which by default would end the game. The - 1 leaves out the string's closing zero.
      if (send(fd, kRequest, sizeof kRequest - 1, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof kRequest - 1)) {
        std::string reply;
        char buffer[512];
        // "HTTP/1.1 200" has 12 characters, so reading stops as soon as the status can be judged,
        // even when it arrives in pieces. A shorter reply fails the prefix test.
        while (reply.size() < 12 && waitFor(POLLIN)) {
          const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
          if (got <= 0) break;
          reply.append(buffer, static_cast<std::size_t>(got));
        }
        ok = reply.rfind("HTTP/1.1 200", 0) == 0;
      }
    }
  }
  close(fd);
  return ok;
}

}  // namespace

std::unique_ptr<EmbeddedService> EmbeddedService::Start(const Options& options, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(options.dataDir, ec);
  if (ec) {
    error = "cannot create " + options.dataDir + ": " + ec.message();
    return nullptr;
  }
  const std::string portFile = (std::filesystem::path(options.dataDir) / "services.port").string();
  // A file left by an earlier run would name a port that this service does not listen on, so it
  // has to go before the spawn.
  std::filesystem::remove(portFile, ec);

  std::vector<std::string> args = {options.executable, "--listen", "127.0.0.1", "--port", "0",
                                    "--port-file", portFile, "--data-dir", options.dataDir};
  args.insert(args.end(), options.extraArgs.begin(), options.extraArgs.end());
  std::unique_ptr<ChildProcess> child = ChildProcess::Spawn(args, options.logFile, error);
  if (!child) return nullptr;
  child->SetStopTimeout(options.stopTimeout);
  std::unique_ptr<EmbeddedService> service(new EmbeddedService(std::move(child), 0, options.stopTimeout));
  const auto deadline = Clock::now() + options.startTimeout;
  while (Clock::now() < deadline) {
    // Ended reaps the child, so the Stop in the destructor then finds no process and returns at
    // once.
    if (const std::optional<int> ended = service->child->Ended()) {
      const int code = *ended;
      error = "the service ended at start-up with status " + std::to_string(code) +
              (code == 127 ? " (cannot run " + options.executable + ")" : "") +
              (options.logFile.empty() ? "" : "; see " + options.logFile);
      return nullptr;
    }
    // Read only until a valid port turns up; later passes just repeat the health check on it.
    if (service->port == 0) service->port = ReadPortFile(portFile);
    if (service->port != 0 && HealthAnswers(service->port, std::chrono::milliseconds(500))) {
      service->baseUrl = "http://127.0.0.1:" + std::to_string(service->port) + "/";
      return service;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  error = "the service did not answer /healthz within " + std::to_string(options.startTimeout.count()) + " ms" +
          (options.logFile.empty() ? "" : "; see " + options.logFile);
  return nullptr;  // the destructor stops the child
}

EmbeddedService::EmbeddedService(std::unique_ptr<ChildProcess> child, int port, std::chrono::milliseconds stopTimeout)
    : child(std::move(child)), port(port), stopTimeout(stopTimeout) {}

EmbeddedService::~EmbeddedService() { Stop(); }

pid_t EmbeddedService::Pid() const { return child->Pid(); }

int EmbeddedService::Stop() { return child->Stop(stopTimeout, "the embedded service"); }

}  // namespace platform::services
