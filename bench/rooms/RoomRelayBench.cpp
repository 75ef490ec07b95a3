// Load benchmark of the room relay: rooms of two players, each player streaming 30 position updates a
// second to the other plus one 20 kB picture a second (a remote call). Reports the relay's CPU and memory,
// the delivery time (sender to receiver through the relay) of positions and pictures, what was never
// delivered, and, at low load, the relay's round trip (there and back through the relay) against two raw
// WebSocket round trips on loopback, which cross as many hops with no relay in between.
//
//   plovantix_rooms_bench [--rooms N] [--seconds S] [--threads T] [--position-rate R] [--picture-bytes B]
//                         [--relay PATH] [--relay-threads N] [--relay-cpus 6,7]
// --relay runs another build of the relay (to compare two builds side by side); --relay-cpus pins it.
//
// The load generator is lean so that its own delays do not pass for the relay's: raw epoll, its own client
// framing, timers waited for in nanoseconds (LoadThread). It reports how late its timers fired and how long
// received bytes waited in its sockets before it read them, and gives each delivery time twice: to the
// receiver's socket (the kernel's receive stamp; the relay's figure) and to the read (what the generator saw).
#include "BlockingWsClient.h"
#include "LoadThread.h"
#include "RoomServerProcess.h"

#include "bench/support/AllocationCounter.h"
#include "platform/rooms/RoomProtocol.h"

