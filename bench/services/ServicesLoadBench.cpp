// Load benchmark of plovantix-services: starts the real executable, stores N players, then keeps C
// keep-alive connections busy with uploads, then with list requests, and prints requests per second
// and latency percentiles for each. Run by hand (not part of the test suite):
//   plovantix_services_bench [--database URL] [--pg-schema NAME] [--players 10000] [--connections 256]
//                            [--seconds 10] [--server-threads 4] [--executable PATH]

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/EmbeddedService.h"

namespace bench::services {
namespace {

using Clock = std::chrono::steady_clock;

// One keep-alive HTTP/1.1 connection speaking just enough of the protocol for this service.
class Connection {
 public:
  // The socket is blocking and connects right here. A failure only leaves `ok` false, so the
  // caller learns of it from the first Post, which then returns false.
  explicit Connection(int port) {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int one = 1;
    // Nagle's algorithm is turned off so that a small request leaves at once; waiting for an
    // acknowledgement would show up in the measured latencies.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~Connection() { close(fd); }

  // Sends one form post and reads the reply; false on any transport or framing error.
  bool Post(const std::string& path, const std::string& body, int& status, std::string& replyBody) {
    if (!ok) return false;
    std::string request = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                          "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                          std::to_string(body.size()) + "\r\n\r\n" + body;
    // MSG_NOSIGNAL turns a connection closed by the service into an error return; without it
    // SIGPIPE would end the whole benchmark. A partial send counts as a failure too, because the
    // rest is not sent again.
    if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
      return ok = false;
    }
    // A reply may arrive in several pieces, so reading goes on until the blank line that ends the
    // headers is in `pending`.
    std::size_t headerEnd = std::string::npos;
    while ((headerEnd = pending.find("\r\n\r\n")) == std::string::npos) {
      if (!Fill()) return false;
    }
    // The status code follows the nine characters of "HTTP/1.1 ", so "HTTP/1.1 200 OK" gives 200.
    status = std::atoi(pending.c_str() + 9);
    std::size_t length = 0;
    // The name is matched in exactly this case. A match beyond headerEnd lies in the body and is
    // ignored, and without the header the body counts as empty. The 16 skips the searched text
    // itself.
    const std::size_t field = pending.find("Content-Length: ");
    if (field != std::string::npos && field < headerEnd) length = std::strtoul(pending.c_str() + field + 16, nullptr, 10);
    // With headerEnd at 80 and the body "Done", reading goes on until 88 bytes are there: 80 of
    // headers, 4 for the blank line, 4 of body.
    while (pending.size() < headerEnd + 4 + length) {
      if (!Fill()) return false;
    }
    replyBody.assign(pending, headerEnd + 4, length);
    // Bytes after this reply stay in `pending`, where the next Post looks first.
    pending.erase(0, headerEnd + 4 + length);
    return true;
  }

 private:
  // Appends what one recv returns to `pending`. Zero (the peer closed) and a negative result both
  // clear `ok`, which nothing sets again, so later Posts on this connection fail without touching
  // the socket.
  bool Fill() {
    char buffer[16384];
    const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) return ok = false;
    pending.append(buffer, static_cast<std::size_t>(got));
    return true;
  }

