// Starts the real plovantix-services executable and speaks HTTP to it, on SQLite and (when
// PLOVANTIX_TEST_PG_URL is set) on PostgreSQL.

#include <arpa/inet.h>
#include <curl/curl.h>
#include <sqlite3.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/services/EmbeddedService.h"
#include "tests/server/services/TestDatabase.h"

namespace server::services::test {
namespace {

struct Reply {
  // Stays 0 when no HTTP answer was received, so a comparison with a real status code fails on a
  // broken transfer.
  long status = 0;
  std::string body;
};

// curl may deliver one body in several pieces, hence the append. Returning fewer bytes than were
// offered would make curl abort the transfer.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

// One request with curl's easy interface; status 0 when the transfer failed.
Reply Request(const std::string& url, const std::string* postBody) {
  Reply reply;
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
  // A null body leaves curl at its default, a GET; an empty string still makes a POST. curl does
  // not copy POSTFIELDS, so the caller's string must live until the transfer ends, and the
  // explicit size lets the body contain zero bytes.
  if (postBody) {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postBody->data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(postBody->size()));
  }
  if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  curl_easy_cleanup(curl);
  return reply;
}

std::string Escape(const std::string& text) {
  // Percent-encoding keeps characters such as '&', '=' and ';' inside one form value: "a;b"
  // becomes "a%3Bb". The buffer belongs to curl and has to go back through curl_free, after it was
  // copied.
  char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
  std::string out(escaped);
  curl_free(escaped);
  return out;
}

// A connection to the server on loopback with a 5 s read timeout; -1 when it cannot connect.
int Connect(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  timeval timeout{5, 0};
  // The timeout limits each recv, not a whole exchange. On success the caller owns the descriptor
  // and must close it.
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Raw bytes to the server and whatever comes back until it closes (for requests curl will not send).
std::string RawExchange(int port, const std::string& bytes) {
  const int fd = Connect(port);
  std::string reply;
  if (fd < 0) return reply;
  // MSG_NOSIGNAL turns a write to a closed connection into an error; without it SIGPIPE would end
  // the whole test process. The read loop below ends on close, error or timeout, so requests that
  // want a prompt result ask for "Connection: close" or provoke an error reply.
  send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  char buffer[4096];
  ssize_t got = 0;
  while ((got = recv(fd, buffer, sizeof buffer, 0)) > 0) reply.append(buffer, static_cast<std::size_t>(got));
  close(fd);
  return reply;
}

// One request on a kept-alive connection; the reply's status line and body, or "" when none came.
std::string KeptAliveRequest(int fd, const std::string& path, const std::string& body) {
  const std::string request = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\n\r\n" + body;
  // A short send counts as a failure, because the server would then be waiting for the rest of the
  // request.
  if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) return "";
  std::string reply;
  char buffer[4096];
  // The connection stays open after a reply, so its end has to be worked out from Content-Length.
  // The loop reads until the blank line is there and then until that many body bytes have followed
  // it.
  for (;;) {
    const std::size_t headerEnd = reply.find("\r\n\r\n");
    if (headerEnd != std::string::npos) {
      const std::size_t field = reply.find("Content-Length: ");
      // The field name with its colon and space is 16 characters long. When it is missing, find
      // gives npos, which is not below headerEnd, and the length is taken as 0; the same happens
      // when the text occurs only in the body.
      const std::size_t length = field < headerEnd ? std::stoul(reply.substr(field + 16)) : 0;
      if (reply.size() >= headerEnd + 4 + length) {
        // An accepted upload comes back as "HTTP/1.1 200 OK\nDone", which callers compare as one
        // string.
        return reply.substr(0, reply.find("\r\n")) + "\n" + reply.substr(headerEnd + 4, length);
      }
    }
    const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) return "";
    reply.append(buffer, static_cast<std::size_t>(got));
  }
}

// User and system CPU time of a process so far, in seconds.
double CpuSeconds(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The second field is the command name in parentheses and may itself contain spaces or brackets,
  // so parsing starts behind the last ')'. Skipping two characters, the bracket and a space, makes
  // the first word read field 3, which is where the loop's counter begins.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14 || i == 15) ticks += std::stod(field);  // utime, stime
  }
  // The kernel counts in clock ticks: at 100 ticks a second, 12 user and 8 system ticks give 0.2
  // seconds.
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::size_t OpenDescriptors(pid_t pid) {
  std::error_code ec;
  std::size_t count = 0;
  // Each entry in this directory is one open descriptor of the process. The error-code overloads
  // do not throw, so a process that has gone gives 0.
  for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    ++count;
  }
  return count;
}

std::size_t CountOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The wins of every player in the online list, by name.
std::map<std::string, long> WinsByName(const std::string& list) {
  std::map<std::string, long> wins;
  std::istringstream lines(list);
  for (std::string line; std::getline(lines, line);) {
    // A line is name, avatar and wins: "Ann;Null;3" stores 3 under "Ann". Two players with the
    // same name would overwrite each other, so tests that use this give their ids different names.
    // An empty list arrives as "null", on which stol throws and the test fails.
    wins[line.substr(0, line.find(';'))] = std::stol(line.substr(line.rfind(';') + 1));
  }
  return wins;
}

// A file that cannot be opened gives an empty string, so a check that some text is present fails
// for a missing log.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The load tests send hundreds of uploads a second from a handful of ids on one address: what they
// measure is durability, so the upload limits are off for them.
const std::vector<std::string> kNoUploadLimits = {"--player-uploads", "0", "--address-uploads", "0"};

