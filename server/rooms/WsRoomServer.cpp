/*
 * Binds the relay's listening socket and runs the threads that serve it. Listen has to succeed
 * before Run, which hands the socket to the first shard along with limits that Listen may have
 * lowered. Run blocks its caller until a stop signal arrives or Stop sets the atomic flag, then
 * stops and joins the shards before it returns. The settings in Impl are a copy, so lowering them
 * leaves the caller's own untouched.
 */
#include "server/rooms/WsRoomServer.h"

#include "platform/base/Log.h"
#include "server/rooms/RelayShard.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <netinet/in.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace server::rooms {

namespace {
constexpr std::uint32_t kSpareDescriptors = 32;  // logs, the epoll and wake-up descriptors, a refused accept

// Raises the soft descriptor limit to the hard one and fits the connection limits into it.
void FitDescriptorLimit(RoomServerSettings& settings) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  if (limit.rlim_cur < limit.rlim_max) {
    // Works on a copy, so that a failed setrlimit leaves limit at the value still in force.
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  // A limit of 1024 leaves 992 descriptors. The defaults ask for 5000 + 1000, so handshakes drop
  // to 992 / 4 = 248 and connections to 992 - 248 = 744. Limits of 64 or less count as 32
  // available.
  const std::uint64_t available = limit.rlim_cur > kSpareDescriptors * 2 ? limit.rlim_cur - kSpareDescriptors : 32;
  // The sum is taken in 64 bits, since two large 32-bit settings could wrap around and seem to
  // fit.
  if (std::uint64_t{settings.maxConnections} + settings.maxHandshakes <= available) return;
  const std::uint32_t handshakes =
      static_cast<std::uint32_t>(std::min<std::uint64_t>(settings.maxHandshakes, std::max<std::uint64_t>(1, available / 4)));
  const std::uint32_t connections = static_cast<std::uint32_t>(
      std::min<std::uint64_t>(settings.maxConnections, std::max<std::uint64_t>(1, available - handshakes)));
  platform::base::LogF(platform::base::LogLevel::Warning,
                 "rooms: the descriptor limit is %llu; serving at most %u connections and %u handshakes "
                 "(asked for %u and %u)",
                 static_cast<unsigned long long>(limit.rlim_cur), connections, handshakes, settings.maxConnections,
                 settings.maxHandshakes);
  settings.maxConnections = connections;
  settings.maxHandshakes = handshakes;
}

// An explicit setting is capped at 64. Otherwise the affinity mask decides, so a process pinned to
// 4 processors gets 4 threads; if the mask cannot be read, it gets one.
std::uint32_t ThreadCount(const RoomServerSettings& settings) {
  if (settings.threads > 0) return std::min<std::uint32_t>(settings.threads, 64);
  cpu_set_t set;
  CPU_ZERO(&set);
  const int usable = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
  return static_cast<std::uint32_t>(std::clamp(usable, 1, 16));
}
}  // namespace

struct WsRoomServer::Impl {
  explicit Impl(const RoomServerSettings& settings) : settings(settings) {}
  ~Impl() {
    if (listenFd >= 0) ::close(listenFd);
  }

  RoomServerSettings settings;
  // Stays -1 until Listen succeeds; Port answers 0 in that state.
  int listenFd = -1;
  std::atomic<bool> stopping{false};
};

WsRoomServer::WsRoomServer(const RoomServerSettings& settings) : impl(std::make_unique<Impl>(settings)) {}

WsRoomServer::~WsRoomServer() = default;

bool WsRoomServer::Listen(std::string& error) {
  FitDescriptorLimit(impl->settings);
  sockaddr_storage address{};
  socklen_t length = 0;
  auto& v4 = reinterpret_cast<sockaddr_in&>(address);
  auto& v6 = reinterpret_cast<sockaddr_in6&>(address);
  // inet_pton takes numeric addresses only, so a host name such as "localhost" ends in the error
  // branch. Both views write into the same storage, and ss_family later tells which one was
  // filled.
  if (inet_pton(AF_INET, impl->settings.address.c_str(), &v4.sin_addr) == 1) {
    v4.sin_family = AF_INET;
    v4.sin_port = htons(impl->settings.port);
    length = sizeof v4;
  } else if (inet_pton(AF_INET6, impl->settings.address.c_str(), &v6.sin6_addr) == 1) {
    v6.sin6_family = AF_INET6;
    v6.sin6_port = htons(impl->settings.port);
    length = sizeof v6;
  } else {
    error = "bad address " + impl->settings.address;
    return false;
  }
  const int fd = ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  const int one = 1;
  if (fd < 0 || setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0 ||
      ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, SOMAXCONN) != 0) {
    error = "cannot listen on " + impl->settings.address + ":" + std::to_string(impl->settings.port) + ": " +
            std::strerror(errno);
    // Closed only after the message is built, because close may overwrite the errno that the
    // message reports.
    if (fd >= 0) ::close(fd);
    return false;
  }
  impl->listenFd = fd;
  return true;
}

std::uint16_t WsRoomServer::Port() const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  // Asks the kernel instead of the settings, which is how the chosen port becomes known when port
  // 0 was requested.
  if (impl->listenFd < 0 || getsockname(impl->listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<sockaddr_in&>(address).sin_port);
  return ntohs(reinterpret_cast<sockaddr_in6&>(address).sin6_port);
}

void WsRoomServer::Run() {
  // The threads inherit a mask without the stop signals; this thread waits for them.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // Must come before the shards start, as new threads copy the mask of their creator. sigtimedwait
  // also needs the signals blocked: unblocked, their default action would end the process without
  // the orderly stop below.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  const std::uint32_t count = ThreadCount(impl->settings);
  RelayShared shared(impl->settings, count);
  std::vector<std::unique_ptr<RelayShard>> shards;
  // Each shard is built and listed in shared before the first one starts, so no running thread
  // sees a half-filled list. Only shard 0 receives the listening socket.
  for (std::uint32_t i = 0; i < count; ++i) {
    shards.push_back(std::make_unique<RelayShard>(shared, i, i == 0 ? impl->listenFd : -1));
    shared.shards.push_back(shards.back().get());
  }
  for (auto& shard : shards) shard->Start();
  while (!impl->stopping.load()) {
    // Stop only sets a flag and does not wake this wait, so the flag is looked at again every 100
    // ms.
    const timespec wait{0, 100'000'000};
    if (sigtimedwait(&signals, nullptr, &wait) > 0) break;
  }
  // All shards are told to stop before the first join, so they can wind down side by side instead
  // of one after another.
  for (auto& shard : shards) shard->Stop();
  for (auto& shard : shards) shard->Join();
}

void WsRoomServer::Stop() { impl->stopping = true; }

}  // namespace server::rooms
