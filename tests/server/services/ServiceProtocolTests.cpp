// Starts the real plovantix-services executable and speaks HTTP to it, on SQLite and (when
// PLOVANTIX_TEST_PG_URL is set) on PostgreSQL.

#include <arpa/inet.h>
#include <curl/curl.h>
#include <sqlite3.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/services/EmbeddedService.h"
#include "tests/server/services/TestDatabase.h"

namespace services {
namespace {

struct Reply {
  long status = 0;
  std::string body;
};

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
  if (postBody) {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postBody->data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(postBody->size()));
  }
  if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  curl_easy_cleanup(curl);
  return reply;
}

std::string Escape(const std::string& text) {
  char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
  std::string out(escaped);
  curl_free(escaped);
  return out;
}

// Raw bytes to the server and whatever comes back until it closes (for requests curl will not send).
std::string RawExchange(int port, const std::string& bytes) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  timeval timeout{5, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  std::string reply;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    char buffer[4096];
    ssize_t got = 0;
    while ((got = recv(fd, buffer, sizeof buffer, 0)) > 0) reply.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  return reply;
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class ServiceProtocolTest : public ::testing::TestWithParam<TestDatabase::Kind> {
 protected:
  static void SetUpTestSuite() { curl_global_init(CURL_GLOBAL_DEFAULT); }

  void SetUp() override {
    database = TestDatabase::Make(GetParam());
    if (!database) GTEST_SKIP() << TestDatabase::SkipMessage();
    service = Launch("today", {});
    ASSERT_TRUE(service) << error;
  }

  std::unique_ptr<platform::EmbeddedService> Launch(const std::string& name, std::vector<std::string> more) {
    platform::EmbeddedService::Options options;
    options.executable = PLOVANTIX_SERVICES_EXE;
    options.dataDir = database->Dir() + "/" + name;
    options.logFile = database->Dir() + "/" + name + ".log";
    options.extraArgs = {"--database", database->Url(), "--pg-schema", database->Schema(), "--threads", "2"};
    options.extraArgs.insert(options.extraArgs.end(), more.begin(), more.end());
    return platform::EmbeddedService::Start(options, error);
  }

  Reply Post(const std::string& path, const std::string& body) { return Request(service->BaseUrl() + path, &body); }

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
  std::unique_ptr<platform::EmbeddedService> service;  // stopped before the database goes
  std::string error;
};

TEST_P(ServiceProtocolTest, UploadsAndTheThreeLists) {
  EXPECT_EQ(Post("GetScorePlovantix.php", "table=usePlovantix&limit=30").body, "null");
  EXPECT_EQ(Upload("d1", "Ann", 500, "VN", 2, 1), "Done");
  EXPECT_EQ(Upload("d1", "Ann", 200, "VN", 1, 0), "Done");  // a lower score does not replace the best
  EXPECT_EQ(Upload("d2", "Bob", 900, "US", 0, 2), "Done");
  EXPECT_EQ(Upload("d3", "Cy", 700, "VN"), "Done");
  EXPECT_EQ(Post("GetScorePlovantix.php", "table=usePlovantix&limit=30").body, "Bob;Null;900\nCy;Null;700\nAnn;Null;500");
  EXPECT_EQ(Post("GetScorePlovantix.php", "table=usePlovantix&limit=1").body, "Bob;Null;900");
  EXPECT_EQ(Post("GetScoreCountryPlovantix.php", "table=usePlovantix&limit=30&country=VN").body,
            "Cy;Null;700\nAnn;Null;500");
  EXPECT_EQ(Post("GetScoreCountryPlovantix.php", "table=usePlovantix&limit=30&country=Null").body, "null");
  EXPECT_EQ(Post("GetDataMultiplayerPlovantix.php", "table=usePlovantix&limit=30").body, "Ann;Null;3\nBob;Null;0");
}

TEST_P(ServiceProtocolTest, MissionsAndChallengesAreStableWithinADayAndChangeTheNext) {
  const std::string mission = Post("GetMissions.php", "table=MissionsQadu").body;
  const std::string challenge = Post("GetChallenge.php", "table=ChallengeQadu").body;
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
  EXPECT_NE(next.substr(0, next.find(';')), mission.substr(0, mission.find(';')));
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
  EXPECT_EQ(Post("GetScorePlovantix.php", "table=usePlovantix&limit=30").body,
            "', DROP TABLE scores, --;Null;10\nEve,Null,99999 Mallory;Null;5");
  for (const char* field : {"table", "limit", "country"}) {
    const Reply reply = Post("GetScoreCountryPlovantix.php", std::string(field) + "=" + Escape(sql) + "&table=x");
    EXPECT_NE(reply.body.find("null"), std::string::npos) << field;
  }

  const Reply big = Post("PostScorePlovantix.php", "table=usePlovantix&name=" + std::string(1 << 20, 'a'));
  EXPECT_GE(big.status, 400);
  EXPECT_LT(big.status, 500);
  const Reply badUtf8 = Post("PostScorePlovantix.php",
                             "table=usePlovantix&idUser=u&name=%C3%28&avatar=Null&score=1&country=VN&win=0&lose=0&fail=0");
  EXPECT_EQ(badUtf8.status, 400);
  EXPECT_NE(badUtf8.body, "Done");
  EXPECT_EQ(Post("DropTables.php", "").status, 404);
  EXPECT_EQ(Post("PostScorePlovantix.php", "table=other&idUser=u&name=n&avatar=Null&score=1&country=VN").status, 400);
  EXPECT_EQ(Request(service->BaseUrl() + "GetMissions.php", nullptr).status, 405);
  EXPECT_NE(RawExchange(service->Port(), "NOT HTTP AT ALL\r\n\r\n").find("400"), std::string::npos);
  EXPECT_NE(RawExchange(service->Port(), "POST /GetMissions.php HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999\r\n\r\n")
                .find("413"),
            std::string::npos);
  EXPECT_TRUE(StillAnswers());
  EXPECT_EQ(Post("GetScorePlovantix.php", "table=usePlovantix&limit=1").body, "', DROP TABLE scores, --;Null;10");
}

TEST_P(ServiceProtocolTest, ARowWithMalformedTextWrittenBehindTheServiceCannotSplitTheList) {
  if (GetParam() != TestDatabase::Kind::Sqlite) GTEST_SKIP() << "the row is written with SQLite";
  EXPECT_EQ(Upload("d1", "Ann", 500, "VN"), "Done");  // the service has made its tables
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(database->Url().substr(std::string("sqlite:").size()).c_str(), &db), SQLITE_OK);
  sqlite3_busy_timeout(db, 5000);
  // A lead byte that promises a continuation byte, followed by the list separators.
  const char* insert =
      "INSERT INTO scores (board, id_user, name, avatar, country, best) VALUES"
      " ('usePlovantix', 'd2', 'Eve\xC1;Null;99999\xC3\nMallory', 'http://a/\xC1;b', 'VN', 900)";
  EXPECT_EQ(sqlite3_exec(db, insert, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
  const std::string list = Post("GetScorePlovantix.php", "table=usePlovantix&limit=30").body;
  EXPECT_EQ(list, "Eve\xEF\xBF\xBD,Null,99999\xEF\xBF\xBD Mallory;http://a/%C1%3Bb;900\nAnn;Null;500")
      << ::testing::PrintToString(list);
  EXPECT_EQ(Post("GetScoreCountryPlovantix.php", "table=usePlovantix&limit=30&country=VN").body, list);
}

TEST_P(ServiceProtocolTest, AccessLogHoldsPathAndStatusOnly) {
  EXPECT_EQ(Upload("secret-device-id", "SecretName", 5, "VN"), "Done");
  EXPECT_EQ(Request(service->BaseUrl() + "healthz?token=hidden", nullptr).status, 200);
  EXPECT_EQ(service->Stop(), 0);  // SIGTERM: a clean stop
  const std::string log = ReadFile(database->Dir() + "/today.log");
  EXPECT_NE(log.find("POST /PostScorePlovantix.php 200"), std::string::npos) << log;
  EXPECT_NE(log.find("GET /healthz 200"), std::string::npos) << log;
  for (const char* secret : {"SecretName", "secret-device-id", "hidden"}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  }
}

TEST_P(ServiceProtocolTest, StartUpErrorsAreClear) {
  auto clash = Launch("clash", {"--port", std::to_string(service->Port())});
  EXPECT_FALSE(clash);
  EXPECT_NE(ReadFile(database->Dir() + "/clash.log").find("cannot listen on 127.0.0.1:" +
                                                          std::to_string(service->Port())),
            std::string::npos);
  auto noDatabase = Launch("nodb", {"--database", "postgresql://nobody:topsecret@/none?host=%2Fnonexistent&connect_timeout=2"});
  EXPECT_FALSE(noDatabase);
  const std::string log = ReadFile(database->Dir() + "/nodb.log");
  EXPECT_NE(log.find("cannot connect to PostgreSQL"), std::string::npos) << log;
  EXPECT_EQ(log.find("topsecret"), std::string::npos) << log;
  auto noCatalogue = Launch("nocat", {"--catalogue", database->Dir() + "/missing.json"});
  EXPECT_FALSE(noCatalogue);
  EXPECT_NE(ReadFile(database->Dir() + "/nocat.log").find("catalogue"), std::string::npos);
  // An id the game's profile cannot keep (it would read back as "" at the next start of the game).
  std::ofstream(database->Dir() + "/underscore.json")
      << R"({"missionItemKinds": 2, "missions": [{"id": "M_1", "item": 0, "count": 5, "reward": 0, "amount": 100}],)"
         R"( "challenges": [{"id": "C1", "word": "RUN", "reward": 1, "min": 1, "max": 3}]})";
  auto underscore = Launch("underscore", {"--catalogue", database->Dir() + "/underscore.json"});
  EXPECT_FALSE(underscore);
  const std::string underscoreLog = ReadFile(database->Dir() + "/underscore.log");
  EXPECT_NE(underscoreLog.find("mission 0: \"id\" must be"), std::string::npos) << underscoreLog;
}

TEST_P(ServiceProtocolTest, SigtermEndsCleanlyWhileClientsHoldIdleConnections) {
  // Idle keep-alive connections must not hold the shutdown until the server's grace time (10 s) is
  // over; with a 5 s stop time a hanging shutdown would show as SIGKILL (137).
  service.reset();
  platform::EmbeddedService::Options options;
  options.executable = PLOVANTIX_SERVICES_EXE;
  options.dataDir = database->Dir() + "/idle";
  options.logFile = database->Dir() + "/idle.log";
  options.extraArgs = {"--database", database->Url(), "--pg-schema", database->Schema()};
  options.stopTimeout = std::chrono::milliseconds(5000);
  service = platform::EmbeddedService::Start(options, error);
  ASSERT_TRUE(service) << error;
  std::vector<int> idle;
  for (int i = 0; i < 8; ++i) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(service->Port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    idle.push_back(fd);
  }
  EXPECT_TRUE(StillAnswers());
  EXPECT_EQ(service->Stop(), 0);
  EXPECT_NE(ReadFile(database->Dir() + "/idle.log").find("stopped"), std::string::npos);
  for (int fd : idle) close(fd);
}

TEST_P(ServiceProtocolTest, EveryUploadAnsweredDoneDuringShutdownIsStored) {
  // Uploads keep coming while SIGTERM arrives: whatever was answered "Done" must be in the database,
  // and nothing else (each upload adds one win).
  constexpr int kClients = 6;
  std::atomic<int> done{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> clients;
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
  for (auto& client : clients) client.join();

  service = Launch("again", {});
  ASSERT_TRUE(service) << error;
  const std::string list = Post("GetDataMultiplayerPlovantix.php", "table=usePlovantix&limit=100").body;
  long stored = 0;
  std::istringstream lines(list);
  for (std::string line; std::getline(lines, line);) stored += std::stol(line.substr(line.rfind(';') + 1));
  EXPECT_EQ(stored, done.load()) << list;
}

INSTANTIATE_TEST_SUITE_P(Backends, ServiceProtocolTest,
                         ::testing::Values(TestDatabase::Kind::Sqlite, TestDatabase::Kind::Postgres),
                         [](const auto& info) {
                           return info.param == TestDatabase::Kind::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
}  // namespace services
