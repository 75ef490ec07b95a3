#include "server/services/HttpServer.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/base/Log.h"
#include "server/services/RequestHandler.h"

namespace server::services {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {
constexpr auto kIdleTimeout = std::chrono::seconds(30);
constexpr auto kShutdownGrace = std::chrono::seconds(10);
constexpr std::uint32_t kHeaderLimit = 8192;
// After an accept failed for want of descriptors (or memory), the next try waits this long: the
// listening socket stays readable meanwhile, and trying again at once would spin a core.
constexpr auto kAcceptRetry = std::chrono::milliseconds(50);

// The key the upload limit counts a client under: its IPv4 address, or the /64 network of an IPv6
// one (a single host is usually given a whole /64, so counting addresses would not hold it back).
std::string ClientKey(const tcp::socket& socket) {
  beast::error_code ec;
  const tcp::endpoint peer = socket.remote_endpoint(ec);
  if (ec) return "";
  const asio::ip::address address = peer.address();
  if (address.is_v4()) return address.to_v4().to_string();
  asio::ip::address_v6 v6 = address.to_v6();
  if (v6.is_v4_mapped()) return asio::ip::make_address_v4(asio::ip::v4_mapped, v6).to_string();
  asio::ip::address_v6::bytes_type bytes = v6.to_bytes();
  std::fill(bytes.begin() + 8, bytes.end(), 0);
  return asio::ip::address_v6(bytes).to_string() + "/64";
}

bool OutOfResources(const beast::error_code& ec) {
  return ec == asio::error::no_descriptors || ec == beast::errc::too_many_files_open_in_system ||
         ec == asio::error::no_buffer_space || ec == asio::error::no_memory;
}
}  // namespace

class HttpServer::Impl {
 public:
  class Session;

  Impl(const RequestHandler& handler, bool accessLog) : handler(handler), accessLog(accessLog) {}

  // Runs on the first context's thread, like everything else that touches the acceptor and its timer.
  // Each connection goes to the next thread's context in turn and stays there: a thread reads, answers
  // and writes its own connections, with no lock and no hand-over between threads.
  void Accept() {
    asio::io_context& next = Context(nextContext++ % (more.size() + 1));
    acceptor.async_accept(next, [this, &next](beast::error_code ec, tcp::socket socket) {
      if (!ec) {
        if (atDescriptorLimit) {
          atDescriptorLimit = false;
          platform::base::Log(platform::base::LogLevel::Info, "accepting connections again");
        }
        StartSession(std::move(socket), next);
        return Accept();
      }
      if (ec == asio::error::operation_aborted || !acceptor.is_open()) return;
      if (!OutOfResources(ec)) return Accept();  // e.g. the client gave up before we took it
      // The open connections are still served; new ones wait in the backlog until a try succeeds.
      if (!atDescriptorLimit) {
        atDescriptorLimit = true;
        platform::base::LogF(platform::base::LogLevel::Warning,
                       "cannot accept connections (%s): serving the open ones, trying again every %d ms",
                       ec.message().c_str(), static_cast<int>(kAcceptRetry.count()));
      }
      acceptRetry.expires_after(kAcceptRetry);
      acceptRetry.async_wait([this](beast::error_code waited) {
        if (!waited && acceptor.is_open()) Accept();
      });
    });
  }

  asio::io_context& Context(std::size_t index) { return index == 0 ? ioc : *more[index - 1]; }
  void StartSession(tcp::socket socket, asio::io_context& context);
  void Forget(std::uint64_t id) {
    std::lock_guard<std::mutex> lock(sessionsMutex);
    sessions.erase(id);
  }
  void BeginShutdown();

  const RequestHandler& handler;                              // answers the requests
  const bool accessLog;                                       // one line per request
  // Declared before the contexts, so destroyed after them: a session still held by a handler the
  // contexts drop when they go takes itself off this list as it dies.
  std::mutex sessionsMutex;                                   // guards sessions and nextId
  std::map<std::uint64_t, std::weak_ptr<Session>> sessions;   // open connections
  std::uint64_t nextId = 1;                                   // key of the next session
  asio::io_context ioc{1};                                    // the first thread's: acceptor, signals, connections
  std::vector<std::unique_ptr<asio::io_context>> more;        // one per further thread, for connections
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> keepRunning;  // until shutdown
  std::size_t nextContext = 0;                                // round robin over the contexts
  tcp::acceptor acceptor{ioc};                                // the listening socket
  asio::steady_timer acceptRetry{ioc};                        // the pause after a failed accept
  bool atDescriptorLimit = false;                             // the last accept failed for want of resources
  asio::signal_set signals{ioc, SIGTERM, SIGINT};             // graceful shutdown triggers
  std::atomic<bool> stopping{false};                          // no new requests once set
  std::mutex doneMutex;                                       // guards done
  std::condition_variable doneChanged;                        // the workers have finished
  bool done = false;                                          // set when Run's workers return
  std::thread watchdog;                                       // ends a shutdown that takes too long
};

class HttpServer::Impl::Session : public std::enable_shared_from_this<Session> {
 public:
  Session(Impl& server, tcp::socket socket, asio::io_context& context, std::uint64_t id)
      : server(server), context(context), stream(std::move(socket)), id(id), client(ClientKey(stream.socket())) {}
  ~Session() { server.Forget(id); }

