#pragma once
// The game's HTTP client on libcurl's multi interface. Nothing runs on another thread: the game calls
// Poll() once per frame, which moves every transfer along without blocking and completes the requests
// whose transfer has ended. Only http and https addresses are fetched (redirects included).

#include "platform/net/FormEncoding.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform::net {

class HttpRequest;

struct HttpLimits {
  long connectTimeoutMs = 10000;            // giving up on connecting (name lookup included)
  long totalTimeoutMs = 30000;              // giving up on the whole transfer
  std::size_t maxReplyBytes = 8u << 20;     // a larger reply fails with an error instead of being cut short
  // Connections to loopback, private and link-local addresses (NetAddress::IsLocal) fail with the
  // error "address not allowed": checked on the address a name resolved to, for redirects too.
  bool refuseLocalAddresses = false;
};

// A request with more than a form: its own headers (an authorisation) and any body type (a multipart
// upload). Header lines must not hold CR or LF; such a request fails at once.
struct HttpCall {
  std::string url;
  bool post = false;                   // POST with `body`, else GET
  std::string body;                    // sent with posts
  std::string contentType;             // of the body; "" = a form
  std::vector<std::string> headers;    // "Name: value" lines
};

class HttpClient {
 public:
  explicit HttpClient(HttpLimits limits = {});
  ~HttpClient();  // transfers still running end with the error "cancelled"
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts a POST of an HTML form; the request is returned at once and completes in a later Poll().
  std::shared_ptr<HttpRequest> PostForm(const std::string& url, const FormFields& fields);
  std::shared_ptr<HttpRequest> Get(const std::string& url);  // starts a plain GET
  std::shared_ptr<HttpRequest> Send(const HttpCall& call);   // starts a request with its headers

  void Poll();                            // once per frame; never blocks, no work when nothing runs
  bool WaitForActivity(int timeoutMs);    // blocks until a socket is ready or the time is up (tools and tests)
  // Moves every live client's transfers along until none is running or `timeoutMs` has passed; true
  // when none is left. The headless runner calls it between frames, so that a reply arrives in the
  // frame after its request, however fast the frames run.
  static bool FinishAll(int timeoutMs);
  std::size_t ActiveCount() const { return transfers.size(); }  // transfers still running
  const HttpLimits& Limits() const { return limits; }
  void SetLimits(const HttpLimits& newLimits) { limits = newLimits; }  // applies to requests started later
  // The User-Agent every client of the process sends (the executable sets the product's name at
  // start-up; "" sends none). Main thread only.
  static void SetUserAgent(std::string agent) { userAgent = std::move(agent); }

 private:
  struct Transfer;

  std::shared_ptr<HttpRequest> Start(const std::string& url, bool post, std::string formBody,
                                     const HttpCall* call = nullptr);
  void Complete(Transfer& transfer, int curlCode);
  static std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user);  // curl's body sink

  HttpLimits limits;                                  // applied to each new request
  void* multi = nullptr;                              // the CURLM handle (kept opaque to callers)
  std::vector<std::unique_ptr<Transfer>> transfers;   // running transfers, each with its easy handle
  static inline std::vector<HttpClient*> live;        // every client that exists (main thread only)
  static inline std::string userAgent;                // sent with every request ("" = none)
};

}  // namespace platform::net
