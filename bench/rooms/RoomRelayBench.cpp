// Load benchmark of the room relay: rooms of two players, each player streaming 30 position updates a
// second to the other plus one 20 kB picture a second (a remote call). Reports the relay's CPU and memory,
// the delivery time (sender to receiver through the relay) of positions and pictures, what was never
// delivered, and, at low load, the relay's round trip (there and back through the relay) against two raw
// WebSocket round trips on loopback, which cross as many hops with no relay in between.
//
//   plovantix_rooms_bench [--rooms N] [--seconds S] [--threads T] [--position-rate R] [--picture-bytes B]
//                         [--relay PATH] [--relay-threads N] [--relay-cpus 6,7]
// --relay runs another build of the relay (to compare two builds side by side); --relay-cpus pins it.
#include "RoomServerProcess.h"

#include "platform/rooms/RoomProtocol.h"

#include <utility>  // Boost 1.74's Asio needs std::exchange declared under C++20

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <sched.h>
#include <fstream>
#include <mutex>
#include <random>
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

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

double Percentile(std::vector<double> samples, double p) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  return samples[std::min(samples.size() - 1, static_cast<std::size_t>(p * static_cast<double>(samples.size())))];
}

// One player's connection: set up with blocking calls, then streaming and reading asynchronously.
struct Player : std::enable_shared_from_this<Player> {
  Player(asio::io_context& io) : ws(io), positionTimer(io), pictureTimer(io) {}

  bool Setup(std::uint16_t port, const std::string& room, bool create) {
    beast::error_code ec;
    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
    ws.next_layer().connect(endpoint, ec);
    if (ec) return false;
    ws.next_layer().set_option(tcp::no_delay(true));
    ws.handshake("127.0.0.1", "/", ec);
    if (ec) return false;
    ws.binary(true);
    // A picture goes out masked in one piece, not in 4 kB writes.
    ws.write_buffer_bytes(64 * 1024);
    if (!Exchange(EncodeRoomMessage(HelloMessage{"bench", "p"}), RoomMessageType::Welcome)) return false;
    if (create) {
      if (!Exchange(EncodeRoomMessage(CreateRoomMessage{room, 2}), RoomMessageType::RoomEntered)) return false;
    } else if (!Exchange(EncodeRoomMessage(JoinRoomMessage{room}), RoomMessageType::RoomEntered)) {
      return false;
    }
    RoomEnteredMessage entered;
    DecodeRoomMessage(lastReply, entered);
    view = entered.yourActor * kViewsPerActor + 1;
    ws.write(asio::buffer(EncodeRoomMessage(CreateObjectMessage{view, "PreSyncServer", {}, {}})), ec);
    return !ec;
  }

  void Start(Clock::duration positionInterval, Clock::duration phase, int pictureBytes) {
    this->positionInterval = positionInterval;
    picture.assign(static_cast<std::size_t>(pictureBytes), 0x5A);
    nextPosition = Clock::now() + phase;
    nextPicture = Clock::now() + phase + std::chrono::milliseconds(static_cast<int>(phase.count() % 1000));
    Read();
    TickPosition();
    TickPicture();
  }