  void Start() {
    asio::dispatch(stream.get_executor(), [self = shared_from_this()] { self->Read(); });
  }

  // Runs on the connection's thread: an idle connection closes now, a busy one after its reply.
  void Stop() {
    asio::dispatch(stream.get_executor(), [self = shared_from_this()] {
      if (!self->handling) {
        self->closedByStop = true;
        beast::error_code ignored;
        self->stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
        self->stream.socket().close(ignored);
      }
    });
  }

 private:
  void Read() {
    if (server.stopping) return Close();
    parser.emplace();
    parser->header_limit(kHeaderLimit);
    // The header first: the target decides how large a body may be (picture uploads are larger). The
    // parser would check a declared length against its limit while reading the header, so that check
    // is made here once the target is known.
    parser->body_limit(std::numeric_limits<std::uint64_t>::max());
    stream.expires_after(kIdleTimeout);
    http::async_read_header(stream, buffer, *parser, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) return self->OnRead(ec);
      const std::size_t limit = self->server.handler.BodyLimit(self->parser->get().target());
      const auto declared = self->parser->content_length();
      if (declared && *declared > limit) return self->OnRead(http::error::body_limit);
      self->parser->body_limit(limit);
      http::async_read(self->stream, self->buffer, *self->parser,
                       [self](beast::error_code readEc, std::size_t) { self->OnRead(readEc); });
    });
  }

  void OnRead(beast::error_code ec) {
    // A read can complete just before Stop closes the socket, its handler already queued: the reply
    // could not be sent any more, so the request must not take effect either.
    if (closedByStop) return;
    if (ec == http::error::end_of_stream || ec == asio::error::operation_aborted || ec == beast::error::timeout ||
        ec == asio::error::connection_reset || ec == asio::error::eof) {
      return Close();
    }
    const auto started = std::chrono::steady_clock::now();
    if (ec) {
      // A request we cannot read is answered once and the connection closed.
      const bool tooLarge = ec == http::error::body_limit || ec == http::error::header_limit ||
                            ec == http::error::buffer_overflow;
      reply = {tooLarge ? 413 : 400, tooLarge ? "Error: request too large" : "Error: malformed request"};
      return Send(false, false, "-", "-", started);
    }
    handling = true;
    const auto& request = parser->get();
    // The answer may come from the upload writer's thread: it comes back to this connection's thread,
    // and the tracked executor keeps that thread running until it has.
    auto executor = asio::require(context.get_executor(), asio::execution::outstanding_work.tracked);
    server.handler.HandleAsync(
        request.method_string(), request.target(), request.body(),
        [self = shared_from_this(), executor, started](HttpReply answer) {
          asio::dispatch(executor, [self, answer = std::move(answer), started]() mutable {
            self->reply = std::move(answer);
            const auto& request = self->parser->get();
            self->Send(request.keep_alive() && !self->server.stopping, request.method() == http::verb::head,
                       request.method_string(), request.target(), started);
          });
        },
        client, RequestHeaders{request[http::field::authorization], request[http::field::content_type]});
  }

  // `method` and `target` point into the parsed request, which stays until the next Read.
  void Send(bool keepAlive, bool head, std::string_view method, std::string_view target,
            std::chrono::steady_clock::time_point started) {
    response.emplace();
    response->version(11);
    response->result(static_cast<http::status>(reply.status));
    response->set(http::field::content_type, reply.contentType);
    response->keep_alive(keepAlive);
    response->body() = std::move(reply.body);
    response->prepare_payload();
    if (head) response->body().clear();
    if (server.accessLog) {
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
      const std::string path = RequestHandler::LogPath(target);
      std::fprintf(stderr, "access %.*s %s %d %.2fms\n", static_cast<int>(std::min<std::size_t>(method.size(), 16)),
                   method.data(), path.c_str(), reply.status, ms);
    }
    stream.expires_after(kIdleTimeout);  // a client that stops reading its reply is cut off too
    http::async_write(stream, *response, [self = shared_from_this(), keepAlive](beast::error_code ec, std::size_t) {
      self->handling = false;
      if (ec || !keepAlive) return self->Close();
      self->Read();
    });
  }

  void Close() {
    beast::error_code ignored;
    stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream.socket().close(ignored);
  }

  Impl& server;                                                   // owner
  asio::io_context& context;                                      // the thread this connection lives on
  beast::tcp_stream stream;                                       // the connection, on its context
  std::uint64_t id = 0;                                           // key in server.sessions
  std::string client;                                             // the sender's address, for the upload limit
  beast::flat_buffer buffer;                                      // bytes read ahead
  std::optional<http::request_parser<http::string_body>> parser;  // fresh per request (limits reset)
  std::optional<http::response<http::string_body>> response;      // kept alive during the write
  HttpReply reply;                                                // the handler's answer
  bool handling = false;                                          // between a read request and its reply
  bool closedByStop = false;                                      // Stop closed the socket while idle
};