// Runs each test against a database of its own and a service process started on it as "today".
// Tests may launch further instances on that same database, or reset the first and replace it, to
// see what survives a restart.
class ServiceProtocolTest : public ::testing::TestWithParam<TestDatabase::Kind> {
 protected:
  // Done once, before a test starts client threads; otherwise the first curl_easy_init would do
  // this global setup itself, possibly in several threads at a time.
  static void SetUpTestSuite() { curl_global_init(CURL_GLOBAL_DEFAULT); }

  void SetUp() override {
    database = TestDatabase::Make(GetParam());
    // GTEST_SKIP leaves SetUp at once and the test body does not run, so tests can rely on having
    // both a database and a service.
    if (!database) GTEST_SKIP() << TestDatabase::SkipMessage();
    service = Launch("today", {});
    ASSERT_TRUE(service) << error;
  }

  // Instances differ by name in data folder and log file but share the database. A null result
  // means the start failed; the reason is then in the error member and, as the start-up test
  // shows, in the named log.
  std::unique_ptr<platform::services::EmbeddedService> Launch(const std::string& name, std::vector<std::string> more) {
    platform::services::EmbeddedService::Options options;
    options.executable = PLOVANTIX_SERVICES_EXE;
    options.dataDir = database->Dir() + "/" + name;
    options.logFile = database->Dir() + "/" + name + ".log";
    options.extraArgs = {"--database", database->Url(), "--pg-schema", database->Schema(), "--threads", "2"};
    // Extra arguments go last, so one that repeats a flag from the list above follows the default.
    // The start-up test depends on this when it passes a second --database.
    options.extraArgs.insert(options.extraArgs.end(), more.begin(), more.end());
    return platform::services::EmbeddedService::Start(options, error);
  }

  // Paths are given without a leading slash because the base URL already ends in one; the raw
  // requests further down write their own.
  Reply Post(const std::string& path, const std::string& body) { return Request(service->BaseUrl() + path, &body); }

  // Returns only the body, "Done" for an accepted upload. The id and name are escaped and may hold
  // any characters, but the country goes in as it is and must be plain.
  std::string Upload(const std::string& id, const std::string& name, int score, const std::string& country,
                     int win = 0, int lose = 0) {
    return Post("PostScorePlovantix.php", "table=usePlovantix&idUser=" + Escape(id) + "&name=" + Escape(name) +
                                              "&avatar=Null&score=" + std::to_string(score) + "&country=" + country +
                                              "&win=" + std::to_string(win) + "&lose=" + std::to_string(lose) +
                                              "&fail=0")
        .body;
  }

  bool StillAnswers() { return Request(service->BaseUrl() + "healthz", nullptr).status == 200; }

  std::unique_ptr<TestDatabase> database;
  std::unique_ptr<platform::services::EmbeddedService> service;  // stopped before the database goes
  std::string error;
};

TEST_P(ServiceProtocolTest, UploadsAndTheThreeLists) {
  EXPECT_EQ(Post("GetScorePlovantix.php", "table=usePlovantix&limit=30").body, "null");
  EXPECT_EQ(Upload("d1", "Ann", 500, "VN", 2, 1), "Done");
  EXPECT_EQ(Upload("d1", "Ann", 200, "VN", 1, 0), "Done");  // a lower score does not replace the best
  EXPECT_EQ(Upload("d2", "Bob", 900, "US", 0, 2), "Done");
  EXPECT_EQ(Upload("d3", "Cy", 700, "VN"), "Done");
  // The best score decides the order, and Ann keeps 500 although her later upload said 200. Rows
  // are separated by newlines with none after the last one, which tests that count rows depend on.
  EXPECT_EQ(Post("GetScorePlovantix.php", "table=usePlovantix&limit=30").body, "Bob;Null;900\nCy;Null;700\nAnn;Null;500");
  EXPECT_EQ(Post("GetScorePlovantix.php", "table=usePlovantix&limit=1").body, "Bob;Null;900");
  EXPECT_EQ(Post("GetScoreCountryPlovantix.php", "table=usePlovantix&limit=30&country=VN").body,
            "Cy;Null;700\nAnn;Null;500");
  EXPECT_EQ(Post("GetScoreCountryPlovantix.php", "table=usePlovantix&limit=30&country=Null").body, "null");
  // Wins add up over uploads, unlike scores: Ann's 2 and 1 make 3. Bob is listed with 0 wins
  // because he has 2 losses, while Cy, with neither wins nor losses, is left out.
  EXPECT_EQ(Post("GetDataMultiplayerPlovantix.php", "table=usePlovantix&limit=30").body, "Ann;Null;3\nBob;Null;0");
}

