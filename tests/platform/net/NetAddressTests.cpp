// Which hosts and socket addresses count as the machine's own or its local network's, and the
// client refusing them once a name has been resolved.

#include "platform/net/NetAddress.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"

#include "TestHttpServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>

namespace platform::net::test {
namespace {

// An empty `local` means the text alone cannot decide: the host is a name that first has to be
// resolved.
struct HostCase {
  const char* host;
  std::optional<bool> local;
};

TEST(NetAddressTest, HostsAsWrittenInAUrl) {
  const HostCase cases[] = {
      {"127.0.0.1", true},        {"127.255.3.4", true},      {"10.1.2.3", true},          {"172.16.0.1", true},
      {"172.31.255.255", true},   {"172.32.0.1", false},      {"172.15.255.255", false},   {"192.168.1.10", true},
      {"192.169.0.1", false},     {"169.254.169.254", true},  {"0.0.0.0", true},           {"8.8.8.8", false},
      {"::1", true},              {"[::1]", true},            {"::", true},                {"fc00::1", true},
      {"fdff:ffff::1", true},     {"fe80::1", true},          {"febf::1", true},           {"fec0::1", false},
      {"2001:db8::1", false},     {"::ffff:127.0.0.1", true}, {"::ffff:8.8.8.8", false},   {"localhost", true},
      {"LOCALHOST.", true},       {"api.localhost", true},    {"pics.example", std::nullopt},
      {"localhost.example", std::nullopt},
  };
  for (const HostCase& c : cases) EXPECT_EQ(NetAddress::IsLocalHost(c.host), c.local) << c.host;
}

TEST(NetAddressTest, SocketAddresses) {
  // Builds the binary address a resolver would hand over. Only family and address are filled in;
  // the port stays 0 and plays no part.
  const auto v4 = [](const char* text) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, text, &a.sin_addr);
    return NetAddress::IsLocal(reinterpret_cast<const sockaddr*>(&a));
  };
  const auto v6 = [](const char* text) {
    sockaddr_in6 a{};
    a.sin6_family = AF_INET6;
    inet_pton(AF_INET6, text, &a.sin6_addr);
    return NetAddress::IsLocal(reinterpret_cast<const sockaddr*>(&a));
  };
  EXPECT_TRUE(v4("127.0.0.1"));
  EXPECT_TRUE(v4("192.168.0.7"));
  EXPECT_FALSE(v4("93.184.216.34"));
  EXPECT_TRUE(v6("::1"));
  EXPECT_TRUE(v6("::ffff:10.0.0.1"));
  EXPECT_FALSE(v6("2606:2800:220:1::1"));
  sockaddr other{};
  other.sa_family = AF_UNIX;
  EXPECT_TRUE(NetAddress::IsLocal(&other)) << "an address of another family is never taken for a public one";
  // A null pointer also counts as local, so an address that cannot be judged is refused, not let
  // through.
  EXPECT_TRUE(NetAddress::IsLocal(nullptr));
}

// The scheme matches in either case, while the host keeps its spelling. The port is cut off but
// IPv6 brackets stay, a form IsLocalHost also accepts.
TEST(NetAddressTest, HostOfAnHttpUrl) {
  EXPECT_EQ(NetAddress::HttpHost("http://pics.example/a.png"), "pics.example");
  EXPECT_EQ(NetAddress::HttpHost("HTTPS://Pics.Example:8443/a.png?x=1"), "Pics.Example");
  EXPECT_EQ(NetAddress::HttpHost("http://[::1]:80/a"), "[::1]");
  // Covers an empty text, a missing scheme, other schemes, a missing host and a space in the host.
  for (const char* bad : {"", "Null", "pics.example/a.png", "ftp://pics.example/a", "file:///etc/passwd",
                          "http://", "http:// spaced.example/", "javascript:alert(1)"}) {
    EXPECT_EQ(NetAddress::HttpHost(bad), std::nullopt) << bad;
  }
}

// Only Poll moves a request forward, so this plays the part of the frame loop. It returns false
// after ten seconds instead of hanging.
bool RunUntilDone(HttpClient& client, const HttpRequest& request) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!request.IsDone() && std::chrono::steady_clock::now() < deadline) {
    client.Poll();
    if (!request.IsDone()) client.WaitForActivity(20);
  }
  return request.IsDone();
}

// "localhost" is only a name: the refusal happens on the address it resolves to.
TEST(NetAddressTest, TheClientRefusesLocalAddressesWhenAskedAfterResolvingTheName) {
  test::TestHttpServer server;
  const std::string byName = "http://localhost:" + std::to_string(server.Port()) + "/hello";
  HttpLimits limits;
  // Set before the client is built, because the limits are handed to its constructor.
  limits.refuseLocalAddresses = true;
  HttpClient refusing(limits);
  for (const std::string& url : {byName, server.Url("/hello")}) {
    auto request = refusing.Get(url);
    ASSERT_TRUE(RunUntilDone(refusing, *request)) << url;
    // The error text is checked exactly, so a connection that failed for some other reason would
    // not pass as a refusal.
    EXPECT_EQ(request->Error(), "address not allowed") << url;
    EXPECT_EQ(request->Text(), "") << url;
  }
  EXPECT_TRUE(server.Received().empty()) << "nothing reached the local server";

  // The same address works with default limits, which shows that the setting caused the refusal
  // above and not an unreachable server.
  HttpClient open;
  auto request = open.Get(byName);
  ASSERT_TRUE(RunUntilDone(open, *request));
  EXPECT_FALSE(request->HasError()) << request->Error();
}

}  // namespace
}  // namespace platform::net::test