void HttpServer::Impl::StartSession(tcp::socket socket, asio::io_context& context) {
  std::shared_ptr<Session> session;
  {
    std::lock_guard<std::mutex> lock(sessionsMutex);
    const std::uint64_t id = nextId++;
    session = std::make_shared<Session>(*this, std::move(socket), context, id);
    sessions.emplace(id, session);
  }
  session->Start();
}

void HttpServer::Impl::BeginShutdown() {
  if (stopping.exchange(true)) return;
  platform::base::Log(platform::base::LogLevel::Info, "shutting down: finishing the requests in flight");
  beast::error_code ignored;
  acceptor.close(ignored);
  acceptRetry.cancel();
  std::vector<std::shared_ptr<Session>> open;
  {
    std::lock_guard<std::mutex> lock(sessionsMutex);
    for (auto& [id, weak] : sessions) {
      if (auto session = weak.lock()) open.push_back(std::move(session));
    }
  }
  for (auto& session : open) session->Stop();
  keepRunning.clear();  // each thread ends once its connections have
  // A client that keeps a request half-sent must not hold the process forever.
  watchdog = std::thread([this] {
    std::unique_lock<std::mutex> lock(doneMutex);
    if (!doneChanged.wait_for(lock, kShutdownGrace, [this] { return done; })) {
      platform::base::Log(platform::base::LogLevel::Warning, "shutdown grace time over: closing the remaining connections");
      ioc.stop();
      for (auto& context : more) context->stop();
    }
  });
}

HttpServer::HttpServer(const RequestHandler& handler, bool accessLog)
    : impl(std::make_unique<Impl>(handler, accessLog)) {}

HttpServer::~HttpServer() = default;

bool HttpServer::Listen(const std::string& address, int port, std::string& error) {
  beast::error_code ec;
  const auto ip = asio::ip::make_address(address, ec);
  if (ec) {
    error = "bad listen address " + address + ": " + ec.message();
    return false;
  }
  const tcp::endpoint endpoint(ip, static_cast<unsigned short>(port));
  auto& acceptor = impl->acceptor;
  acceptor.open(endpoint.protocol(), ec);
  if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acceptor.bind(endpoint, ec);
  if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    error = "cannot listen on " + address + ":" + std::to_string(port) + ": " + ec.message();
    return false;
  }
  return true;
}

int HttpServer::BoundPort() const {
  beast::error_code ec;
  const auto endpoint = impl->acceptor.local_endpoint(ec);
  return ec ? 0 : endpoint.port();
}

void HttpServer::Run(int threads) {
  impl->signals.async_wait([this](beast::error_code ec, int) {
    if (!ec) impl->BeginShutdown();
  });
  for (int i = 1; i < threads; ++i) impl->more.push_back(std::make_unique<asio::io_context>(1));
  impl->keepRunning.push_back(asio::make_work_guard(impl->ioc));
  for (auto& context : impl->more) impl->keepRunning.push_back(asio::make_work_guard(*context));
  impl->Accept();
  std::vector<std::thread> workers;
  for (auto& context : impl->more) workers.emplace_back([&context] { context->run(); });
  impl->ioc.run();
  for (auto& worker : workers) worker.join();
  {
    std::lock_guard<std::mutex> lock(impl->doneMutex);
    impl->done = true;
  }
  impl->doneChanged.notify_all();
  if (impl->watchdog.joinable()) impl->watchdog.join();
}

}  // namespace server::services