#include <utility>  // Boost 1.74's Asio needs std::exchange declared under C++20

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <sched.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bench::rooms {
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using namespace platform::rooms;
using platform::rooms::test::RoomServerProcess;

namespace {

struct Options {
  int rooms = 500;
  int seconds = 10;
  int threads = 3;
  int positionRate = 30;
  int pictureBytes = 20000;
  std::string relay = PLOVANTIX_ROOMS_SERVER;
  int relayThreads = 0;   // 0: the relay's default
  std::string relayCpus;  // e.g. "6,7"
};

// Generator delays above this make the delivery figures the generator's as much as the relay's.
constexpr double kGeneratorLateLimitUs = 1000;

double Percentile(std::vector<double> samples, double p) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  return samples[std::min(samples.size() - 1, static_cast<std::size_t>(p * static_cast<double>(samples.size())))];
}

// A player entering its room: connected, hello, create or join, its one networked object.
bool SetUp(BlockingWsClient& client, std::uint16_t port, std::uint64_t seed, const std::string& room, bool create,
           std::uint32_t& view) {
  return client.Connect(port, seed) && client.EnterRoom(room, create, view);
}

// A raw WebSocket echo on loopback: each sample is two round trips with no relay logic in between, as
// many hops as one round trip through the relay. The client is the generator's own, as through the relay.
std::vector<double> RawRoundTripsUs(std::size_t messageBytes, int samples) {
  asio::io_context io;
  tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  const std::uint16_t port = acceptor.local_endpoint().port();
  std::thread echo([&] {
    tcp::socket socket = acceptor.accept();
    socket.set_option(tcp::no_delay(true));
    websocket::stream<tcp::socket> ws(std::move(socket));
    ws.accept();
    ws.binary(true);
    beast::error_code ec;
    for (;;) {
      beast::flat_buffer in;
      ws.read(in, ec);
      if (ec) return;
      ws.write(in.data(), ec);
      if (ec) return;
    }
  });
  std::vector<double> rtts;
  {
    BlockingWsClient client;
    if (client.Connect(port, 1)) {
      const std::vector<std::uint8_t> message(messageBytes, 1);
      std::vector<std::uint8_t> in;
      for (int i = 0; i < samples; ++i) {
        const auto start = Clock::now();
        bool ok = true;
        for (int trip = 0; trip < 2 && ok; ++trip) ok = client.Send(message) && client.Read(in);
        if (!ok) break;
        rtts.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
      }
    }
  }  // closing the socket ends the echo
  echo.join();
  return rtts;
}

// One call there and one back through the relay, between the two players of an otherwise idle room.
std::vector<double> RelayRoundTripsUs(std::uint16_t port, int samples) {
  BlockingWsClient ann, bob;
  std::uint32_t annView = 0, bobView = 0;
  if (!SetUp(ann, port, 11, "round trip", true, annView) || !SetUp(bob, port, 12, "round trip", false, bobView)) return {};
  const auto rpcEvent = static_cast<std::uint8_t>(RoomMessageType::RpcEvent);
  std::thread echo([&] {
    const std::vector<std::uint8_t> pong = EncodeRoomMessage(RpcMessage{1, "Pong", RpcTarget::Other, {}});
    std::vector<std::uint8_t> in;
    for (int i = 0; i < samples && bob.ReadUntil(rpcEvent, in); ++i)
      if (!bob.Send(pong)) return;
  });
  const std::vector<std::uint8_t> ping = EncodeRoomMessage(RpcMessage{1, "Ping", RpcTarget::Other, {}});
  std::vector<double> rtts;
  std::vector<std::uint8_t> in;
  for (int i = 0; i < samples; ++i) {
    const auto start = Clock::now();
    if (!ann.Send(ping) || !ann.ReadUntil(rpcEvent, in)) break;
    rtts.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  echo.join();
  return rtts;
}

// Pins every thread of the relay to the given processors ("6,7").
void Pin(pid_t pid, const std::string& cpus) {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::istringstream list(cpus);
  for (std::string cpu; std::getline(list, cpu, ',');) CPU_SET(std::stoi(cpu), &set);
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task"))
    sched_setaffinity(std::stoi(task.path().filename().string()), sizeof set, &set);
}

// The CPU seconds of each thread of a process, by thread id.
std::vector<std::pair<int, double>> ThreadCpuSeconds(pid_t pid) {
  std::vector<std::pair<int, double>> threads;
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    const int tid = std::stoi(task.path().filename().string());
    threads.emplace_back(tid, RoomServerProcess::CpuSeconds(pid, tid));
  }
  std::sort(threads.begin(), threads.end());
  return threads;
}

void ReportThreadCpu(const char* what, const std::vector<std::pair<int, double>>& start,
                     const std::vector<std::pair<int, double>>& end, double wall) {
  std::printf("%s:", what);
  for (const auto& [tid, seconds] : end) {
    double before = 0;
    for (const auto& [startTid, startSeconds] : start)
      if (startTid == tid) before = startSeconds;
    std::printf(" %.1f %%", 100.0 * (seconds - before) / wall);
  }
  std::printf("\n");
}

void Report(const char* what, const std::vector<double>& us) {
  std::printf("%s: p50 %.2f ms, p99 %.2f ms, max %.2f ms (%zu samples)\n", what, Percentile(us, 0.5) / 1000,
              Percentile(us, 0.99) / 1000, Percentile(us, 1.0) / 1000, us.size());
}

void Append(std::vector<double>& to, const std::vector<double>& from) { to.insert(to.end(), from.begin(), from.end()); }

}  // namespace
}  // namespace bench::rooms

