/*
 * Runs HttpClient against a local TestHttpServer and compares what the server received with what
 * the request reports. Starting a call returns a shared HttpRequest at once; the transfer then
 * advances as the client is polled, which RunUntilDone does until the request completes. A
 * finished request holds either a reply or an error, and an HTTP error status yields both. Server
 * and client are made anew for every test, so counts of received requests start at zero.
 */
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"

#include "TestHttpServer.h"
#include "tests/platform/testing/AllocationCounter.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace platform::net::test {
namespace {

using test::TestHttpServer;

// Polls like the frame loop does until the request completes; false when it never does.
bool RunUntilDone(HttpClient& client, const HttpRequest& request, int maxMs = 10000) {
  // A steady clock, so a change of the system time can neither cut the wait short nor stretch it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
  while (!request.IsDone() && std::chrono::steady_clock::now() < deadline) {
    client.Poll();
    // Checked again because the Poll above may just have finished the request, and waiting then
    // would only add delay.
    if (!request.IsDone()) client.WaitForActivity(20);
  }
  return request.IsDone();
}

// Returns -1 for anything that is not a hex digit, which lets the decoder keep a stray percent
// sign as plain text.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// What a form reader on the server side does; written independently of the encoder.
FormFields DecodeForm(const std::string& body) {
  FormFields fields;
  // `current` points at the string being filled. It moves to the value at the first '=' only, so
  // "a=b=c" reads as name "a" and value "b=c".
  std::string name, value, *current = &name;
  auto flush = [&] {
    fields.emplace_back(name, value);
    name.clear();
    value.clear();
    current = &name;
  };
  for (std::size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    if (c == '&') {
      flush();
    } else if (c == '=' && current == &name) {
      current = &value;
    } else if (c == '+') {
      current->push_back(' ');
    } else if (c == '%' && i + 2 < body.size() && HexValue(body[i + 1]) >= 0 && HexValue(body[i + 2]) >= 0) {
      // For "%2B" this is 2 * 16 + 11 = 43, a plus sign, which is appended as data and not read as
      // a space.
      current->push_back(static_cast<char>(HexValue(body[i + 1]) * 16 + HexValue(body[i + 2])));
      // Skips the two digits; the loop's own step moves past the percent sign.
      i += 2;
    } else {
      current->push_back(c);
    }
  }
  // The last pair has no '&' after it and is stored here. An empty body must give no fields at
  // all, not one with an empty name.
  if (!body.empty()) flush();
  return fields;
}

class HttpClientTest : public ::testing::Test {
 protected:
  TestHttpServer server;
  // The last figure is the reply cap, 65536 bytes, and the middle one is the time limit that the
  // timeout test lowers. Declared after the server, the client is destroyed first, while the
  // server still exists.
  HttpClient client{HttpLimits{2000, 5000, 64 * 1024}};
};

TEST_F(HttpClientTest, FormPostArrivesEncodedAndDecodesToTheSameFields) {
  const FormFields fields = {
      {"table", "usePlovantix"},
      {"name", "\xD0\x98\xD0\xB3\xD1\x80\xD0\xBE\xD0\xBA \xE8\xB6\x8A\xE5\x8D\x97 \xF0\x9F\x8F\x83"},
      {"avatar", "https://pics.test/a?b=c&d=e#f"},
      {"odd", "100% + 50 = ;/~\"'<>"},
      {"empty", ""},
  };
  auto request = client.PostForm(server.Url("/echo"), fields);
  ASSERT_TRUE(RunUntilDone(client, *request));
  EXPECT_FALSE(request->HasError()) << request->Error();
  EXPECT_EQ(request->Status(), 200);

  const auto received = server.Received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].method, "POST");
  EXPECT_EQ(received[0].contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(DecodeForm(received[0].body), fields);
  // /echo sends the body back, so this compares the reply with the request as the server saw it.
  EXPECT_EQ(request->Text(), received[0].body);
  // A completed request no longer counts as active, even though the test still holds it.
  EXPECT_EQ(client.ActiveCount(), 0u);
}