  void TickPosition() {
    positionTimer.expires_at(nextPosition);
    positionTimer.async_wait([self = shared_from_this()](beast::error_code ec) {
      if (ec || self->stopping) return;
      const std::int64_t sent = NowNs();
      // How late the timer fired: the time this thread was busy elsewhere, which its reads wait as well.
      if (self->measuring->load())
        self->timerLateUs.push_back(static_cast<double>(sent - std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                                     self->nextPosition.time_since_epoch()).count()) / 1000.0);
      self->nextPosition += self->positionInterval;
      RoomBytes position(32, 1);
      std::memcpy(position.data(), &sent, sizeof sent);
      self->Queue(EncodeRoomMessage(StreamMessage{self->view, {position}}));
      ++self->sentPositions;
      self->TickPosition();
    });
  }

  void TickPicture() {
    pictureTimer.expires_at(nextPicture);
    pictureTimer.async_wait([self = shared_from_this()](beast::error_code ec) {
      if (ec || self->stopping) return;
      self->nextPicture += std::chrono::seconds(1);
      const std::int64_t sent = NowNs();
      std::memcpy(self->picture.data(), &sent, sizeof sent);
      self->Queue(EncodeRoomMessage(RpcMessage{1, "SendSyncAvatar", RpcTarget::Other, {self->picture}}));
      ++self->sentPictures;
      self->TickPicture();
    });
  }

  // Nothing is skipped on the sending side: what the relay does not deliver shows as undelivered.
  void Queue(std::vector<std::uint8_t> message) {
    outgoing.push_back(std::move(message));
    if (!writing) WriteNext();
  }

  // What was queued before sending stopped still goes out (it counts as sent).
  void WriteNext() {
    if (outgoing.empty()) {
      writing = false;
      return;
    }
    writing = true;
    ws.async_write(asio::buffer(outgoing.front()), [self = shared_from_this()](beast::error_code ec, std::size_t) {
      self->outgoing.pop_front();
      if (ec) {
        self->writing = false;
        return;
      }
      self->WriteNext();
    });
  }

  void Read() {
    ws.async_read(buffer, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) return;
      const auto data = self->buffer.cdata();
      const std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t*>(data.data()), data.size());
      const auto stamp = [](const RoomBytes& payload) {
        std::int64_t sent = 0;
        if (payload.size() >= sizeof sent) std::memcpy(&sent, payload.data(), sizeof sent);
        return static_cast<double>(NowNs() - sent) / 1000.0;
      };
      const auto type = PeekRoomMessageType(bytes);
      if (type == RoomMessageType::StreamEvent) {
        StreamEventMessage event;
        if (DecodeRoomMessage(bytes, event) && !event.values.empty() && std::holds_alternative<RoomBytes>(event.values[0])) {
          if (self->measuring->load()) self->positionUs.push_back(stamp(std::get<RoomBytes>(event.values[0])));
          ++self->receivedPositions;
        }
      } else if (type == RoomMessageType::RpcEvent) {
        RpcEventMessage event;
        if (DecodeRoomMessage(bytes, event) && !event.args.empty() && std::holds_alternative<RoomBytes>(event.args[0])) {
          if (self->measuring->load()) self->pictureUs.push_back(stamp(std::get<RoomBytes>(event.args[0])));
          ++self->receivedPictures;
        }
      }
      self->buffer.consume(self->buffer.size());
      self->Read();
    });
  }

  bool Exchange(const std::vector<std::uint8_t>& request, RoomMessageType reply) {
    beast::error_code ec;
    ws.write(asio::buffer(request), ec);
    for (int i = 0; i < 10 && !ec; ++i) {
      beast::flat_buffer in;
      ws.read(in, ec);
      if (ec) break;
      const auto data = in.cdata();
      lastReply.assign(static_cast<const std::uint8_t*>(data.data()),
                       static_cast<const std::uint8_t*>(data.data()) + data.size());
      if (PeekRoomMessageType(lastReply) == reply) return true;
    }
    return false;
  }

  websocket::stream<tcp::socket> ws;  // a plain socket: no timer or rate policy on every operation
  asio::steady_timer positionTimer, pictureTimer;
  beast::flat_buffer buffer;
  std::vector<std::uint8_t> lastReply;
  RoomBytes picture;
  std::deque<std::vector<std::uint8_t>> outgoing;
  std::uint32_t view = 0;
  Clock::duration positionInterval{};
  Clock::time_point nextPosition{}, nextPicture{};
  bool writing = false;
  bool stopping = false;
  const std::atomic<bool>* measuring = nullptr;
  std::vector<double> positionUs, pictureUs;  // delivery times while measuring
  std::vector<double> timerLateUs;            // how late the position timer fired, while measuring
  long sentPositions = 0, receivedPositions = 0, sentPictures = 0, receivedPictures = 0;
};

// A raw WebSocket echo on loopback: each sample is two round trips with no relay logic in between, as
// many hops as one round trip through the relay.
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
  asio::io_context clientIo;
  websocket::stream<tcp::socket> client(clientIo);
  client.next_layer().connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  client.next_layer().set_option(tcp::no_delay(true));
  client.handshake("127.0.0.1", "/");
  client.binary(true);
  const std::vector<std::uint8_t> message(messageBytes, 1);
  std::vector<double> rtts;
  for (int i = 0; i < samples; ++i) {
    const auto start = Clock::now();
    for (int trip = 0; trip < 2; ++trip) {
      client.write(asio::buffer(message));
      beast::flat_buffer in;
      client.read(in);
    }
    rtts.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  client.close(websocket::close_code::normal);
  echo.join();
  return rtts;
}