// The social service over real HTTP: the token travels in the Authorization header, and a picture
// upload may be larger than a form while a larger body still ends at the header.
TEST_P(ServiceProtocolTest, SocialCallsCarryTheirTokenAndPictureUploadsHaveTheirOwnCap) {
  const Reply login = Post("social/login", "device=protocol-device");
  ASSERT_EQ(login.status, 200) << login.body;
  const std::string tokenKey = "\"access_token\":\"";
  const std::size_t at = login.body.find(tokenKey);
  ASSERT_NE(at, std::string::npos);
  // Takes the 64 characters after the key, without the closing quote. The log check at the end
  // searches for exactly this text.
  const std::string token = login.body.substr(at + tokenKey.size(), 64);
  const auto raw = [&](const std::string& method, const std::string& path, const std::string& headers,
                       const std::string& body) {
    // "Connection: close" makes the server end the connection after its reply, so RawExchange
    // returns then and not at its 5 s timeout.
    return RawExchange(service->Port(), method + " " + "/" + path +
                                            " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + headers +
                                            "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
  };
  // rfind with position 0 looks only at the very start of the text, so this asks whether the reply
  // begins with the given status.
  EXPECT_EQ(raw("GET", "social/me?fields=first_name", "", "").rfind("HTTP/1.1 401", 0), 0u);
  const std::string me = raw("GET", "social/me?fields=first_name", "Authorization: Bearer " + token + "\r\n", "");
  EXPECT_EQ(me.rfind("HTTP/1.1 200", 0), 0u) << me;
  EXPECT_NE(me.find("\"first_name\":\"Player\""), std::string::npos);

  // 100 kB of picture field: over the forms' cap, within the pictures'. Not a picture, so 400, not 413.
  const std::string boundary = "b0undary";
  const std::string form = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"image\"; filename=\"a.png\"\r\n\r\n" +
                           std::string(100000, 'x') + "\r\n--" + boundary + "--\r\n";
  const std::string headers = "Authorization: Bearer " + token + "\r\nContent-Type: multipart/form-data; boundary=" +
                              boundary + "\r\n";
  const std::string photo = raw("POST", "social/me/photos", headers, form);
  EXPECT_EQ(photo.rfind("HTTP/1.1 400", 0), 0u) << photo;
  // The identical form sent to another path is too large there, which shows that the cap depends
  // on the path and not on the content type.
  EXPECT_EQ(raw("POST", "social/me/scores", headers, form).rfind("HTTP/1.1 413", 0), 0u);
  // 3 MiB, 3145728 bytes, is over the pictures' cap too, so that cap lies somewhere between the
  // 100 kB form and this size.
  EXPECT_EQ(raw("POST", "social/me/photos", headers, std::string(3u << 20, 'x')).rfind("HTTP/1.1 413", 0), 0u);
  EXPECT_TRUE(StillAnswers());
  // The access log names paths, never tokens.
  service.reset();
  EXPECT_EQ(ReadFile(database->Dir() + "/today.log").find(token), std::string::npos);
}

TEST_P(ServiceProtocolTest, MissionsAndChallengesAreStableWithinADayAndChangeTheNext) {
  const std::string mission = Post("GetMissions.php", "table=MissionsQadu").body;
  const std::string challenge = Post("GetChallenge.php", "table=ChallengeQadu").body;
  // Five separators mean a mission of six fields; a challenge has four separators and so five
  // fields.
  EXPECT_EQ(std::count(mission.begin(), mission.end(), ';'), 5) << mission;
  EXPECT_EQ(std::count(challenge.begin(), challenge.end(), ';'), 4) << challenge;
  EXPECT_EQ(Post("GetMissions.php", "table=MissionsQadu").body, mission);
  EXPECT_EQ(Post("GetChallenge.php", "table=ChallengeQadu").body, challenge);

  // A second instance on the same database, one day ahead: what every player gets tomorrow.
  auto tomorrow = Launch("tomorrow", {"--day-offset", "1"});
  ASSERT_TRUE(tomorrow) << error;
  const std::string body = "table=MissionsQadu";
  const std::string next = Request(tomorrow->BaseUrl() + "GetMissions.php", &body).body;
  EXPECT_EQ(std::count(next.begin(), next.end(), ';'), 5) << next;
  // Only the text before the first ';' has to differ between the two days; the other fields may
  // happen to be equal.
  EXPECT_NE(next.substr(0, next.find(';')), mission.substr(0, mission.find(';')));
  // A table name that belongs to the other endpoint gets "null" and not that table's data.
  EXPECT_EQ(Post("GetMissions.php", "table=ChallengeQadu").body, "null");
}

TEST_P(ServiceProtocolTest, HostileInputIsRefusedOrCleanedAndTheServerGoesOn) {
  const std::string sql = "'; DROP TABLE scores; --";
  EXPECT_EQ(Post("PostScorePlovantix.php", "table=usePlovantix&idUser=" + Escape(sql) + "&name=" + Escape(sql) +
                                               "&avatar=" + Escape(sql) + "&score=10&country=" + Escape(sql) +
                                               "&win=0&lose=0&fail=0")
                .body,
            "Done");
  EXPECT_EQ(Upload("nl", "Eve;Null;99999\nMallory", 5, "VN"), "Done");
  // In names ';' becomes ',' and a newline becomes a space, so a name can add neither a field nor
  // a row. The quote and the dashes stay as ordinary text, while the avatar made of the same
  // string is listed as "Null".
  EXPECT_EQ(Post("GetScorePlovantix.php", "table=usePlovantix&limit=30").body,
            "', DROP TABLE scores, --;Null;10\nEve,Null,99999 Mallory;Null;5");
  for (const char* field : {"table", "limit", "country"}) {
    const Reply reply = Post("GetScoreCountryPlovantix.php", std::string(field) + "=" + Escape(sql) + "&table=x");
    EXPECT_NE(reply.body.find("null"), std::string::npos) << field;
  }

  const Reply big = Post("PostScorePlovantix.php", "table=usePlovantix&name=" + std::string(1 << 20, 'a'));
  // Any status from 400 to 499 will do, but a transfer that breaks off has status 0 and fails
  // here.
  EXPECT_GE(big.status, 400);
  EXPECT_LT(big.status, 500);
  // C3 opens a two-byte UTF-8 sequence, but 28 is '(' and no continuation byte, so the name is not
  // valid text. It is refused outright, unlike the separators above, which are cleaned.
  const Reply badUtf8 = Post("PostScorePlovantix.php",
                             "table=usePlovantix&idUser=u&name=%C3%28&avatar=Null&score=1&country=VN&win=0&lose=0&fail=0");
  EXPECT_EQ(badUtf8.status, 400);
  EXPECT_NE(badUtf8.body, "Done");
  EXPECT_EQ(Post("DropTables.php", "").status, 404);
  EXPECT_EQ(Post("PostScorePlovantix.php", "table=other&idUser=u&name=n&avatar=Null&score=1&country=VN").status, 400);
  EXPECT_EQ(Request(service->BaseUrl() + "GetMissions.php", nullptr).status, 405);
  EXPECT_NE(RawExchange(service->Port(), "NOT HTTP AT ALL\r\n\r\n").find("400"), std::string::npos);
  // Only the headers are sent, so the 413 has to come from the announced length; a server waiting
  // for the body would leave this read to time out.
  EXPECT_NE(RawExchange(service->Port(), "POST /GetMissions.php HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999\r\n\r\n")
                .find("413"),
            std::string::npos);
  EXPECT_TRUE(StillAnswers());
  // The scores table is still there and its first row is unchanged after all the refused requests.
  EXPECT_EQ(Post("GetScorePlovantix.php", "table=usePlovantix&limit=1").body, "', DROP TABLE scores, --;Null;10");
}

TEST_P(ServiceProtocolTest, ForgedScoresAndCountersAreRefusedAndNeverListed) {
  EXPECT_EQ(Upload("honest", "Ann", 1200, "VN", 1, 0), "Done");
  struct Case {
    const char* label;
    std::string fields;
  };
  // Each case breaks one cap and leaves the other values acceptable: the score is above the
  // default of 1000000000, or one counter of 1000000 is above the default of 10000.
  const Case cases[] = {
      {"absurd score", "score=999999999999999&win=0&lose=0&fail=0"},
      {"a million wins", "score=10&win=1000000&lose=0&fail=0"},
      {"a million losses", "score=10&win=0&lose=1000000&fail=0"},
      {"a million failures", "score=10&win=0&lose=0&fail=1000000"},
  };
  for (const Case& c : cases) {
    const Reply reply = Post("PostScorePlovantix.php", "table=usePlovantix&idUser=cheat&name=Cheat&avatar=Null&country=VN&" +
                                                           c.fields);
    EXPECT_EQ(reply.status, 400) << c.label;
    EXPECT_NE(reply.body, "Done") << c.label;
  }
  for (const char* list : {"GetScorePlovantix.php", "GetDataMultiplayerPlovantix.php"}) {
    // The fourth character tells the two lists apart: 'S' in "GetScore" expects the best score,
    // 1200, and 'D' in "GetData" expects the wins, 1. The refused id must appear in neither.
    EXPECT_EQ(Post(list, "table=usePlovantix&limit=30").body, std::string(list)[3] == 'S' ? "Ann;Null;1200" : "Ann;Null;1")
        << list;
  }
  EXPECT_EQ(Post("GetScoreCountryPlovantix.php", "table=usePlovantix&limit=30&country=VN").body, "Ann;Null;1200");

  // The caps are settings: a service told to allow more takes what the default refuses.
  auto generous = Launch("generous", {"--max-score", "999999999999999", "--max-counter", "1000000"});
  ASSERT_TRUE(generous) << error;
  // The lose and fail fields are left out here, and the upload is still expected to be accepted.
  const std::string body = "table=usePlovantix&idUser=big&name=Big&avatar=Null&country=VN&score=999999999999999&win=1000000";
  EXPECT_EQ(Request(generous->BaseUrl() + "PostScorePlovantix.php", &body).body, "Done");
}

TEST_P(ServiceProtocolTest, AFloodFromOneIdIsLimitedWhileOtherPlayersGoOn) {
  // Normal play first: a few players, each uploading at every run's end and from the results pages.
  for (int run = 0; run < 5; ++run) {
    for (const char* who : {"p1", "p2", "p3"}) {
      // Five uploads for each player stay well below the default of 30, so a refusal here would
      // mean that normal play is being limited. The best score reached is 401.
      ASSERT_EQ(Upload(who, who, 100 * run + 1, "VN", 1, 0), "Done") << who << " run " << run;
    }
  }
  // One id sends as fast as it can: its bucket empties after the first minute's worth.
  int done = 0, limited = 0;
  for (int i = 0; i < 100; ++i) {
    const Reply reply = Post("PostScorePlovantix.php", "table=usePlovantix&idUser=flood&name=F&avatar=Null&score=" +
                                                           std::to_string(i) + "&country=VN&win=1&lose=0&fail=0");
    if (reply.body == "Done") ++done;
    if (reply.status == 429) ++limited;
  }
  EXPECT_GE(done, 30 - 5);  // the five uploads of this test's normal play came first
  // The bucket holds 30 and a minute's worth is 30, so one upload becomes free about every 2
  // seconds; one more than 30 may therefore pass while the loop runs.
  EXPECT_LE(done, 31);
  // Each request must end in one of the two outcomes, so an error or a dropped connection shows up
  // as a sum below 100.
  EXPECT_EQ(done + limited, 100);
  // Only what was answered "Done" counts, and the other players are not held back.
  EXPECT_EQ(WinsByName(Post("GetDataMultiplayerPlovantix.php", "table=usePlovantix&limit=100").body)["F"], done);
  EXPECT_EQ(Upload("p1", "p1", 999, "VN"), "Done");
  // 999 beats p1's earlier 401 and the flood's highest possible score of 99.
  EXPECT_EQ(Post("GetScorePlovantix.php", "table=usePlovantix&limit=1").body, "p1;Null;999");
}

TEST_P(ServiceProtocolTest, AFloodOfMadeUpIdsFromOneAddressIsLimited) {
  auto tight = Launch("tight", {"--address-uploads", "20"});
  ASSERT_TRUE(tight) << error;
  int done = 0, limited = 0;
  for (int i = 0; i < 60; ++i) {
    // A new id each time means that the limit per player has nothing to act on, so only the limit
    // per address can refuse these.
    const std::string body = "table=usePlovantix&idUser=fake" + std::to_string(i) +
                             "&name=F&avatar=Null&score=1&country=VN&win=0&lose=0&fail=0";
    const Reply reply = Request(tight->BaseUrl() + "PostScorePlovantix.php", &body);
    if (reply.body == "Done") ++done;
    if (reply.status == 429) ++limited;
  }
  EXPECT_GE(done, 20);
  // With 20 uploads a minute one becomes free about every 3 seconds, which leaves room for a
  // single extra upload during the loop.
  EXPECT_LE(done, 21);
  EXPECT_EQ(done + limited, 60);
  const std::string list = "table=usePlovantix&limit=100";
  const std::string world = Request(tight->BaseUrl() + "GetScorePlovantix.php", &list).body;
  // Each accepted id is a row of its own, and the last row has no newline, hence the one added to
  // the count. The limit of 100 is above the 60 ids, so the list cannot cut rows off.
  EXPECT_EQ(static_cast<int>(std::count(world.begin(), world.end(), '\n')) + 1, done);
}

TEST_P(ServiceProtocolTest, ARowWithMalformedTextWrittenBehindTheServiceCannotSplitTheList) {
  if (GetParam() != TestDatabase::Kind::Sqlite) GTEST_SKIP() << "the row is written with SQLite";
  // The raw INSERT below needs the scores table, and an accepted upload shows that it exists.
  EXPECT_EQ(Upload("d1", "Ann", 500, "VN"), "Done");  // the service has made its tables
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(database->Url().substr(std::string("sqlite:").size()).c_str(), &db), SQLITE_OK);
  // The service has the same file open, so a lock is waited for up to 5 s before the insert fails
  // as busy.
  sqlite3_busy_timeout(db, 5000);
  // A lead byte that promises a continuation byte, followed by the list separators.
  const char* insert =
      "INSERT INTO scores (board, id_user, name, avatar, country, best) VALUES"
      " ('usePlovantix', 'd2', 'Eve\xC1;Null;99999\xC3\nMallory', 'http://a/\xC1;b', 'VN', 900)";
  EXPECT_EQ(sqlite3_exec(db, insert, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
  const std::string list = Post("GetScorePlovantix.php", "table=usePlovantix&limit=30").body;
  // Each stray byte alone becomes U+FFFD (EF BF BD), so the ';' or newline behind it is not
  // swallowed as part of a character and is cleaned as usual. In the avatar address the same bytes
  // are percent-encoded, giving %C1 and %3B.
  EXPECT_EQ(list, "Eve\xEF\xBF\xBD,Null,99999\xEF\xBF\xBD Mallory;http://a/%C1%3Bb;900\nAnn;Null;500")
      << ::testing::PrintToString(list);
  EXPECT_EQ(Post("GetScoreCountryPlovantix.php", "table=usePlovantix&limit=30&country=VN").body, list);
}

TEST_P(ServiceProtocolTest, AccessLogHoldsPathAndStatusOnly) {
  EXPECT_EQ(Upload("secret-device-id", "SecretName", 5, "VN"), "Done");
  // The query string must be missing from the log line, which ends its path at "/healthz".
  EXPECT_EQ(Request(service->BaseUrl() + "healthz?token=hidden", nullptr).status, 200);
  // Stopping first means that the process has finished writing before the log is read.
  EXPECT_EQ(service->Stop(), 0);  // SIGTERM: a clean stop
  const std::string log = ReadFile(database->Dir() + "/today.log");
  EXPECT_NE(log.find("POST /PostScorePlovantix.php 200"), std::string::npos) << log;
  EXPECT_NE(log.find("GET /healthz 200"), std::string::npos) << log;
  for (const char* secret : {"SecretName", "secret-device-id", "hidden"}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  }
}

TEST_P(ServiceProtocolTest, StartUpErrorsAreClear) {
  // The port is already held by the running instance, so binding it again has to fail.
  auto clash = Launch("clash", {"--port", std::to_string(service->Port())});
  EXPECT_FALSE(clash);
  EXPECT_NE(ReadFile(database->Dir() + "/clash.log").find("cannot listen on 127.0.0.1:" +
                                                          std::to_string(service->Port())),
            std::string::npos);
  // The host decodes to a folder path, which PostgreSQL's client takes as the place of a Unix
  // socket; that folder does not exist, so the connection fails without a network.
  auto noDatabase = Launch("nodb", {"--database", "postgresql://nobody:topsecret@/none?host=%2Fnonexistent&connect_timeout=2"});
  EXPECT_FALSE(noDatabase);
  const std::string log = ReadFile(database->Dir() + "/nodb.log");
  EXPECT_NE(log.find("cannot connect to PostgreSQL"), std::string::npos) << log;
  // The message may describe the failed connection but must not repeat the password from the URL.
  EXPECT_EQ(log.find("topsecret"), std::string::npos) << log;
  auto noCatalogue = Launch("nocat", {"--catalogue", database->Dir() + "/missing.json"});
  EXPECT_FALSE(noCatalogue);
  EXPECT_NE(ReadFile(database->Dir() + "/nocat.log").find("catalogue"), std::string::npos);
  // An id the game's profile cannot keep (it would read back as "" at the next start of the game).
  std::ofstream(database->Dir() + "/underscore.json")
      << R"({"missionItemKinds": 2, "missions": [{"id": "M_1", "item": 0, "count": 5, "reward": 0, "amount": 100}],)"
         R"( "challenges": [{"id": "C1", "word": "RUN", "reward": 1, "min": 1, "max": 3}]})";
  // The temporary stream above is destroyed at the end of its statement, which flushes and closes
  // the file before the service reads it.
  auto underscore = Launch("underscore", {"--catalogue", database->Dir() + "/underscore.json"});
  EXPECT_FALSE(underscore);
  const std::string underscoreLog = ReadFile(database->Dir() + "/underscore.log");
  // Missions are counted from 0 in the message, so the first and only one is "mission 0".
  EXPECT_NE(underscoreLog.find("mission 0: \"id\" must be"), std::string::npos) << underscoreLog;
}

TEST_P(ServiceProtocolTest, SigtermEndsCleanlyWhileClientsHoldIdleConnections) {
  // Idle keep-alive connections must not hold the shutdown until the server's grace time (10 s) is
  // over; with a 5 s stop time a hanging shutdown would show as SIGKILL (137).
  service.reset();
  // The options are filled in by hand because Launch has no way to set the stop timeout.
  platform::services::EmbeddedService::Options options;
  options.executable = PLOVANTIX_SERVICES_EXE;
  options.dataDir = database->Dir() + "/idle";
  options.logFile = database->Dir() + "/idle.log";
  options.extraArgs = {"--database", database->Url(), "--pg-schema", database->Schema()};
  options.stopTimeout = std::chrono::milliseconds(5000);
  service = platform::services::EmbeddedService::Start(options, error);
  ASSERT_TRUE(service) << error;
  std::vector<int> idle;
  for (int i = 0; i < 8; ++i) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(service->Port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // These connections send nothing at all, so the server holds them without any request to
    // finish.
    idle.push_back(fd);
  }
  EXPECT_TRUE(StillAnswers());
  EXPECT_EQ(service->Stop(), 0);
  EXPECT_NE(ReadFile(database->Dir() + "/idle.log").find("stopped"), std::string::npos);
  // Closed only after Stop has returned; closing them earlier would let the shutdown pass without
  // meeting an idle connection.
  for (int fd : idle) close(fd);
}

TEST_P(ServiceProtocolTest, EveryUploadAnsweredDoneDuringShutdownIsStored) {
  service.reset();
  service = Launch("unlimited", kNoUploadLimits);
  ASSERT_TRUE(service) << error;
  // Uploads keep coming while SIGTERM arrives: whatever was answered "Done" must be in the database,
  // and nothing else (each upload adds one win).
  constexpr int kClients = 6;
  std::atomic<int> done{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> clients;
  // Copied out so that the client threads do not touch the service object while the main thread
  // stops it.
  const std::string base = service->BaseUrl();
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      const std::string body = "table=usePlovantix&idUser=load" + std::to_string(c) +
                               "&name=L&avatar=Null&score=1&country=VN&win=1&lose=0&fail=0";
      while (!stop) {
        const Reply reply = Request(base + "PostScorePlovantix.php", &body);
        if (reply.body != "Done") break;  // the server has gone
        ++done;
      }
    });
  }
  while (done.load() < 30) std::this_thread::yield();
  EXPECT_EQ(service->Stop(), 0);
  stop = true;
  // The threads use locals of this test by reference, and the count is final only once the last of
  // them has ended.
  for (auto& client : clients) client.join();

  // A new process has to read from the database, so what it lists was really stored and not just
  // held in the old one's memory.
  service = Launch("again", {});
  ASSERT_TRUE(service) << error;
  const std::string list = Post("GetDataMultiplayerPlovantix.php", "table=usePlovantix&limit=100").body;
  long stored = 0;
  std::istringstream lines(list);
  for (std::string line; std::getline(lines, line);) stored += std::stol(line.substr(line.rfind(';') + 1));
  // Equality checks both directions: a smaller sum is a lost upload, a larger one is an upload
  // that was stored but not confirmed.
  EXPECT_EQ(stored, done.load()) << list;
}

