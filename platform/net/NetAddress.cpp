/*
 * Decides whether an address points at the machine or its local network, and takes the host out of
 * a URL for that question. Socket addresses and IP literals both end in the same two range checks,
 * one per IP version, so the answers agree. A name that is not a literal gets no answer before it
 * is resolved.
 */
#include "platform/net/NetAddress.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

namespace platform::net {

namespace {

// Takes host byte order, so the first octet is the top byte. The mask keeps 172.16 to 172.31: a
// second octet of 31 (0x1F) masks to 16 and is local, 32 (0x20) masks to 32 and is not.
bool IsLocalV4(std::uint32_t hostOrder) {
  const std::uint32_t a = hostOrder >> 24, b = (hostOrder >> 16) & 0xFF;
  return a == 0 || a == 127 || a == 10 || (a == 172 && (b & 0xF0) == 16) || (a == 192 && b == 168) ||
         (a == 169 && b == 254);
}

bool IsLocalV6(const std::uint8_t (&bytes)[16]) {
  static constexpr std::uint8_t kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  if (std::memcmp(bytes, kMapped, sizeof kMapped) == 0) {
    return IsLocalV4(static_cast<std::uint32_t>(bytes[12]) << 24 | static_cast<std::uint32_t>(bytes[13]) << 16 |
                     static_cast<std::uint32_t>(bytes[14]) << 8 | bytes[15]);
  }
  const bool zeroPrefix = std::all_of(bytes, bytes + 15, [](std::uint8_t v) { return v == 0; });
  if (zeroPrefix && bytes[15] <= 1) return true;   // :: and ::1
  if ((bytes[0] & 0xFE) == 0xFC) return true;      // fc00::/7
  return bytes[0] == 0xFE && (bytes[1] & 0xC0) == 0x80;  // fe80::/10
}

}  // namespace

bool NetAddress::IsLocal(const sockaddr* address) {
  if (!address) return true;
  if (address->sa_family == AF_INET) {
    sockaddr_in v4{};
    // Copied out because a sockaddr pointer promises neither the alignment nor the type of the
    // larger structure.
    std::memcpy(&v4, address, sizeof v4);
    return IsLocalV4(ntohl(v4.sin_addr.s_addr));
  }
  if (address->sa_family == AF_INET6) {
    sockaddr_in6 v6{};
    std::memcpy(&v6, address, sizeof v6);
    std::uint8_t bytes[16];
    std::memcpy(bytes, &v6.sin6_addr, sizeof bytes);
    return IsLocalV6(bytes);
  }
  return true;
}

std::optional<bool> NetAddress::IsLocalHost(std::string_view host) {
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  std::string text(host);
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  // A final dot only marks the name as fully qualified, so "localhost." is compared as
  // "localhost".
  if (!text.empty() && text.back() == '.') text.pop_back();
  if (text == "localhost" || (text.size() > 10 && text.ends_with(".localhost"))) return true;
  in_addr v4{};
  if (inet_pton(AF_INET, text.c_str(), &v4) == 1) return IsLocalV4(ntohl(v4.s_addr));
  in6_addr v6{};
  if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) {
    std::uint8_t bytes[16];
    std::memcpy(bytes, &v6, sizeof bytes);
    return IsLocalV6(bytes);
  }
  return std::nullopt;
}

std::optional<std::string> NetAddress::HttpHost(const std::string& url) {
  CURLU* parsed = curl_url();
  if (!parsed) return std::nullopt;
  std::optional<std::string> host;
  char* scheme = nullptr;
  char* name = nullptr;
  // No scheme guessing: an address without "http://" or "https://" is not one of ours.
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
      (::strcasecmp(scheme, "http") == 0 || ::strcasecmp(scheme, "https") == 0) &&
      curl_url_get(parsed, CURLUPART_HOST, &name, 0) == CURLUE_OK && name[0] != '\0') {
    host = name;
  }
  // The strings belong to the caller of curl; host already has its own copy, and curl_free accepts
  // the null left by a step that was not reached.
  curl_free(scheme);
  curl_free(name);
  curl_url_cleanup(parsed);
  return host;
}

}  // namespace platform::net