// One call there and one back through the relay, between the two players of an otherwise idle room.
std::vector<double> RelayRoundTripsUs(std::uint16_t port, int samples) {
  asio::io_context io;
  auto ann = std::make_shared<Player>(io), bob = std::make_shared<Player>(io);
  if (!ann->Setup(port, "round trip", true) || !bob->Setup(port, "round trip", false)) return {};
  const auto readCall = [](Player& player) {
    for (;;) {
      beast::flat_buffer in;
      beast::error_code ec;
      player.ws.read(in, ec);
      if (ec) return false;
      const auto data = in.cdata();
      if (PeekRoomMessageType({static_cast<const std::uint8_t*>(data.data()), data.size()}) == RoomMessageType::RpcEvent)
        return true;
    }
  };
  std::thread echo([&] {
    const std::vector<std::uint8_t> pong = EncodeRoomMessage(RpcMessage{1, "Pong", RpcTarget::Other, {}});
    for (int i = 0; i < samples && readCall(*bob); ++i) bob->ws.write(asio::buffer(pong));
  });
  const std::vector<std::uint8_t> ping = EncodeRoomMessage(RpcMessage{1, "Ping", RpcTarget::Other, {}});
  std::vector<double> rtts;
  for (int i = 0; i < samples; ++i) {
    const auto start = Clock::now();
    ann->ws.write(asio::buffer(ping));
    if (!readCall(*ann)) break;
    rtts.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  echo.join();
  beast::error_code ignored;
  ann->ws.next_layer().close(ignored);
  bob->ws.next_layer().close(ignored);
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

void Report(const char* what, const std::vector<double>& us) {
  std::printf("%s: p50 %.2f ms, p99 %.2f ms, max %.2f ms (%zu samples)\n", what, Percentile(us, 0.5) / 1000,
              Percentile(us, 0.99) / 1000, Percentile(us, 1.0) / 1000, us.size());
}

}  // namespace
}  // namespace bench::rooms

