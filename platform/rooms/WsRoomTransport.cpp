#include "platform/rooms/WsRoomTransport.h"

#include "platform/rooms/RoomProtocol.h"

#include <utility>  // Boost 1.74's Asio needs std::exchange declared under C++20

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform::rooms {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using SteadyClock = std::chrono::steady_clock;

struct WsRoomTransport::Loop {
  asio::io_context io{1};
  std::thread thread;
};

struct WsRoomTransport::Impl : std::enable_shared_from_this<Impl> {
  explicit Impl(asio::io_context& io) : io(io), work(asio::make_work_guard(io)), ws(io), heartbeat(io), resolver(io) {}

  // Everything below runs on the socket thread.
  void DoOpen(std::string host, std::uint16_t port, std::string path) {
    if (started) return Finish("already opened");
    started = true;
    resolver.async_resolve(host, std::to_string(port),
                           [self = shared_from_this(), host, port, path](beast::error_code ec, tcp::resolver::results_type results) {
                             if (ec) return self->Finish("cannot resolve " + host + ": " + ec.message());
                             beast::get_lowest_layer(self->ws).expires_after(std::chrono::seconds(5));
                             beast::get_lowest_layer(self->ws).async_connect(
                                 results, [self, host, port, path](beast::error_code ec, const tcp::endpoint&) {
                                   if (ec) return self->Finish("cannot connect: " + ec.message());
                                   self->Handshake(host + ":" + std::to_string(port), path);
                                 });
                           });
  }

  void Handshake(const std::string& hostPort, const std::string& path) {
    beast::get_lowest_layer(ws).expires_never();
    beast::get_lowest_layer(ws).socket().set_option(tcp::no_delay(true));
    websocket::stream_base::timeout timeout = websocket::stream_base::timeout::suggested(beast::role_type::client);
    timeout.handshake_timeout = std::chrono::seconds(5);
    timeout.idle_timeout = websocket::stream_base::none();  // the heartbeat watches the relay
    ws.set_option(timeout);
    ws.binary(true);
    ws.read_message_max(8 * 1024 * 1024);
    ws.async_handshake(hostPort, path, [self = shared_from_this()](beast::error_code ec) {
      if (ec) return self->Finish("handshake failed: " + ec.message());
      self->open = true;
      self->lastReceived = SteadyClock::now();
      self->Push({Event::Kind::Opened, {}, {}});
      self->Read();
      self->Write();
    });
  }

  void Read() {
    ws.async_read(buffer, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) {
        return self->Finish(ec == websocket::error::closed ? "closed by the relay" : "connection lost: " + ec.message());
      }
      self->lastReceived = SteadyClock::now();
      const auto data = self->buffer.cdata();
      const std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t*>(data.data()), data.size());
      PongMessage pong;
      if (DecodeRoomMessage(bytes, pong)) {
        if (pong.token == self->pingToken) {
          self->pingMs = static_cast<int>(
              std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - self->pingSent).count());
        }
      } else {
        self->Push({Event::Kind::Message, std::vector<std::uint8_t>(bytes.begin(), bytes.end()), {}});
      }
      self->buffer.consume(self->buffer.size());
      self->Read();
    });
  }

  void Enqueue(std::vector<std::uint8_t> bytes, bool text) {
    if (finished) return;
    outgoing.push_back({std::move(bytes), text});
    if (open && !writing) Write();
  }

  void Write() {
    if (writing || outgoing.empty() || finished) return;
    writing = true;
    inFlight = std::move(outgoing.front());
    outgoing.pop_front();
    ws.text(inFlight.text);
    ws.async_write(asio::buffer(inFlight.bytes), [self = shared_from_this()](beast::error_code ec, std::size_t) {
      self->writing = false;
      if (ec) return self->Finish("send failed: " + ec.message());
      if (self->closing && self->outgoing.empty()) return self->DoCloseNow();
      self->Write();
    });
  }

  void Beat() {
    if (finished || heartbeatInterval.count() <= 0) return;
    if (SteadyClock::now() - lastReceived > heartbeatTimeout) {
      Finish("the relay stopped answering");
      return AbortSocket();
    }
    pingToken++;
    pingSent = SteadyClock::now();
    Enqueue(EncodeRoomMessage(PingMessage{pingToken}), false);
    heartbeat.expires_after(heartbeatInterval);
    heartbeat.async_wait([self = shared_from_this()](beast::error_code ec) {
      if (!ec) self->Beat();
    });
  }

  void DoClose() {
    if (finished) return;
    if (!open) {
      Finish("closed");
      return AbortSocket();
    }
    closing = true;
    if (!writing) DoCloseNow();
  }

  void DoCloseNow() {
    if (closeSent) return;
    closeSent = true;
    ws.async_close(websocket::close_code::normal, [self = shared_from_this()](beast::error_code) {
      self->Finish("closed");
      self->AbortSocket();
    });
  }

  void AbortSocket() {
    heartbeat.cancel();
    beast::error_code ignored;
    beast::get_lowest_layer(ws).socket().shutdown(tcp::socket::shutdown_both, ignored);
    beast::get_lowest_layer(ws).socket().close(ignored);
  }

  void Finish(std::string reason) {
    if (finished) return;
    finished = true;
    heartbeat.cancel();
    Push({Event::Kind::Closed, {}, std::move(reason)});
  }

  void Push(Event event) {
    {
      std::lock_guard lock(mutex);
      events.push_back(std::move(event));
    }
    ready.notify_all();
  }

  struct Outgoing {
    std::vector<std::uint8_t> bytes;
    bool text = false;
  };

  asio::io_context& io;
  asio::executor_work_guard<asio::io_context::executor_type> work;
  websocket::stream<beast::tcp_stream> ws;
  asio::steady_timer heartbeat;
  tcp::resolver resolver;
  beast::flat_buffer buffer;
  std::deque<Outgoing> outgoing;
  Outgoing inFlight;
  bool started = false, open = false, writing = false, closing = false, closeSent = false, finished = false;
  std::chrono::milliseconds heartbeatInterval{0}, heartbeatTimeout{0};
  SteadyClock::time_point lastReceived, pingSent;
  std::uint32_t pingToken = 0;
  std::atomic<int> pingMs{0};
  // Shared with the game's thread.
  std::mutex mutex;
  std::condition_variable ready;
  std::vector<Event> events;
};

