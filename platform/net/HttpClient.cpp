#include "platform/net/HttpClient.h"

#include "platform/base/Log.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/NetAddress.h"

#include <curl/curl.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <utility>

namespace platform::net {

struct HttpClient::Transfer {
  CURL* easy = nullptr;                    // curl's handle for this transfer
  std::shared_ptr<HttpRequest> request;    // completed when the transfer ends
  std::string formBody;                    // POST body; curl reads it until the transfer ends
  curl_slist* headers = nullptr;           // the request's own header lines, freed with the transfer
  std::size_t maxBytes = 0;                // reply size cap of this transfer
  bool overCap = false;                    // the reply passed the cap (told apart from other write failures)
  bool refusedAddress = false;             // a connection to a local address was refused
  char errorDetail[CURL_ERROR_SIZE] = {};  // curl's own wording of a failure
};

namespace {
CURLM* AsMulti(void* handle) { return static_cast<CURLM*>(handle); }

// curl_global_init must run once before any handle exists; the process keeps curl until it exits.
bool InitCurlOnce() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ok;
}

// Runs for every connection curl makes, after the name is resolved: the one place that sees the
// address actually reached, whatever the URL said and wherever a redirect went. `user` is the
// transfer's flag that tells the refusal apart from other connection failures.
curl_socket_t OpenPublicSocket(void* user, curlsocktype, curl_sockaddr* address) {
  if (NetAddress::IsLocal(&address->addr)) {
    *static_cast<bool*>(user) = true;
    return CURL_SOCKET_BAD;
  }
  return ::socket(address->family, address->socktype, address->protocol);
}

std::string OverCapMessage(std::size_t maxBytes) {
  return "reply larger than " + std::to_string(maxBytes) + " bytes";
}
}  // namespace

// Appends to the request's body; returning less than given makes curl abort with CURLE_WRITE_ERROR.
std::size_t HttpClient::WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  std::string& body = transfer->request->MutableBody();
  if (bytes > transfer->maxBytes - body.size()) {
    transfer->overCap = true;
    return 0;
  }
  body.append(data, bytes);
  return bytes;
}

HttpClient::HttpClient(HttpLimits startLimits) : limits(startLimits) {
  if (InitCurlOnce()) multi = curl_multi_init();
  if (!multi) base::Log(base::LogLevel::Error, "HTTP client: libcurl could not be initialised; every request will fail");
  live.push_back(this);
}

HttpClient::~HttpClient() {
  std::erase(live, this);
  for (auto& transfer : transfers) {
    curl_multi_remove_handle(AsMulti(multi), transfer->easy);
    curl_easy_cleanup(transfer->easy);
    curl_slist_free_all(transfer->headers);
    transfer->request->MutableBody().clear();
    transfer->request->Finish(0, "cancelled");
  }
  transfers.clear();
  if (multi) curl_multi_cleanup(AsMulti(multi));
}

std::shared_ptr<HttpRequest> HttpClient::PostForm(const std::string& url, const FormFields& fields) {
  return Start(url, true, EncodeForm(fields));
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url) { return Start(url, false, {}); }

std::shared_ptr<HttpRequest> HttpClient::Send(const HttpCall& call) {
  const auto bad = [](const std::string& line) { return line.find_first_of("\r\n") != std::string::npos; };
  if (bad(call.contentType) || std::any_of(call.headers.begin(), call.headers.end(), bad)) {
    auto request = std::make_shared<HttpRequest>(call.url);
    request->Finish(0, "header with a line break");
    return request;
  }
  return Start(call.url, call.post, call.body, &call);
}

std::shared_ptr<HttpRequest> HttpClient::Start(const std::string& url, bool post, std::string formBody,
                                               const HttpCall* call) {
  auto request = std::make_shared<HttpRequest>(url);
  CURL* easy = multi ? curl_easy_init() : nullptr;
  if (!easy) {
    request->Finish(0, "HTTP client unavailable");
    return request;
  }
  auto transfer = std::make_unique<Transfer>();
  transfer->easy = easy;
  transfer->request = request;
  transfer->maxBytes = limits.maxReplyBytes;

  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorDetail);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // Outside addresses (pictures named in a reply) must not reach file:, ftp: or other schemes.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
  // A declared length over the cap is refused before any of the body arrives.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxReplyBytes));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  if (limits.refuseLocalAddresses) {
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &OpenPublicSocket);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, &transfer->refusedAddress);
  }
  if (!userAgent.empty()) curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent.c_str());  // libcurl keeps a copy
  if (post) {
    transfer->formBody = std::move(formBody);
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->formBody.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->formBody.size()));
  }
  if (call) {
    for (const std::string& line : call->headers) transfer->headers = curl_slist_append(transfer->headers, line.c_str());
    if (!call->contentType.empty()) {
      transfer->headers = curl_slist_append(transfer->headers, ("Content-Type: " + call->contentType).c_str());
    }
    // A large body would otherwise wait a second for "100 Continue" first.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
  }
  if (curl_multi_add_handle(AsMulti(multi), easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    curl_slist_free_all(transfer->headers);
    request->Finish(0, "HTTP client could not start the request");
    return request;
  }
  transfers.push_back(std::move(transfer));
  return request;
}

void HttpClient::Poll() {
  if (transfers.empty()) return;
  int running = 0;
  curl_multi_perform(AsMulti(multi), &running);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(AsMulti(multi), &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    // The message belongs to curl and is gone once its handle is removed: copy what is needed first.
    CURL* easy = message->easy_handle;
    const int code = message->data.result;
    Transfer* transfer = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
    if (transfer) Complete(*transfer, code);
  }
}

bool HttpClient::WaitForActivity(int timeoutMs) {
  if (transfers.empty()) return false;
  int ready = 0;
  curl_multi_poll(AsMulti(multi), nullptr, 0, timeoutMs, &ready);
  return ready > 0;
}

bool HttpClient::FinishAll(int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    bool running = false;
    for (HttpClient* client : live) {
      client->Poll();
      running |= !client->transfers.empty();
    }
    if (!running) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    for (HttpClient* client : live) client->WaitForActivity(1);
  }
}

void HttpClient::Complete(Transfer& transfer, int curlCode) {
  long status = 0;
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
  std::string error;
  const auto code = static_cast<CURLcode>(curlCode);
  if (transfer.refusedAddress) {
    error = "address not allowed";
  } else if (transfer.overCap || code == CURLE_FILESIZE_EXCEEDED) {
    error = OverCapMessage(transfer.maxBytes);
  } else if (code != CURLE_OK) {
    error = transfer.errorDetail[0] ? transfer.errorDetail : curl_easy_strerror(code);
  } else if (status >= 400) {
    error = "HTTP " + std::to_string(status);
  }
  // A transfer that broke off leaves a partial body, which must never pass for the reply.
  if (code != CURLE_OK) transfer.request->MutableBody().clear();
  transfer.request->Finish(status, std::move(error));

  curl_multi_remove_handle(AsMulti(multi), transfer.easy);
  curl_easy_cleanup(transfer.easy);
  curl_slist_free_all(transfer.headers);
  transfer.headers = nullptr;
  auto it = std::find_if(transfers.begin(), transfers.end(),
                         [&](const std::unique_ptr<Transfer>& t) { return t.get() == &transfer; });
  if (it != transfers.end()) {
    std::swap(*it, transfers.back());
    transfers.pop_back();
  }
}

}  // namespace platform::net
