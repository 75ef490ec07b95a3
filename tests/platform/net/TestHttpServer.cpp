/*
 * Runs a small HTTP server for tests: the constructor opens a loopback socket and starts the
 * thread that accepts connections, and each connection gets a thread of its own. Serve reads one
 * request, records it, picks a responder added by the test or a built-in path, replies and closes
 * the connection. One mutex guards the recorded requests, the added routes and the worker list.
 * Blocking waits go through WaitReadable, which watches the stopping flag, so the destructor can
 * end and join the threads.
 */
#include "TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace platform::net::test {
namespace {
// Polls in steps of 20 ms so that a thread with nothing to read still notices stopping. True also
// covers a peer that has closed, which the next recv reports as 0 or less.
bool WaitReadable(int fd, const std::atomic<bool>& stopping) {
  while (!stopping.load()) {
    pollfd p{fd, POLLIN, 0};
    const int r = ::poll(&p, 1, 20);
    if (r > 0) return true;
    if (r < 0) return false;
  }
  return false;
}

// send may take only part of the data, so the loop goes on from what was accepted. MSG_NOSIGNAL
// keeps a client that has already gone from killing the test process with SIGPIPE.
void SendAll(int fd, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

std::string QueryValue(const std::string& target, const std::string& key) {
  const auto q = target.find('?');
  if (q == std::string::npos) return "";
  const std::string needle = key + "=";
  auto at = target.find(needle, q);
  if (at == std::string::npos) return "";
  at += needle.size();
  return target.substr(at, target.find('&', at) - at);
}

// Starts at the first line break, which skips the request line. Names match in either case; a
// missing header and an empty one both give "".
std::string HeaderValue(const std::string& head, const std::string& name) {
  std::size_t lineStart = head.find("\r\n");
  while (lineStart != std::string::npos && lineStart + 2 < head.size()) {
    const std::size_t begin = lineStart + 2;
    const std::size_t end = head.find("\r\n", begin);
    const std::string line = head.substr(begin, end - begin);
    const auto colon = line.find(':');
    if (colon != std::string::npos && strcasecmp(line.substr(0, colon).c_str(), name.c_str()) == 0) {
      auto value = line.substr(colon + 1);
      value.erase(0, value.find_first_not_of(' '));
      return value;
    }
    lineStart = end;
  }
  return "";
}

// Each line in extraHeaders must bring its own line break, because the blank line that ends the
// head follows directly.
std::string Reply(int code, const std::string& body, const std::string& extraHeaders = "") {
  return "HTTP/1.1 " + std::to_string(code) + " X\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nContent-Type: text/plain; charset=utf-8\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}
}  // namespace

TestHttpServer::TestHttpServer() {
  listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  ::bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::listen(listenFd, 16);
  // Port 0 let the system choose, so the real number has to be read back after bind.
  socklen_t len = sizeof addr;
  ::getsockname(listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
  port = ntohs(addr.sin_port);
  acceptor = std::thread([this] { AcceptLoop(); });
}

TestHttpServer::~TestHttpServer() {
  stopping.store(true);
  // The acceptor goes first, since after it no worker can be added. The workers are joined outside
  // the lock because Serve takes the same mutex, and holding it here would deadlock.
  acceptor.join();
  std::vector<std::thread> toJoin;
  {
    std::lock_guard lock(mutex);
    toJoin.swap(workers);
  }
  for (auto& t : toJoin) t.join();
  ::close(listenFd);
}

std::string TestHttpServer::Url(const std::string& target) const {
  return "http://127.0.0.1:" + std::to_string(port) + target;
}

void TestHttpServer::Route(std::string prefix, Responder responder) {
  std::lock_guard lock(mutex);
  routes.emplace_back(std::move(prefix), std::move(responder));
}

std::string TestHttpServer::Response(int code, const std::string& body) { return Reply(code, body); }

std::vector<ReceivedRequest> TestHttpServer::Received() const {
  std::lock_guard lock(mutex);
  return received;
}

void TestHttpServer::AcceptLoop() {
  while (WaitReadable(listenFd, stopping)) {
    const int fd = ::accept(listenFd, nullptr, nullptr);
    if (fd < 0) continue;
    std::lock_guard lock(mutex);
    workers.emplace_back([this, fd] { Serve(fd); });
  }
}

void TestHttpServer::Serve(int fd) {
  std::string data;
  char buffer[4096];
  std::size_t headEnd = std::string::npos;
  std::size_t wanted = 0;
  while (WaitReadable(fd, stopping)) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
    if (headEnd == std::string::npos) {
      headEnd = data.find("\r\n\r\n");
      if (headEnd == std::string::npos) continue;
      const std::string length = HeaderValue(data.substr(0, headEnd + 2), "Content-Length");
      wanted = length.empty() ? 0 : std::strtoul(length.c_str(), nullptr, 10);
    }
    // With the head ending at offset 60 and a Content-Length of 5, reading stops once 69 bytes are
    // in.
    if (data.size() >= headEnd + 4 + wanted) break;
  }
  if (headEnd == std::string::npos) {
    ::close(fd);
    return;
  }
  const std::string head = data.substr(0, headEnd + 2);
  ReceivedRequest request;
  const auto firstSpace = head.find(' ');
  const auto secondSpace = head.find(' ', firstSpace + 1);
  request.method = head.substr(0, firstSpace);
  request.target = head.substr(firstSpace + 1, secondSpace - firstSpace - 1);
  request.contentType = HeaderValue(head, "Content-Type");
  request.body = data.substr(headEnd + 4, wanted);
  {
    // Recorded before any reply goes out, so a client that has its answer finds the request in
    // Received().
    std::lock_guard lock(mutex);
    received.push_back(request);
  }
  const std::string path = request.target.substr(0, request.target.find('?'));
  Responder own;
  {
    std::lock_guard lock(mutex);
    for (const auto& [prefix, responder] : routes) {
      // There is no break: when several prefixes match, the one added last wins. The copy lets the
      // responder run without the lock, so it may itself call Received().
      if (path.rfind(prefix, 0) == 0) own = responder;
    }
  }
  if (own) {
    const std::string reply = own(request);
    if (!reply.empty()) SendAll(fd, reply);
    while (reply.empty() && WaitReadable(fd, stopping)) {
      if (::recv(fd, buffer, sizeof buffer, 0) <= 0) break;
    }
  } else if (path == "/echo") {
    SendAll(fd, Reply(200, request.body));
  } else if (path == "/hello") {
    SendAll(fd, Reply(200, "Hello, runner"));
  } else if (path == "/bytes") {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    SendAll(fd, Reply(200, bytes));
  } else if (path == "/big") {
    SendAll(fd, Reply(200, std::string(std::strtoul(QueryValue(request.target, "n").c_str(), nullptr, 10), 'x')));
  } else if (path == "/stream") {
    const std::size_t n = std::strtoul(QueryValue(request.target, "n").c_str(), nullptr, 10);
    SendAll(fd, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n");
    for (std::size_t sent = 0; sent < n && !stopping.load();) {
      // For n=2500 the chunks are 1024, 1024 and 452 bytes, announced in hex as 400, 400 and 1c4.
      const std::size_t chunk = std::min<std::size_t>(1024, n - sent);
      char size[32];
      std::snprintf(size, sizeof size, "%zx\r\n", chunk);
      SendAll(fd, size + std::string(chunk, 'y') + "\r\n");
      sent += chunk;
    }
    SendAll(fd, "0\r\n\r\n");
  } else if (path == "/status") {
    SendAll(fd, Reply(std::atoi(QueryValue(request.target, "code").c_str()), "Server says no"));
  } else if (path == "/redirect") {
    SendAll(fd, Reply(302, "", "Location: " + QueryValue(request.target, "to") + "\r\n"));
  } else if (path == "/slow") {
    while (WaitReadable(fd, stopping)) {
      if (::recv(fd, buffer, sizeof buffer, 0) <= 0) break;
    }
  } else {
    SendAll(fd, Reply(404, "not found"));
  }
  ::close(fd);
}

}  // namespace platform::net::test
