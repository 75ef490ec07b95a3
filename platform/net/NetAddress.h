#pragma once
// Which addresses are the machine's own or its local network's: loopback (127/8, ::1), private
// (10/8, 172.16/12, 192.168/16, fc00::/7), link-local (169.254/16, fe80::/10) and the unspecified
// 0.0.0.0/8 and ::, which reach the machine itself. An IPv4 address written as IPv6 (::ffff:a.b.c.d)
// counts as the IPv4 address. Used to keep addresses named by outside data (a picture named in a
// reply) away from the player's machine and network, unless the service that named them is local.

#include <optional>
#include <string>
#include <string_view>

struct sockaddr;

namespace platform::net {

class NetAddress {
 public:
  // The address of a socket about to connect (AF_INET or AF_INET6); other families count as local.
  static bool IsLocal(const sockaddr* address);
  // A host as written in a URL: true or false for an IP literal (IPv6 with or without brackets) and
  // for "localhost" (and names under ".localhost"); nullopt for any other name, which only its
  // resolution can tell.
  static std::optional<bool> IsLocalHost(std::string_view host);
  // The host of an http or https URL; nullopt for a malformed URL, another scheme or no host.
  static std::optional<std::string> HttpHost(const std::string& url);
};

}  // namespace platform::net
