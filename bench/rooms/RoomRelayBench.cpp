// Load benchmark of the room relay: 500 rooms of two players, each player streaming ten 3 kB frames a
// second to the other. Reports the relay's CPU and memory and the frame delivery time (sender to
// receiver through the relay) against a raw WebSocket round trip on loopback, which crosses the same
// number of hops without any relay logic.
//
//   plovantix_rooms_bench [--rooms N] [--seconds S] [--threads T] [--frame-bytes B] [--rate R]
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
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using namespace platform;

namespace {

struct Options {
  int rooms = 500;
  int seconds = 10;
  int threads = 4;
  int frameBytes = 3000;
  int rate = 10;
};

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

double Percentile(std::vector<double> samples, double p) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  return samples[std::min(samples.size() - 1, static_cast<std::size_t>(p * static_cast<double>(samples.size())))];
}

// CPU seconds (user + system) the process has used.
double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long StatusKb(pid_t pid, const std::string& key) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
  return 0;
}

// One player's connection: set up with blocking calls, then streaming and reading asynchronously.
struct Player : std::enable_shared_from_this<Player> {
  Player(asio::io_context& io) : ws(io), timer(io) {}

  bool Setup(std::uint16_t port, const std::string& room, bool create) {
    beast::error_code ec;
    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
    beast::get_lowest_layer(ws).socket().connect(endpoint, ec);
    if (ec) return false;
    beast::get_lowest_layer(ws).socket().set_option(tcp::no_delay(true));
    ws.handshake("127.0.0.1", "/", ec);
    if (ec) return false;
    ws.binary(true);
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

  void Start(Clock::duration interval, Clock::duration phase, int frameBytes) {
    this->interval = interval;
    frame.assign(static_cast<std::size_t>(frameBytes), 0x5A);
    next = Clock::now() + phase;
    Read();
    Tick();
  }

  void Tick() {
    timer.expires_at(next);
    timer.async_wait([self = shared_from_this()](beast::error_code ec) {
      if (ec || self->stopping) return;
      self->next += self->interval;
      if (self->writing) {
        ++self->skipped;  // the socket is behind: like the game, send no backlog
      } else {
        const std::int64_t sent = NowNs();
        std::memcpy(self->frame.data(), &sent, sizeof sent);
        self->outgoing = EncodeRoomMessage(StreamMessage{self->view, {self->frame}});
        self->writing = true;
        self->ws.async_write(asio::buffer(self->outgoing), [self](beast::error_code ec, std::size_t) {
          self->writing = false;
          if (!ec) ++self->sentFrames;
        });
      }
      self->Tick();
    });
  }

  void Read() {
    ws.async_read(buffer, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) return;
      const auto data = self->buffer.cdata();
      const std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t*>(data.data()), data.size());
      StreamEventMessage event;
      if (PeekRoomMessageType(bytes) == RoomMessageType::StreamEvent && DecodeRoomMessage(bytes, event) &&
          !event.values.empty() && std::holds_alternative<RoomBytes>(event.values[0])) {
        const RoomBytes& frame = std::get<RoomBytes>(event.values[0]);
        std::int64_t sent = 0;
        std::memcpy(&sent, frame.data(), sizeof sent);
        if (self->measuring->load()) self->latencyUs.push_back(static_cast<double>(NowNs() - sent) / 1000.0);
        ++self->receivedFrames;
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

  websocket::stream<beast::tcp_stream> ws;
  asio::steady_timer timer;
  beast::flat_buffer buffer;
  std::vector<std::uint8_t> lastReply, frame, outgoing;
  std::uint32_t view = 0;
  Clock::duration interval{};
  Clock::time_point next{};
  bool writing = false;
  bool stopping = false;
  const std::atomic<bool>* measuring = nullptr;
  std::vector<double> latencyUs;  // delivery times while measuring
  long sentFrames = 0, receivedFrames = 0, skipped = 0;
};

// A raw WebSocket echo on loopback: the round trip with no relay logic in between.
std::vector<double> RawRoundTripsUs(int frameBytes, int samples) {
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
  const std::vector<std::uint8_t> message = EncodeRoomMessage(StreamMessage{1001, {RoomBytes(static_cast<std::size_t>(frameBytes), 1)}});
  std::vector<double> rtts;
  for (int i = 0; i < samples; ++i) {
    const auto start = Clock::now();
    client.write(asio::buffer(message));
    beast::flat_buffer in;
    client.read(in);
    rtts.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  client.close(websocket::close_code::normal);
  echo.join();
  return rtts;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const int value = std::atoi(argv[i + 1]);
    if (flag == "--rooms") options.rooms = value;
    else if (flag == "--seconds") options.seconds = value;
    else if (flag == "--threads") options.threads = value;
    else if (flag == "--frame-bytes") options.frameBytes = value;
    else if (flag == "--rate") options.rate = value;
  }

  const std::vector<double> raw = RawRoundTripsUs(options.frameBytes, 2000);
  std::printf("raw loopback WebSocket round trip (%d B): p50 %.1f us, p99 %.1f us\n", options.frameBytes,
              Percentile(raw, 0.5), Percentile(raw, 0.99));

  platform::testing::RoomServerProcess relay(PLOVANTIX_ROOMS_SERVER, {"--max-connections", "20000", "--max-rooms", "20000"});
  if (!relay.Started()) {
    std::fprintf(stderr, "the relay did not start\n");
    return 1;
  }
  const long idleRssKb = StatusKb(relay.Pid(), "VmRSS");

  std::vector<std::unique_ptr<asio::io_context>> ios;
  for (int i = 0; i < options.threads; ++i) ios.push_back(std::make_unique<asio::io_context>(1));
  std::atomic<bool> measuring{false};
  std::vector<std::shared_ptr<Player>> players;
  const auto setupStart = Clock::now();
  for (int room = 0; room < options.rooms; ++room) {
    for (int seat = 0; seat < 2; ++seat) {
      auto player = std::make_shared<Player>(*ios[players.size() % ios.size()]);
      player->measuring = &measuring;
      if (!player->Setup(relay.Port(), "bench " + std::to_string(room), seat == 0)) {
        std::fprintf(stderr, "player %zu could not enter its room\n", players.size());
        return 1;
      }
      players.push_back(player);
    }
  }
  std::printf("%zu players in %d rooms set up in %.2f s\n", players.size(), options.rooms,
              std::chrono::duration<double>(Clock::now() - setupStart).count());

  std::mt19937 random(7);
  const auto interval = std::chrono::microseconds(1'000'000 / options.rate);
  for (auto& player : players)
    player->Start(interval, std::chrono::microseconds(random() % interval.count()), options.frameBytes);
  std::vector<std::thread> threads;
  for (auto& io : ios) threads.emplace_back([&io] { io->run(); });

  std::this_thread::sleep_for(std::chrono::seconds(2));  // warm up
  measuring = true;
  const double cpuStart = CpuSeconds(relay.Pid());
  const auto wallStart = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(options.seconds));
  const double cpu = CpuSeconds(relay.Pid()) - cpuStart;
  const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
  measuring = false;
  const long rssKb = StatusKb(relay.Pid(), "VmRSS"), peakKb = StatusKb(relay.Pid(), "VmHWM");

  for (auto& player : players) {
    asio::post(player->ws.get_executor(), [player] {
      player->stopping = true;
      player->timer.cancel();
      beast::error_code ignored;
      beast::get_lowest_layer(player->ws).socket().close(ignored);
    });
  }
  for (auto& thread : threads) thread.join();

  std::vector<double> latency;
  long sent = 0, received = 0, skipped = 0;
  for (auto& player : players) {
    latency.insert(latency.end(), player->latencyUs.begin(), player->latencyUs.end());
    sent += player->sentFrames;
    received += player->receivedFrames;
    skipped += player->skipped;
  }
  std::printf("frames: %ld sent, %ld delivered, %ld skipped by senders; %.0f delivered per second while measured\n",
              sent, received, skipped, static_cast<double>(latency.size()) / wall);
  std::printf("relay CPU: %.1f %% of one core over %.1f s\n", 100.0 * cpu / wall, wall);
  std::printf("relay memory: %ld kB resident idle, %ld kB under load, %ld kB peak\n", idleRssKb, rssKb, peakKb);
  const double p50 = Percentile(latency, 0.5), p99 = Percentile(latency, 0.99);
  std::printf("frame delivery through the relay: p50 %.1f us, p99 %.1f us\n", p50, p99);
  std::printf("added over the raw round trip: p50 %.1f us, p99 %.1f us\n", p50 - Percentile(raw, 0.5),
              p99 - Percentile(raw, 0.99));
  return 0;
}