int main(int argc, char** argv) {
  bench::rooms::Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--rooms") options.rooms = std::stoi(value);
    else if (flag == "--seconds") options.seconds = std::stoi(value);
    else if (flag == "--threads") options.threads = std::stoi(value);
    else if (flag == "--position-rate") options.positionRate = std::stoi(value);
    else if (flag == "--picture-bytes") options.pictureBytes = std::stoi(value);
    else if (flag == "--relay") options.relay = value;
    else if (flag == "--relay-threads") options.relayThreads = std::stoi(value);
    else if (flag == "--relay-cpus") options.relayCpus = value;
  }

  std::vector<std::string> relayArgs = {"--max-connections", "20000", "--max-rooms", "20000",
                                       "--messages-per-second", "100000", "--messages-burst", "100000"};
  if (options.relayThreads > 0) relayArgs.insert(relayArgs.end(), {"--threads", std::to_string(options.relayThreads)});
  platform::rooms::test::RoomServerProcess relay(options.relay, relayArgs);
  if (!relay.Started()) {
    std::fprintf(stderr, "the relay did not start\n");
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // its threads are up
  if (!options.relayCpus.empty()) bench::rooms::Pin(relay.Pid(), options.relayCpus);
  const long idleRssKb = platform::rooms::test::RoomServerProcess::StatusKb(relay.Pid(), "VmRSS");

  const std::size_t callBytes = platform::rooms::EncodeRoomMessage(platform::rooms::RpcMessage{1, "Ping", platform::rooms::RpcTarget::Other, {}}).size();
  const std::vector<double> raw = bench::rooms::RawRoundTripsUs(callBytes, 3000);
  const std::vector<double> relayed = bench::rooms::RelayRoundTripsUs(relay.Port(), 3000);
  bench::rooms::Report("two raw loopback WebSocket round trips", raw);
  bench::rooms::Report("one round trip through the relay (idle)", relayed);
  std::printf("the relay adds: p50 %.3f ms, p99 %.3f ms\n",
              (bench::rooms::Percentile(relayed, 0.5) - bench::rooms::Percentile(raw, 0.5)) / 1000,
              (bench::rooms::Percentile(relayed, 0.99) - bench::rooms::Percentile(raw, 0.99)) / 1000);

  std::vector<std::unique_ptr<asio::io_context>> ios;
  for (int i = 0; i < options.threads; ++i) ios.push_back(std::make_unique<asio::io_context>(1));
  std::atomic<bool> measuring{false};
  std::vector<std::shared_ptr<bench::rooms::Player>> players;
  const auto setupStart = bench::rooms::Clock::now();
  for (int room = 0; room < options.rooms; ++room) {
    for (int seat = 0; seat < 2; ++seat) {
      auto player = std::make_shared<bench::rooms::Player>(*ios[players.size() % ios.size()]);
      player->measuring = &measuring;
      if (!player->Setup(relay.Port(), "bench " + std::to_string(room), seat == 0)) {
        std::fprintf(stderr, "player %zu could not enter its room\n", players.size());
        return 1;
      }
      players.push_back(player);
    }
  }
  std::printf("%zu players in %d rooms set up in %.2f s\n", players.size(), options.rooms,
              std::chrono::duration<double>(bench::rooms::Clock::now() - setupStart).count());

  std::mt19937 random(7);
  const auto interval = std::chrono::microseconds(1'000'000 / options.positionRate);
  for (auto& player : players)
    player->Start(interval, std::chrono::microseconds(random() % 1'000'000), options.pictureBytes);
  std::vector<std::thread> threads;
  for (auto& io : ios) threads.emplace_back([&io] { io->run(); });

  std::this_thread::sleep_for(std::chrono::seconds(2));  // warm up
  measuring = true;
  const double cpuStart = platform::rooms::test::RoomServerProcess::CpuSeconds(relay.Pid()), ownCpuStart = platform::rooms::test::RoomServerProcess::CpuSeconds(getpid());
  const auto threadCpuStart = bench::rooms::ThreadCpuSeconds(relay.Pid());
  const auto wallStart = bench::rooms::Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(options.seconds));
  const double cpu = platform::rooms::test::RoomServerProcess::CpuSeconds(relay.Pid()) - cpuStart, ownCpu = platform::rooms::test::RoomServerProcess::CpuSeconds(getpid()) - ownCpuStart;
  const double wall = std::chrono::duration<double>(bench::rooms::Clock::now() - wallStart).count();
  const auto threadCpuEnd = bench::rooms::ThreadCpuSeconds(relay.Pid());
  const long rssKb = platform::rooms::test::RoomServerProcess::StatusKb(relay.Pid(), "VmRSS");

  // Sending stops; what the relay still holds has three seconds to arrive.
  for (auto& player : players) {
    asio::post(player->ws.get_executor(), [player] {
      player->stopping = true;
      player->positionTimer.cancel();
      player->pictureTimer.cancel();
    });
  }
  std::this_thread::sleep_for(std::chrono::seconds(3));
  measuring = false;
  const long peakKb = platform::rooms::test::RoomServerProcess::StatusKb(relay.Pid(), "VmHWM");
  for (auto& player : players) {
    asio::post(player->ws.get_executor(), [player] {
      beast::error_code ignored;
      player->ws.next_layer().close(ignored);
    });
  }
  for (auto& thread : threads) thread.join();

  std::vector<double> positions, pictures, timerLate;
  long sentPositions = 0, receivedPositions = 0, sentPictures = 0, receivedPictures = 0;
  for (auto& player : players) {
    positions.insert(positions.end(), player->positionUs.begin(), player->positionUs.end());
    pictures.insert(pictures.end(), player->pictureUs.begin(), player->pictureUs.end());
    timerLate.insert(timerLate.end(), player->timerLateUs.begin(), player->timerLateUs.end());
    sentPositions += player->sentPositions;
    receivedPositions += player->receivedPositions;
    sentPictures += player->sentPictures;
    receivedPictures += player->receivedPictures;
  }
  std::printf("load: %d rooms, each player %d positions and one %d B picture a second, %.1f s measured\n",
              options.rooms, options.positionRate, options.pictureBytes, wall);
  std::printf("relay CPU: %.1f %% of one core; the load generator's: %.1f %% of one core (%d threads)\n",
              100.0 * cpu / wall, 100.0 * ownCpu / wall, options.threads);
  std::printf("relay CPU by thread (the main thread first, then one per relay thread):");
  for (const auto& [tid, seconds] : threadCpuEnd) {
    double start = 0;
    for (const auto& [startTid, startSeconds] : threadCpuStart)
      if (startTid == tid) start = startSeconds;
    std::printf(" %.1f %%", 100.0 * (seconds - start) / wall);
  }
  std::printf("\n");
  bench::rooms::Report("load generator's position timers fired late by", timerLate);
  std::printf("relay memory: %ld kB resident idle, %ld kB under load, %ld kB peak\n", idleRssKb, rssKb, peakKb);
  bench::rooms::Report("positions", positions);
  bench::rooms::Report("pictures", pictures);
  std::printf("positions: %ld sent, %ld delivered, %ld replaced by newer ones or undelivered\n", sentPositions,
              receivedPositions, sentPositions - receivedPositions);
  std::printf("pictures: %ld sent, %ld delivered, %ld undelivered 3 s after sending stopped\n", sentPictures,
              receivedPictures, sentPictures - receivedPictures);
  return 0;
}