// A request with its own headers and body type; a header line with a line break could smuggle a
// header of its own, so such a request fails before anything is sent.
TEST_F(HttpClientTest, SendCarriesItsBodyTypeAndRefusesHeaderLineBreaks) {
  HttpCall call;
  call.url = server.Url("/echo");
  call.post = true;
  // The file's content begins with a zero byte, so the body has to travel by its length; treating
  // it as a C string would cut it there.
  call.body = EncodeMultipart({{"a", "1"}}, "image", "s.png", std::string("\0\x89PNG", 5), "bnd");
  call.contentType = "multipart/form-data; boundary=bnd";
  call.headers = {"Authorization: Bearer abc"};
  auto request = client.Send(call);
  ASSERT_TRUE(RunUntilDone(client, *request));
  EXPECT_FALSE(request->HasError()) << request->Error();
  ASSERT_EQ(server.Received().size(), 1u);
  EXPECT_EQ(server.Received()[0].contentType, "multipart/form-data; boundary=bnd");
  EXPECT_EQ(server.Received()[0].body, call.body);

  // One case has a full line break in a header line, the other a bare line feed in the content
  // type. Both fields end up in the header block.
  for (auto [header, type] : {std::pair{"Authorization: Bearer a\r\nX-Admin: 1", ""},
                              std::pair{"X: y", "text/plain\nX-Admin: 1"}}) {
    HttpCall bad = call;
    bad.headers = {header};
    bad.contentType = type;
    auto refused = client.Send(bad);
    // Read straight after Send with no Poll between, so the refusal has to be made inside Send.
    EXPECT_TRUE(refused->HasError());
  }
  EXPECT_EQ(server.Received().size(), 1u);
}

TEST_F(HttpClientTest, GetReturnsTextAndBytes) {
  auto text = client.Get(server.Url("/hello"));
  // Started before the first is finished, so both are in flight together. Polling for one moves
  // the other along too.
  auto bytes = client.Get(server.Url("/bytes"));
  ASSERT_TRUE(RunUntilDone(client, *text));
  ASSERT_TRUE(RunUntilDone(client, *bytes));
  EXPECT_FALSE(text->HasError()) << text->Error();
  EXPECT_EQ(text->Text(), "Hello, runner");
  ASSERT_FALSE(bytes->HasError()) << bytes->Error();
  ASSERT_EQ(bytes->Bytes().size(), 256u);
  // Covers every byte value, including zero and those above 127, so neither a text conversion nor
  // a stop at zero would pass.
  for (int i = 0; i < 256; ++i) EXPECT_EQ(bytes->Bytes()[i], i);
  EXPECT_EQ(server.Received().at(0).method, "GET");
}

TEST_F(HttpClientTest, ReplyOverTheCapIsAnErrorWithNoBody) {
  const char* targets[] = {"/big?n=70000", "/stream?n=70000"};  // declared length, then none
  for (const char* target : targets) {
    auto request = client.Get(server.Url(target));
    ASSERT_TRUE(RunUntilDone(client, *request)) << target;
    EXPECT_TRUE(request->HasError()) << target;
    EXPECT_NE(request->Error().find("larger than 65536"), std::string::npos) << request->Error();
    // Whatever arrived before the cap was passed is thrown away, so a caller never sees a cut-off
    // body.
    EXPECT_TRUE(request->Text().empty()) << target;
  }
  // Exactly 64 * 1024 bytes are still accepted: the cap is inclusive.
  auto fits = client.Get(server.Url("/stream?n=65536"));
  ASSERT_TRUE(RunUntilDone(client, *fits));
  EXPECT_FALSE(fits->HasError()) << fits->Error();
  EXPECT_EQ(fits->Text().size(), 65536u);
}