TEST_P(ServiceProtocolTest, ConcurrentBurstsOfManyPlayersAndOfOneAreAllStored) {
  service.reset();
  service = Launch("unlimited", kNoUploadLimits);
  ASSERT_TRUE(service) << error;
  constexpr int kClients = 16, kEach = 24;
  std::atomic<int> refused{0};
  std::vector<std::thread> clients;
  const std::string base = service->BaseUrl();
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      for (int i = 0; i < kEach; ++i) {
        // Every other upload is of the one player everybody shares.
        const std::string who = i % 2 ? "same" : "p" + std::to_string(c);
        // The name equals the id, so the rows read back by name can be matched with the players.
        const std::string body = "table=usePlovantix&idUser=" + who + "&name=" + who + "&avatar=Null&score=" +
                                 std::to_string(c * 100 + i) + "&country=VN&win=1&lose=0&fail=0";
        if (Request(base + "PostScorePlovantix.php", &body).body != "Done") ++refused;
      }
    });
  }
  for (auto& client : clients) client.join();
  EXPECT_EQ(refused.load(), 0);
  const auto wins = WinsByName(Post("GetDataMultiplayerPlovantix.php", "table=usePlovantix&limit=100").body);
  // One row for each of the 16 clients' own players and one for the shared player; the limit of
  // 100 leaves room for them.
  EXPECT_EQ(wins.size(), kClients + 1u);
  // Half of each client's 24 uploads go to the shared player: 16 * 24 / 2 = 192 wins there and 12
  // for each of the others. A lost update between concurrent writers would make a count too small.
  for (const auto& [name, count] : wins) EXPECT_EQ(count, name == "same" ? kClients * kEach / 2 : kEach / 2) << name;
  // Odd uploads belong to the shared player, and 23, the last index, is odd, so the highest score
  // is 15 * 100 + 23 = 1523.
  EXPECT_EQ(Post("GetScorePlovantix.php", "table=usePlovantix&limit=1").body,
            "same;Null;" + std::to_string((kClients - 1) * 100 + kEach - 1));
}

