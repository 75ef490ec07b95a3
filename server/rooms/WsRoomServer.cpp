#include "server/rooms/WsRoomServer.h"

#include "platform/base/Log.h"
#include "server/rooms/RoomHub.h"

#include <utility>  // Boost 1.74's Asio needs std::exchange declared under C++20

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <deque>
#include <unordered_map>

namespace server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

class Session;

}  // namespace

struct WsRoomServer::Impl : RoomOutbox {
  explicit Impl(const RoomServerSettings& settings)
      : settings(settings), io(1), acceptor(io), signals(io, SIGINT, SIGTERM),
        hub(settings, *this, std::random_device{}()) {}

  void Send(ConnectionId to, RoomPacket packet) override;
  void Close(ConnectionId who, std::string_view reason) override;
  void Accept();
  void Forget(ConnectionId id, bool dropped);  // a session ended

  RoomServerSettings settings;
  asio::io_context io;
  tcp::acceptor acceptor;
  asio::signal_set signals;
  RoomHub hub;
  ConnectionId nextId = 1;
  std::unordered_map<ConnectionId, std::shared_ptr<Session>> sessions;
};

namespace {

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(WsRoomServer::Impl& server, ConnectionId id, tcp::socket socket)
      : server(server), id(id), ws(std::move(socket)) {}

  void Start() {
    beast::get_lowest_layer(ws).socket().set_option(tcp::no_delay(true));
    websocket::stream_base::timeout timeout;
    timeout.handshake_timeout = std::chrono::seconds(5);
    // Clients ping every heartbeat; silence this long means the player dropped.
    timeout.idle_timeout = std::chrono::milliseconds(server.settings.timeoutMs);
    timeout.keep_alive_pings = false;
    ws.set_option(timeout);
    ws.read_message_max(server.settings.maxMessageBytes);
    ws.binary(true);
    ws.set_option(websocket::stream_base::decorator(
        [](websocket::response_type& res) { res.set(beast::http::field::server, "plovantix-rooms"); }));
    ws.async_accept([self = shared_from_this()](beast::error_code ec) {
      if (ec) return self->End(true);
      self->open = true;
      self->server.hub.Open(self->id, RoomHub::Clock::now());
      self->Read();
    });
  }

  void Enqueue(RoomPacket packet) {
    if (closing) return;
    const std::size_t size = packet.bytes->size();
    if (packet.streamView != 0) {
      // Frames are never queued behind one another: a newer update replaces an unsent one of its view.
      for (std::size_t i = 0; i < queue.size(); ++i) {
        if (queue[i].streamView != packet.streamView) continue;
        queuedBytes = queuedBytes - queue[i].bytes->size() + size;
        queue[i] = std::move(packet);
        return;
      }
    }
    queuedBytes += size;
    queue.push_back(std::move(packet));
    if (queuedBytes > server.settings.maxQueuedBytes) {
      // A reader this far behind is as good as gone; the logic may be iterating a room right now.
      closing = true;
      queue.clear();
      queuedBytes = 0;
      asio::post(server.io, [self = shared_from_this()] {
        platform::Log(platform::LogLevel::Info, "rooms: closing a client that stopped reading");
        self->server.hub.Closed(self->id, true);
        self->Abort();
      });
      return;
    }
    if (!writing) Write();
  }

  void CloseAfterQueue() {
    closing = true;
    if (!writing) Shutdown();
  }

  void Abort() {
    beast::error_code ignored;
    beast::get_lowest_layer(ws).socket().close(ignored);
  }