// Unlike a reply over the cap, the body stays readable here, so the caller can show or log what
// the server said.
TEST_F(HttpClientTest, ServerErrorStatusIsAnErrorThatKeepsTheBody) {
  auto request = client.PostForm(server.Url("/status?code=500"), {{"table", "usePlovantix"}});
  ASSERT_TRUE(RunUntilDone(client, *request));
  EXPECT_TRUE(request->HasError());
  EXPECT_EQ(request->Error(), "HTTP 500");
  EXPECT_EQ(request->Status(), 500);
  EXPECT_EQ(request->Text(), "Server says no");
}

TEST_F(HttpClientTest, RefusedConnectionIsAnError) {
  // A bound socket that does not listen refuses connections, and keeps its port from being reused.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zeroed, so the port is 0 and bind lets the system choose a free one. It is read back with
  // getsockname for the address below.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  auto request = client.Get("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/hello");
  ASSERT_TRUE(RunUntilDone(client, *request));
  ::close(fd);
  EXPECT_TRUE(request->HasError());
  EXPECT_FALSE(request->Error().empty());
  // No reply ever arrived, so there is no HTTP status. Status 0 with an error tells this apart
  // from a server that answered with a failure.
  EXPECT_EQ(request->Status(), 0);
}

TEST_F(HttpClientTest, SilentServerTimesOut) {
  // Set before the Get so that this request runs under the short limit of 300, well inside
  // RunUntilDone's own deadline.
  client.SetLimits(HttpLimits{2000, 300, 64 * 1024});
  auto request = client.Get(server.Url("/slow"));
  ASSERT_TRUE(RunUntilDone(client, *request));
  EXPECT_TRUE(request->HasError());
  // The first letter is left out so that both "Timed out" and "timed out" match.
  EXPECT_NE(request->Error().find("imed out"), std::string::npos) << request->Error();
}

TEST_F(HttpClientTest, OnlyHttpAddressesAreFetched) {
  auto file = client.Get("file:///etc/hostname");
  // The first address is plain HTTP and allowed, so the rule also has to hold for the address a
  // redirect leads to.
  auto redirected = client.Get(server.Url("/redirect?to=file:///etc/hostname"));
  ASSERT_TRUE(RunUntilDone(client, *file));
  ASSERT_TRUE(RunUntilDone(client, *redirected));
  EXPECT_TRUE(file->HasError());
  EXPECT_TRUE(redirected->HasError());
  EXPECT_TRUE(redirected->Text().empty());
}

TEST_F(HttpClientTest, RequestOutlivesItsClientAsCancelled) {
  std::shared_ptr<HttpRequest> request;
  {
    HttpClient shortLived;
    request = shortLived.Get(server.Url("/slow"));
    // One poll gets the transfer under way before the client goes out of scope with it unfinished.
    shortLived.Poll();
  }
  // Nobody polls any more at this point, so the client's destruction must itself have completed
  // the request. The shared pointer keeps the object alive.
  EXPECT_TRUE(request->IsDone());
  EXPECT_TRUE(request->HasError());
  EXPECT_EQ(request->Error(), "cancelled");
}

TEST_F(HttpClientTest, DroppedRequestStillCompletesAndIdlePollAllocatesNothing) {
  // The returned pointer is dropped at once, so the client has to keep the request alive itself
  // until it finishes.
  client.PostForm(server.Url("/echo"), {{"a", "b"}});  // a routine that never looks at the reply
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // There is no request to ask, so the loop watches the active count. The deadline keeps a stuck
  // transfer from hanging the test.
  while (client.ActiveCount() > 0 && std::chrono::steady_clock::now() < deadline) {
    client.Poll();
    client.WaitForActivity(20);
  }
  ASSERT_EQ(client.ActiveCount(), 0u);
  EXPECT_EQ(server.Received().size(), 1u);

  // Counting starts only once nothing is active: setting up and running a transfer may allocate,
  // but polling with nothing to do may not, since it happens every frame.
  platform::test::AllocationCounter counter;
  for (int frame = 0; frame < 1000; ++frame) client.Poll();
  EXPECT_EQ(counter.Count(), 0);
}

}  // namespace
}  // namespace platform::net::test