TEST_P(ServiceProtocolTest, AKillDuringABurstLosesNoUploadAnsweredDone) {
  service.reset();
  service = Launch("unlimited", kNoUploadLimits);
  ASSERT_TRUE(service) << error;
  constexpr int kClients = 12;
  // Atomics can be neither copied nor moved, so the vectors are made at full size and not resized
  // later.
  std::vector<std::atomic<long>> done(kClients), sent(kClients);
  std::atomic<long> total{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> clients;
  const int port = service->Port();
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      // Three clients share one player; the others have one each.
      const std::string who = c < 3 ? "shared" : "k" + std::to_string(c);
      const std::string body = "table=usePlovantix&idUser=" + who + "&name=" + who +
                               "&avatar=Null&score=1&country=VN&win=1&lose=0&fail=0";
      const int fd = Connect(port);
      while (!stop && fd >= 0) {
        // Counted before the request goes out, while done is counted after the answer. An upload
        // cut off by the kill is thus in sent but not in done, and those two numbers bound what
        // may be stored.
        ++sent[c];
        // Any other answer, including the empty string after the kill, ends this client.
        if (KeptAliveRequest(fd, "/PostScorePlovantix.php", body) != "HTTP/1.1 200 OK\nDone") break;
        ++done[c];
        ++total;
      }
      if (fd >= 0) close(fd);
    });
  }
  while (total.load() < 400) std::this_thread::yield();
  // SIGKILL cannot be caught, so the service gets no chance to flush or close anything: what it
  // has answered must already be durable.
  kill(service->Pid(), SIGKILL);
  stop = true;
  for (auto& client : clients) client.join();
  // Stop on a process that a signal ended reports 128 plus the signal number, here 137.
  EXPECT_EQ(service->Stop(), 128 + SIGKILL);

  service = Launch("after-kill", {});
  ASSERT_TRUE(service) << error;
  std::map<std::string, long> answered, tried;
  for (int c = 0; c < kClients; ++c) {
    const std::string who = c < 3 ? "shared" : "k" + std::to_string(c);
    // Adds up the three clients of the shared player, whose wins end in one row.
    answered[who] += done[c];
    tried[who] += sent[c];
  }
  auto stored = WinsByName(Post("GetDataMultiplayerPlovantix.php", "table=usePlovantix&limit=100").body);
  for (const auto& [who, count] : answered) {
    // A player missing from the list reads as 0 through operator[], so a row lost completely fails
    // here too.
    EXPECT_GE(stored[who], count) << who << ": an upload answered Done was lost";
    // An upload may be stored although its answer was lost in the kill. Each client has one
    // request under way at a time, so the excess is at most one per client.
    EXPECT_LE(stored[who], tried[who]) << who;
  }
}