 private:
  void Read() {
    ws.async_read(buffer, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) return self->End(ec != websocket::error::closed);
      const auto data = self->buffer.cdata();
      self->server.hub.Receive(self->id, {static_cast<const std::uint8_t*>(data.data()), data.size()},
                               self->ws.got_binary(), RoomHub::Clock::now());
      self->buffer.consume(self->buffer.size());
      self->Read();
    });
  }

  void Write() {
    if (queue.empty()) {
      writing = false;
      if (closing) Shutdown();
      return;
    }
    writing = true;
    inFlight = std::move(queue.front());
    queue.pop_front();
    queuedBytes -= inFlight.bytes->size();
    ws.async_write(asio::buffer(*inFlight.bytes), [self = shared_from_this()](beast::error_code ec, std::size_t) {
      self->inFlight = {};
      if (ec) {
        self->queue.clear();
        self->writing = false;
        return self->Abort();  // the pending read fails next and ends the session
      }
      self->Write();
    });
  }

  void Shutdown() {
    if (shutDown) return;
    shutDown = true;
    ws.async_close(websocket::close_code::policy_error, [self = shared_from_this()](beast::error_code) { self->Abort(); });
  }

  void End(bool dropped) {
    if (ended) return;
    ended = true;
    if (open) server.Forget(id, dropped);
    else server.sessions.erase(id);
  }

  WsRoomServer::Impl& server;
  ConnectionId id = 0;
  websocket::stream<beast::tcp_stream> ws;
  beast::flat_buffer buffer;          // the message being read
  std::deque<RoomPacket> queue;       // outgoing, not yet handed to the socket
  RoomPacket inFlight;                // the message being written while `writing`
  std::size_t queuedBytes = 0;
  bool open = false;                  // the handshake completed and the hub knows the connection
  bool writing = false;
  bool closing = false;               // no more sends; close once the queue is written
  bool shutDown = false;              // the close frame is under way
  bool ended = false;
};

}  // namespace

void WsRoomServer::Impl::Send(ConnectionId to, RoomPacket packet) {
  if (const auto it = sessions.find(to); it != sessions.end()) it->second->Enqueue(std::move(packet));
}

void WsRoomServer::Impl::Close(ConnectionId who, std::string_view) {
  if (const auto it = sessions.find(who); it != sessions.end()) it->second->CloseAfterQueue();
}

void WsRoomServer::Impl::Forget(ConnectionId id, bool dropped) {
  hub.Closed(id, dropped);
  sessions.erase(id);
}

void WsRoomServer::Impl::Accept() {
  acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
    if (ec == asio::error::operation_aborted) return;
    if (!ec) {
      if (sessions.size() >= settings.maxConnections) {
        beast::error_code ignored;
        socket.close(ignored);
      } else {
        const ConnectionId id = nextId++;
        auto session = std::make_shared<Session>(*this, id, std::move(socket));
        sessions.emplace(id, session);
        session->Start();
      }
    }
    Accept();
  });
}

WsRoomServer::WsRoomServer(const RoomServerSettings& settings) : impl(std::make_unique<Impl>(settings)) {}

WsRoomServer::~WsRoomServer() = default;

bool WsRoomServer::Listen(std::string& error) {
  beast::error_code ec;
  const asio::ip::address address = asio::ip::make_address(impl->settings.address, ec);
  if (ec) {
    error = "bad address " + impl->settings.address;
    return false;
  }
  const tcp::endpoint endpoint(address, impl->settings.port);
  impl->acceptor.open(endpoint.protocol(), ec);
  if (!ec) impl->acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) impl->acceptor.bind(endpoint, ec);
  if (!ec) impl->acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    error = "cannot listen on " + impl->settings.address + ":" + std::to_string(impl->settings.port) + ": " +
            ec.message();
    return false;
  }
  return true;
}

std::uint16_t WsRoomServer::Port() const {
  beast::error_code ec;
  const tcp::endpoint endpoint = impl->acceptor.local_endpoint(ec);
  return ec ? 0 : endpoint.port();
}

void WsRoomServer::Run() {
  impl->signals.async_wait([this](beast::error_code, int) { Stop(); });
  impl->Accept();
  impl->io.run();
}

void WsRoomServer::Stop() {
  asio::post(impl->io, [impl = impl.get()] {
    beast::error_code ignored;
    impl->acceptor.close(ignored);
    impl->io.stop();
  });
}

}  // namespace server
