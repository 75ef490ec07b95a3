#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 and a port chosen by the OS, one thread per connection.
// Routes: /echo (the request body back), /hello (a short text), /bytes (0..255), /big?n=N (N bytes with
// a declared length), /stream?n=N (N bytes, chunked, no declared length), /status?code=C, /slow (never
// answers), /redirect?to=URL (302 to URL); a test adds its own routes by path prefix.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::net::test {

struct ReceivedRequest {
  std::string method;       // "GET", "POST"
  std::string target;       // path and query
  std::string contentType;  // value of the Content-Type header
  std::string body;         // request body
};

class TestHttpServer {
 public:
  TestHttpServer();
  ~TestHttpServer();

  int Port() const { return port; }
  std::string Url(const std::string& target) const;  // "http://127.0.0.1:PORT" + target
  std::vector<ReceivedRequest> Received() const;     // requests read so far, in arrival order

  // The raw reply (status line, headers and body) to requests whose path starts with `prefix`, asked
  // before the built-in routes; "" leaves the request unanswered until the client goes.
  using Responder = std::function<std::string(const ReceivedRequest&)>;
  void Route(std::string prefix, Responder responder);
  static std::string Response(int code, const std::string& body);  // a whole reply with its length

 private:
  void AcceptLoop();
  void Serve(int fd);

  int listenFd = -1;                       // listening socket
  int port = 0;                            // port the OS gave
  std::atomic<bool> stopping{false};       // tells every thread to finish
  mutable std::mutex mutex;                // guards received and workers
  std::vector<ReceivedRequest> received;   // what clients sent
  std::vector<std::pair<std::string, Responder>> routes;  // the test's own, by path prefix
  std::vector<std::thread> workers;        // one per accepted connection
  std::thread acceptor;                    // runs AcceptLoop
};

}  // namespace platform::net::test