TEST_P(ServiceProtocolTest, AtTheDescriptorLimitOpenConnectionsAreServedAndNewOnesWaitWithoutSpinning) {
  // Started with a low soft limit, the service raises it to the hard one.
  service.reset();
  rlimit ours{};
  getrlimit(RLIMIT_NOFILE, &ours);
  rlimit low = ours;
  low.rlim_cur = std::min<rlim_t>(ours.rlim_max, 256);
  // A child process inherits its parent's limits, so the soft limit is lowered just for the
  // launch. It is put back before the assertion, which could otherwise leave the test with the low
  // limit.
  setrlimit(RLIMIT_NOFILE, &low);
  service = Launch("limit", {});
  setrlimit(RLIMIT_NOFILE, &ours);
  ASSERT_TRUE(service) << error;
  const pid_t pid = service->Pid();
  rlimit theirs{};
  ASSERT_EQ(prlimit(pid, RLIMIT_NOFILE, nullptr, &theirs), 0);
  EXPECT_EQ(theirs.rlim_cur, theirs.rlim_max);

  const int kept = Connect(service->Port());
  ASSERT_GE(kept, 0);
  // Opened before the limit is tightened, this connection stands for a client already being
  // served. The wrong table name makes the reply an easily recognised 400.
  EXPECT_EQ(KeptAliveRequest(kept, "/GetMissions.php", "table=ChallengeQadu"), "HTTP/1.1 400 Bad Request\nnull");
  // Now the service can open only a few more descriptors, and far more clients come.
  const rlimit tight{OpenDescriptors(pid) + 8, OpenDescriptors(pid) + 8};
  ASSERT_EQ(prlimit(pid, RLIMIT_NOFILE, &tight, nullptr), 0);
  std::vector<int> crowd;
  for (int i = 0; i < 60; ++i) {
    // The kernel completes a connection into the listen backlog before the service accepts it, so
    // connecting can succeed even for clients that have to wait.
    const int fd = Connect(service->Port());
    if (fd >= 0) crowd.push_back(fd);
  }
  // Gives the service up to 100 * 10 ms, one second, to use up its descriptors, so that the
  // measurement starts when it is really stalled.
  for (int i = 0; i < 100 && OpenDescriptors(pid) < tight.rlim_cur; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const double before = CpuSeconds(pid);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const double stalled = CpuSeconds(pid) - before;
  // A loop that retried accept without a pause would use close to a full second of CPU in this
  // second; 0.2 allows a fifth of that.
  EXPECT_LT(stalled, 0.2) << "the service spins while it cannot accept";
  EXPECT_EQ(KeptAliveRequest(kept, "/GetMissions.php", "table=MissionsQadu").substr(0, 15), "HTTP/1.1 200 OK");

  // A second of failed tries (about 20) has written one line.
  const std::string stalledLog = ReadFile(database->Dir() + "/limit.log");
  EXPECT_EQ(CountOf(stalledLog, "cannot accept connections"), 1u) << stalledLog;
  EXPECT_EQ(CountOf(stalledLog, "accepting connections again"), 0u) << stalledLog;

  for (int fd : crowd) close(fd);
  const auto released = std::chrono::steady_clock::now();
  // This needs a new connection, which can be accepted only once the closed crowd has given
  // descriptors back; it has to work within a second.
  EXPECT_TRUE(StillAnswers());
  EXPECT_LT(std::chrono::steady_clock::now() - released, std::chrono::seconds(1));
  close(kept);
  EXPECT_EQ(service->Stop(), 0);
  const std::string log = ReadFile(database->Dir() + "/limit.log");
  // Taking the closed crowd from the backlog may meet the limit again, briefly: each stall has its
  // line when accepting stops and one when it resumes.
  EXPECT_EQ(CountOf(log, "accepting connections again"), CountOf(log, "cannot accept connections")) << log;
}

TEST_P(ServiceProtocolTest, InstancesSharingADatabaseShowEachOthersUploadsAtOnce) {
  // This test needs two services writing to one database, which the suite does only on PostgreSQL.
  if (GetParam() == TestDatabase::Kind::Sqlite) GTEST_SKIP() << "one instance per SQLite file";
  auto other = Launch("other", {});
  ASSERT_TRUE(other) << error;
  const std::string list = "table=usePlovantix&limit=30";
  for (int round = 1; round <= 3; ++round) {
    EXPECT_EQ(Post("GetScorePlovantix.php", list).status, 200);  // rendered here before the upload there
    // The score rises with each round, so the best one changes each time and a list kept from the
    // previous round would show the old number.
    const std::string body = "table=usePlovantix&idUser=u&name=U&avatar=Null&score=" + std::to_string(round) +
                             "&country=VN&win=0&lose=0&fail=0";
    ASSERT_EQ(Request(other->BaseUrl() + "PostScorePlovantix.php", &body).body, "Done");
    EXPECT_EQ(Post("GetScorePlovantix.php", list).body, "U;Null;" + std::to_string(round));
  }
}

TEST_P(ServiceProtocolTest, AbsoluteFormTargetIsServed) {
  const std::string body = "table=MissionsQadu";
  const std::string reply =
      RawExchange(service->Port(), "POST http://127.0.0.1:" + std::to_string(service->Port()) +
                                       "/GetMissions.php HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                                       "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
  EXPECT_EQ(reply.substr(0, 15), "HTTP/1.1 200 OK") << reply;
  // Skips the four characters of the blank line and compares with the same call made through curl;
  // the mission is stable within a day, so the bodies must match.
  EXPECT_EQ(reply.substr(reply.find("\r\n\r\n") + 4), Post("GetMissions.php", body).body);
}

// The pages the game links to: its own page (rated and shared), its icon and the privacy policy, each
// with its type; nothing else of the disk, and no page for a POST.
TEST_P(ServiceProtocolTest, TheGamesPagesAreServedWithTheirTypes) {
  struct Case {
    const char* target;
    int status;
    const char* type;
    const char* contains;
  };
  // The refused targets include a path with "..", which is sent raw because curl would shorten it
  // before sending.
  const Case cases[] = {
      {"/game.html", 200, "text/html; charset=utf-8", "privacy.html"},
      {"/privacy.html", 200, "text/html; charset=utf-8", "Privacy policy"},
      {"/icon.svg", 200, "image/svg+xml", "<svg"},
      {"/catalogue.json", 404, "", ""},
      {"/../services/catalogue.json", 404, "", ""},
      {"/pages/game.html", 404, "", ""},
      {"/missing.html", 404, "", ""},
  };
  for (const Case& c : cases) {
    const std::string reply = RawExchange(service->Port(), std::string("GET ") + c.target +
                                                               " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    // Twelve characters cover the protocol and the status code, as in "HTTP/1.1 404", and leave
    // out the reason phrase.
    EXPECT_EQ(reply.substr(0, 12), "HTTP/1.1 " + std::to_string(c.status)) << c.target << "\n" << reply;
    if (c.status != 200) continue;
    EXPECT_NE(reply.find(std::string("Content-Type: ") + c.type + "\r\n"), std::string::npos) << c.target;
    // The search begins at the end of the headers, so the text must be in the page itself.
    EXPECT_NE(reply.find(c.contains, reply.find("\r\n\r\n")), std::string::npos) << c.target;
  }
  EXPECT_EQ(Post("privacy.html", "table=usePlovantix").status, 404) << "a page is not a form";
}

INSTANTIATE_TEST_SUITE_P(Backends, ServiceProtocolTest,
                         ::testing::Values(TestDatabase::Kind::Sqlite, TestDatabase::Kind::Postgres),
                         [](const auto& info) {
                           // The returned text becomes the end of the test's name, so a filter can
                           // select one backend by "Sqlite" or "Postgres" instead of by index.
                           return info.param == TestDatabase::Kind::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
}  // namespace server::services::test