WsRoomTransport::WsRoomTransport() : loop(std::make_unique<Loop>()), impl(std::make_shared<Impl>(loop->io)) {
  loop->thread = std::thread([io = &loop->io] { io->run(); });
}

WsRoomTransport::~WsRoomTransport() {
  asio::post(loop->io, [impl = impl] {
    impl->finished = true;
    impl->AbortSocket();
    impl->resolver.cancel();
    impl->work.reset();
  });
  // Beast may keep a close-handshake timer pending for seconds: stop rather than wait for it. The
  // handlers left behind are freed with the io_context, after `impl` has let go of the state.
  asio::post(loop->io, [io = &loop->io] { io->stop(); });
  loop->thread.join();
}

void WsRoomTransport::Open(const std::string& host, std::uint16_t port, const std::string& path) {
  asio::post(impl->io, [impl = impl, host, port, path] { impl->DoOpen(host, port, path); });
}

void WsRoomTransport::Send(std::vector<std::uint8_t> bytes) {
  asio::post(impl->io, [impl = impl, bytes = std::move(bytes)]() mutable { impl->Enqueue(std::move(bytes), false); });
}

void WsRoomTransport::SendText(std::string text) {
  asio::post(impl->io, [impl = impl, text = std::move(text)] {
    impl->Enqueue(std::vector<std::uint8_t>(text.begin(), text.end()), true);
  });
}

void WsRoomTransport::StartHeartbeat(std::chrono::milliseconds interval, std::chrono::milliseconds timeout) {
  asio::post(impl->io, [impl = impl, interval, timeout] {
    impl->heartbeatInterval = interval;
    impl->heartbeatTimeout = timeout;
    impl->heartbeat.cancel();
    impl->Beat();
  });
}

void WsRoomTransport::StopHeartbeat() {
  asio::post(impl->io, [impl = impl] {
    impl->heartbeatInterval = std::chrono::milliseconds(0);
    impl->heartbeat.cancel();
  });
}

void WsRoomTransport::Close() {
  asio::post(impl->io, [impl = impl] { impl->DoClose(); });
}

void WsRoomTransport::Abort() {
  asio::post(impl->io, [impl = impl] { impl->AbortSocket(); });
}

std::vector<RoomTransport::Event> WsRoomTransport::TakeEvents() {
  std::lock_guard lock(impl->mutex);
  return std::exchange(impl->events, {});
}

bool WsRoomTransport::WaitForQueued(const std::function<bool(const Event&)>& match, std::chrono::milliseconds timeout) {
  std::unique_lock lock(impl->mutex);
  return impl->ready.wait_for(lock, timeout, [&] { return std::any_of(impl->events.begin(), impl->events.end(), match); });
}

int WsRoomTransport::PingMs() const { return impl->pingMs.load(); }

}  // namespace platform::rooms