int main(int argc, char** argv) {
  using namespace bench::rooms;
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--rooms") options.rooms = std::stoi(value);
    else if (flag == "--seconds") options.seconds = std::stoi(value);
    else if (flag == "--threads") options.threads = std::max(1, std::stoi(value));
    else if (flag == "--position-rate") options.positionRate = std::max(1, std::stoi(value));
    else if (flag == "--picture-bytes") options.pictureBytes = std::max(8, std::stoi(value));
    else if (flag == "--relay") options.relay = value;
    else if (flag == "--relay-threads") options.relayThreads = std::stoi(value);
    else if (flag == "--relay-cpus") options.relayCpus = value;
  }

  std::vector<std::string> relayArgs = {"--max-connections", "20000", "--max-rooms", "20000",
                                       "--messages-per-second", "100000", "--messages-burst", "100000"};
  if (options.relayThreads > 0) relayArgs.insert(relayArgs.end(), {"--threads", std::to_string(options.relayThreads)});
  RoomServerProcess relay(options.relay, relayArgs);
  if (!relay.Started()) {
    std::fprintf(stderr, "the relay did not start\n");
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // its threads are up
  if (!options.relayCpus.empty()) Pin(relay.Pid(), options.relayCpus);
  const long idleRssKb = RoomServerProcess::StatusKb(relay.Pid(), "VmRSS");

  const std::size_t callBytes = EncodeRoomMessage(RpcMessage{1, "Ping", RpcTarget::Other, {}}).size();
  const std::vector<double> raw = RawRoundTripsUs(callBytes, 3000);
  const std::vector<double> relayed = RelayRoundTripsUs(relay.Port(), 3000);
  Report("two raw loopback WebSocket round trips", raw);
  Report("one round trip through the relay (idle)", relayed);
  std::printf("the relay adds: p50 %.3f ms, p99 %.3f ms\n", (Percentile(relayed, 0.5) - Percentile(raw, 0.5)) / 1000,
              (Percentile(relayed, 0.99) - Percentile(raw, 0.99)) / 1000);

  std::atomic<bool> measuring{false};
  LoadThread::Settings settings;
  settings.positionIntervalNs = 1'000'000'000 / options.positionRate;
  settings.pictureBytes = static_cast<std::size_t>(options.pictureBytes);
  settings.measuring = &measuring;
  const std::size_t playersPerThread = (2 * static_cast<std::size_t>(options.rooms)) / static_cast<std::size_t>(options.threads) + 1;
  settings.expectedPositions = playersPerThread * static_cast<std::size_t>(options.positionRate) *
                               static_cast<std::size_t>(options.seconds + 4);
  std::vector<std::unique_ptr<LoadThread>> threads;
  for (int i = 0; i < options.threads; ++i) threads.push_back(std::make_unique<LoadThread>(settings));

  std::mt19937 random(7);
  const auto setupStart = Clock::now();
  for (int room = 0, player = 0; room < options.rooms; ++room) {
    for (int seat = 0; seat < 2; ++seat, ++player) {
      BlockingWsClient client;
      std::uint32_t view = 0;
      if (!SetUp(client, relay.Port(), 1000 + static_cast<std::uint64_t>(player), "bench " + std::to_string(room),
                 seat == 0, view)) {
        std::fprintf(stderr, "player %d could not enter its room\n", player);
        return 1;
      }
      std::uint8_t mask[4];
      std::memcpy(mask, client.Mask(), sizeof mask);
      std::vector<std::uint8_t> unread;
      const int fd = client.Release(unread);
      threads[static_cast<std::size_t>(player) % threads.size()]->Add(fd, unread, mask, view,
                                                                       static_cast<std::int64_t>(random() % 1'000'000) * 1000);
    }
  }
  std::printf("%d players in %d rooms set up in %.2f s\n", 2 * options.rooms, options.rooms,
              std::chrono::duration<double>(Clock::now() - setupStart).count());

  const std::int64_t start = SteadyNowNs() + 10'000'000;
  for (auto& thread : threads) thread->Start(start);

  std::this_thread::sleep_for(std::chrono::seconds(2));  // warm up
  measuring = true;
  const double cpuStart = RoomServerProcess::CpuSeconds(relay.Pid()), ownCpuStart = RoomServerProcess::CpuSeconds(getpid());
  const auto threadCpuStart = ThreadCpuSeconds(relay.Pid()), ownThreadCpuStart = ThreadCpuSeconds(getpid());
  const std::uint64_t allocationsStart = bench::support::AllocationCount();
  const auto wallStart = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(options.seconds));
  const std::uint64_t allocations = bench::support::AllocationCount() - allocationsStart;
  const double cpu = RoomServerProcess::CpuSeconds(relay.Pid()) - cpuStart,
               ownCpu = RoomServerProcess::CpuSeconds(getpid()) - ownCpuStart;
  const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
  const auto threadCpuEnd = ThreadCpuSeconds(relay.Pid()), ownThreadCpuEnd = ThreadCpuSeconds(getpid());
  const long rssKb = RoomServerProcess::StatusKb(relay.Pid(), "VmRSS");

  // Sending stops; what the relay still holds has three seconds to arrive.
  for (auto& thread : threads) thread->StopSending();
  std::this_thread::sleep_for(std::chrono::seconds(3));
  measuring = false;
  const long peakKb = RoomServerProcess::StatusKb(relay.Pid(), "VmHWM");
  for (auto& thread : threads) thread->Stop();
  for (auto& thread : threads) thread->Join();

  std::vector<double> positions, positionArrivals, pictures, pictureArrivals, timerLate, readWait;
  LoadSamples total;
  for (auto& thread : threads) {
    const LoadSamples& s = thread->Samples();
    Append(positions, s.positionUs);
    Append(positionArrivals, s.positionArrivalUs);
    Append(pictures, s.pictureUs);
    Append(pictureArrivals, s.pictureArrivalUs);
    Append(timerLate, s.timerLateUs);
    Append(readWait, s.readWaitUs);
    total.sentPositions += s.sentPositions;
    total.receivedPositions += s.receivedPositions;
    total.sentPictures += s.sentPictures;
    total.receivedPictures += s.receivedPictures;
    total.relayErrors += s.relayErrors;
    total.protocolErrors += s.protocolErrors;
    total.closedByRelay += s.closedByRelay;
  }
  std::printf("load: %d rooms, each player %d positions and one %d B picture a second, %.1f s measured\n",
              options.rooms, options.positionRate, options.pictureBytes, wall);
  std::printf("relay CPU: %.1f %% of one core; the load generator's: %.1f %% of one core (%d threads)\n",
              100.0 * cpu / wall, 100.0 * ownCpu / wall, options.threads);
  ReportThreadCpu("relay CPU by thread (the main thread first, then one per relay thread)", threadCpuStart,
                  threadCpuEnd, wall);
  ReportThreadCpu("load generator CPU by thread (the main thread first)", ownThreadCpuStart, ownThreadCpuEnd, wall);
  std::printf("relay memory: %ld kB resident idle, %ld kB under load, %ld kB peak\n", idleRssKb, rssKb, peakKb);
  std::printf("load generator heap allocations while measuring: %llu\n", static_cast<unsigned long long>(allocations));
  Report("load generator's send timers fired late by", timerLate);
  Report("load generator's reads: bytes waited in its sockets", readWait);
  const bool generatorKeptUp = Percentile(timerLate, 0.99) <= kGeneratorLateLimitUs &&
                               Percentile(readWait, 0.99) <= kGeneratorLateLimitUs;
  if (!generatorKeptUp)
    std::printf("WARNING: the load generator fell behind (p99 over %.1f ms); the figures below are partly its own\n",
                kGeneratorLateLimitUs / 1000);
  Report("positions, sent to the receiver's socket", positionArrivals);
  Report("positions, sent to read by the receiver", positions);
  Report("pictures, sent to the receiver's socket", pictureArrivals);
  Report("pictures, sent to read by the receiver", pictures);
  std::printf("positions: %ld sent, %ld delivered, %ld replaced by newer ones or undelivered\n", total.sentPositions,
              total.receivedPositions, total.sentPositions - total.receivedPositions);
  std::printf("pictures: %ld sent, %ld delivered, %ld undelivered 3 s after sending stopped\n", total.sentPictures,
              total.receivedPictures, total.sentPictures - total.receivedPictures);
  std::printf("errors: %ld Error messages from the relay, %ld frames the generator could not read, %ld connections "
              "the relay closed\n",
              total.relayErrors, total.protocolErrors, total.closedByRelay);
  return 0;
}
