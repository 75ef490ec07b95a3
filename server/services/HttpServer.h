#pragma once
// The HTTP/1.1 front of the service (Boost.Beast, asynchronous; each worker thread serves its own connections).
// Requests go to RequestHandler; the server itself keeps no state beyond open connections, so any
// number of instances can stand behind one load balancer.

#include <memory>
#include <string>

namespace server::services {

class RequestHandler;

class HttpServer {
 public:
  HttpServer(const RequestHandler& handler, bool accessLog);
  ~HttpServer();

  // Binds and listens; false with a clear `error` (for example the port is in use).
  bool Listen(const std::string& address, int port, std::string& error);
  int BoundPort() const;  // the port actually bound (useful after asking for port 0)

  // Serves until SIGTERM or SIGINT; requests being handled then are finished and answered, idle
  // connections are closed, and Run returns (after at most a few seconds).
  void Run(int threads);

 private:
  class Impl;
  std::unique_ptr<Impl> impl;  // keeps Beast out of this header
};

}  // namespace server::services