  int fd = -1;            // the socket
  bool ok = false;        // still usable
  std::string pending;    // bytes received and not yet consumed
};

// What one phase measured. `seconds` is the real elapsed time rather than the requested one, and a
// connection that breaks adds one error, as does a reply with the wrong status or body.
struct PhaseResult {
  double seconds = 0;
  std::vector<double> latenciesMs;  // of successful requests
  long errors = 0;
};

using RequestMaker = std::function<void(std::mt19937&, std::string& path, std::string& body, std::string& expect)>;

// Runs one thread per connection, each sending its next request only after the reply to the last,
// so `connections` is also the highest number of requests in flight. `make` is called from all
// threads at the same time: it must not change shared state and should draw its randomness from
// the generator it is given.
PhaseResult RunPhase(int port, int connections, double seconds, const RequestMaker& make) {
  PhaseResult result;
  std::mutex merge;
  std::atomic<bool> go{false};
  const auto end = [&] { return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)); };
  // Written once before `go` is set and read by the threads only after they see `go`, which is why
  // it needs no lock or atomic of its own.
  Clock::time_point deadline;
  std::vector<std::thread> threads;
  std::atomic<int> ready{0};
  for (int c = 0; c < connections; ++c) {
    threads.emplace_back([&, c] {
      Connection connection(port);
      // A fixed seed per connection (1 for the first, 7920 for the second) gives each connection
      // the same random sequence in every run.
      std::mt19937 random(static_cast<unsigned>(c * 7919 + 1));
      std::vector<double> latencies;
      long errors = 0;
      std::string path, body, expect, reply;
      // Counted only after the connection attempt, so connecting is not part of the measured time.
      ++ready;
      while (!go.load()) std::this_thread::yield();
      // The deadline is checked between requests only; one already sent is waited for, so a phase
      // can last a little longer than asked.
      while (Clock::now() < deadline) {
        make(random, path, body, expect);
        const auto started = Clock::now();
        int status = 0;
        // A failed connection is not reopened: its thread adds one error and stops, and the phase
        // goes on with the others.
        if (!connection.Post(path, body, status, reply)) {
          ++errors;
          break;
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        // The whole reply has been consumed by now, so a wrong status or body costs an error but
        // the connection can carry on. An empty `expect` accepts any body.
        if (status != 200 || (!expect.empty() && reply != expect)) {
          ++errors;
        } else {
          latencies.push_back(ms);
        }
      }
      // Results are gathered per thread and merged once at the end, so the threads do not contend
      // for the lock while they measure.
      std::lock_guard<std::mutex> lock(merge);
      result.latenciesMs.insert(result.latenciesMs.end(), latencies.begin(), latencies.end());
      result.errors += errors;
    });
  }
  while (ready.load() < connections) std::this_thread::yield();
  const auto started = Clock::now();
  deadline = end();
  go = true;
  for (auto& thread : threads) thread.join();
  result.seconds = std::chrono::duration<double>(Clock::now() - started).count();
  // Percentile relies on this ascending order.
  std::sort(result.latenciesMs.begin(), result.latenciesMs.end());
  return result;
}

// Takes the sample at the rounded-down rank, without interpolation: of 200 samples, p99 is index
// 197 (0.99 * 199 = 197.01) and p50 is index 99. `p` must lie between 0 and 1.
double Percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  const auto index = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1));
  return sorted[index];
}

// The rate counts successful requests only, so 50000 latencies over 10 seconds print as 5000 req/s
// however many errors there were.
void Print(const char* name, const PhaseResult& result) {
  std::printf("%-8s %9.0f req/s  p50 %7.2f ms  p99 %7.2f ms  (%zu requests, %ld errors, %.1f s)\n", name,
              static_cast<double>(result.latenciesMs.size()) / result.seconds, Percentile(result.latenciesMs, 0.50),
              Percentile(result.latenciesMs, 0.99), result.latenciesMs.size(), result.errors, result.seconds);
}

// Builds the form body with its escapes already written out ("+" for a space, %3A and %2F in the
// avatar address). The country follows from the player number, which must not be negative: player
// 10 gets "FR" (10 % 8 = 2) in each upload.
std::string UploadBody(int player, int score, int win, int lose) {
  static const char* kCountries[] = {"VN", "US", "FR", "JP", "BR", "DE", "IN", "Null"};
  return "table=usePlovantix&idUser=bench-" + std::to_string(player) + "&name=Player+" + std::to_string(player) +
         "&avatar=https%3A%2F%2Fpics.example%2F" + std::to_string(player) + ".png&score=" + std::to_string(score) +
         "&country=" + kCountries[player % 8] + "&win=" + std::to_string(win) + "&lose=" + std::to_string(lose) +
         "&fail=0";
}

}  // namespace
}  // namespace bench::services

int main(int argc, char** argv) {
  std::string database, schema = "public", executable = PLOVANTIX_SERVICES_EXE;
  int players = 10000, connections = 256, serverThreads = 4;
  double seconds = 10;
  // Options are read as pairs of flag and value. Counts are raised to at least 1, which also
  // covers text that atoi reads as 0; `players` is used as a divisor later.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--database") database = value;
    else if (flag == "--pg-schema") schema = value;
    else if (flag == "--players") players = std::max(1, std::atoi(value.c_str()));
    else if (flag == "--connections") connections = std::max(1, std::atoi(value.c_str()));
    else if (flag == "--seconds") seconds = std::atof(value.c_str());
    else if (flag == "--server-threads") serverThreads = std::max(1, std::atoi(value.c_str()));
    else if (flag == "--executable") executable = value;
    else {
      std::fprintf(stderr, "unknown option %s\n", flag.c_str());
      return 2;
    }
  }
  // Each connection takes a file descriptor, so the soft limit is raised to the hard one. This
  // comes before the service starts because a child process inherits the limit.
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);

  std::string dir = (std::filesystem::temp_directory_path() / "plovantix-services-bench.XXXXXX").string();
  // mkdtemp replaces the X's inside `dir` itself, so the paths below must be built after it.
  if (!mkdtemp(dir.data())) return 1;
  platform::services::EmbeddedService::Options options;
  options.executable = executable;
  options.dataDir = dir;
  options.logFile = dir + "/service.log";
  // Every upload comes from loopback, far faster than a person plays: the limits are raised so that
  // their checks run on each upload but refuse none.
  options.extraArgs = {"--threads", std::to_string(serverThreads), "--pg-schema", schema,
                       "--player-uploads", "100000000", "--address-uploads", "100000000"};
  if (!database.empty()) options.extraArgs.insert(options.extraArgs.end(), {"--database", database});
  std::string error;
  auto service = platform::services::EmbeddedService::Start(options, error);
  if (!service) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("plovantix-services on %s, database %s, %d server threads, %d players, %d connections\n",
              service->BaseUrl().c_str(), database.empty() ? "SQLite (default)" : "PostgreSQL", serverThreads, players,
              connections);

  // Seeding: every player once, from 32 connections.
  std::atomic<int> nextPlayer{0};
  const auto seedStart = bench::services::Clock::now();
  std::vector<std::thread> seeders;
  std::atomic<long> seedErrors{0};
  for (int s = 0; s < 32; ++s) {
    seeders.emplace_back([&] {
      bench::services::Connection connection(service->Port());
      std::string reply;
      int status = 0;
      // The shared counter hands each player number to exactly one thread. Each thread stops at
      // its first number past the end.
      for (int p = nextPlayer++; p < players; p = nextPlayer++) {
        if (!connection.Post("/PostScorePlovantix.php", bench::services::UploadBody(p, (p * 7919) % 100000, p % 3, p % 2), status,
                             reply) || reply != "Done") {
          ++seedErrors;
        }
      }
    });
  }
  for (auto& seeder : seeders) seeder.join();
  std::printf("seeded   %9.0f uploads/s (%ld errors)\n",
              players / std::chrono::duration<double>(bench::services::Clock::now() - seedStart).count(), seedErrors.load());

  const bench::services::PhaseResult uploads = bench::services::RunPhase(service->Port(), connections, seconds,
                                       [players](std::mt19937& random, std::string& path, std::string& body,
                                                 std::string& expect) {
                                         // The remainder stays within 0 to players - 1, so uploads
                                         // go to the players that seeding went through.
                                         const int player = static_cast<int>(random() % players);
                                         path = "/PostScorePlovantix.php";
                                         body = bench::services::UploadBody(player, static_cast<int>(random() % 200000),
                                                           static_cast<int>(random() % 2), static_cast<int>(random() % 2));
                                         expect = "Done";
                                       });
  bench::services::Print("uploads", uploads);
  const bench::services::PhaseResult lists = bench::services::RunPhase(service->Port(), connections, seconds,
                                     [](std::mt19937& random, std::string& path, std::string& body, std::string& expect) {
                                       static const char* kPaths[] = {"/GetScorePlovantix.php",
                                                                      "/GetScoreCountryPlovantix.php",
                                                                      "/GetDataMultiplayerPlovantix.php"};
                                       path = kPaths[random() % 3];
                                       body = "table=usePlovantix&limit=30&country=VN";
                                       // List replies have no fixed text to compare with, so only
                                       // the status is checked.
                                       expect.clear();
                                     });
  bench::services::Print("lists", lists);
  // The service is released before its data directory is deleted. A failed deletion is ignored and
  // does not change the exit code.
  service.reset();
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  // A single error in seeding or in either phase makes the exit code 1, so a script can tell a
  // disturbed run.
  return uploads.errors + lists.errors + seedErrors.load() == 0 ? 0 : 1;
}
