#include "server/services/RequestHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "server/services/DailyCatalogue.h"
#include "server/services/ScoreStore.h"
#include "server/services/UploadWriter.h"
#include "tests/platform/testing/ExpectErrors.h"
#include "tests/server/services/TestDatabase.h"

namespace server::services::test {
namespace {

std::string Escape(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c)) {
      out.push_back(static_cast<char>(c));
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

struct Upload {
  std::string id = "dev1";
  std::string name = "Ann";
  std::string avatar = "Null";
  std::string score = "100";
  std::string country = "VN";
  std::string win = "0", lose = "0", fail = "0";
  std::string table = "usePlovantix";

  std::string Body() const {
    return "table=" + Escape(table) + "&idUser=" + Escape(id) + "&name=" + Escape(name) + "&avatar=" +
           Escape(avatar) + "&score=" + Escape(score) + "&country=" + Escape(country) + "&win=" + Escape(win) +
           "&lose=" + Escape(lose) + "&fail=" + Escape(fail);
  }
};

class RequestHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    database = TestDatabase::Make(TestDatabase::Kind::Sqlite);
    ASSERT_TRUE(database);
    StoreSettings settings;
    settings.url = database->Url();
    std::string error;
    store = OpenScoreStore(settings, error);
    ASSERT_TRUE(store) << error;
    catalogue = DailyCatalogue::LoadFile(PLOVANTIX_TEST_CONTENT "/services/catalogue.json", error);
    ASSERT_TRUE(catalogue) << error;
    handler = std::make_unique<RequestHandler>(*store, *catalogue, [this] { return day; }, RequestHandler::Settings{});
  }

  HttpReply Post(const std::string& path, const std::string& body) { return handler->Handle("POST", path, body); }
  HttpReply Send(const Upload& upload) { return Post("/PostScorePlovantix.php", upload.Body()); }
  std::string World(const std::string& extra = "&limit=30") {
    return Post("/GetScorePlovantix.php", "table=usePlovantix" + extra).body;
  }

  std::unique_ptr<TestDatabase> database;
  std::unique_ptr<ScoreStore> store;
  std::optional<DailyCatalogue> catalogue;
  std::int64_t day = 20809;
  std::unique_ptr<RequestHandler> handler;
};

TEST_F(RequestHandlerTest, UploadReplacesProfileKeepsBestAndAddsCounters) {
  Upload upload;
  upload.score = "500";
  upload.win = "2";
  upload.lose = "1";
  EXPECT_EQ(Send(upload).body, "Done");
  upload.name = "Ann B";
  upload.avatar = "https://pics.example/ann.png";
  upload.score = "120";
  upload.win = "1";
  upload.lose = "0";
  EXPECT_EQ(Send(upload).body, "Done");
  EXPECT_EQ(World(), "Ann B;https://pics.example/ann.png;500");
  EXPECT_EQ(Post("/GetDataMultiplayerPlovantix.php", "table=usePlovantix&limit=30").body,
            "Ann B;https://pics.example/ann.png;3");
}

TEST_F(RequestHandlerTest, ListsBestFirstWithLimitsAndCountryFilter) {
  EXPECT_EQ(World(), "null");
  for (int i = 0; i < 105; ++i) {
    Upload upload;
    upload.id = "p" + std::to_string(i);
    upload.name = "P" + std::to_string(i);
    upload.score = std::to_string(i * 10);
    upload.country = i % 2 ? "US" : "VN";
    ASSERT_EQ(Send(upload).body, "Done");
  }
  const auto lineCount = [](const std::string& body) { return std::count(body.begin(), body.end(), '\n') + 1; };
  EXPECT_EQ(lineCount(World("")), 30);  // default
  EXPECT_EQ(World("&limit=2"), "P104;Null;1040\nP103;Null;1030");
  EXPECT_EQ(lineCount(World("&limit=0")), 1);
  EXPECT_EQ(lineCount(World("&limit=5000")), 100);
  EXPECT_EQ(Post("/GetScorePlovantix.php", "table=usePlovantix&limit=ten").status, 400);
  EXPECT_EQ(Post("/GetScoreCountryPlovantix.php", "table=usePlovantix&limit=2&country=US").body,
            "P103;Null;1030\nP101;Null;1010");
  EXPECT_EQ(Post("/GetScoreCountryPlovantix.php", "table=usePlovantix&limit=30&country=Null").body, "null");
  EXPECT_EQ(Post("/GetScoreCountryPlovantix.php", "table=usePlovantix&limit=30").status, 400);
}

// A list asked for with the player's identifier marks that player's row and no other, from the
// database and from the cache alike; the identifiers themselves never appear in a list.
TEST_F(RequestHandlerTest, TheAskingPlayersOwnRowIsMarked) {
  const char* players[][2] = {{"id-ann", "Ann"}, {"id-bo", "Bo"}, {"id-cy", "Ann"}};  // two players named Ann
  int score = 300;
  for (const auto& [id, name] : players) {
    Upload upload;
    upload.id = id;
    upload.name = name;
    upload.score = std::to_string(score);
    upload.country = "VN";
    score -= 100;
    ASSERT_EQ(Send(upload).body, "Done");
  }
  const auto country = [this](const std::string& extra) {
    return Post("/GetScoreCountryPlovantix.php", "table=usePlovantix&limit=30&country=VN" + extra).body;
  };
  struct Case {
    const char* idUser;
    const char* list;
  } cases[] = {
      {"", "Ann;Null;300\nBo;Null;200\nAnn;Null;100"},
      {"&idUser=id-cy", "Ann;Null;300\nBo;Null;200\nAnn;Null;100;Self"},
      {"&idUser=id-ann", "Ann;Null;300;Self\nBo;Null;200\nAnn;Null;100"},
      {"&idUser=id-bo", "Ann;Null;300\nBo;Null;200;Self\nAnn;Null;100"},
      {"&idUser=id-nobody", "Ann;Null;300\nBo;Null;200\nAnn;Null;100"},
      {"&idUser=Ann", "Ann;Null;300\nBo;Null;200\nAnn;Null;100"},  // a name is not an identifier
  };
  for (int pass = 0; pass < 2; ++pass) {  // the second pass is served from the cache
    for (const Case& c : cases) EXPECT_EQ(country(c.idUser), c.list) << c.idUser << " pass " << pass;
  }
  EXPECT_EQ(World("&limit=30&idUser=id-bo"), "Ann;Null;300\nBo;Null;200;Self\nAnn;Null;100");
}

TEST_F(RequestHandlerTest, PlayerTextCannotBreakTheList) {
  Upload evil;
  evil.id = "evil";
  evil.name = "Eve;Null;999999\nMallory;x";
  evil.avatar = "https://x/a.png;999\r\n";
  evil.score = "50";
  ASSERT_EQ(Send(evil).body, "Done");
  Upload good;
  good.score = "40";
  ASSERT_EQ(Send(good).body, "Done");
  EXPECT_EQ(World(), "Eve,Null,999999 Mallory,x;https://x/a.png%3B999%0D%0A;50\nAnn;Null;40");
}

TEST_F(RequestHandlerTest, SqlTextInEveryFieldIsStoredAsText) {
  const std::string sql = "x'); DROP TABLE scores; --";
  Upload upload;
  upload.id = sql;
  upload.name = sql;
  upload.country = sql;
  upload.avatar = "http://a/" + sql;
  ASSERT_EQ(Send(upload).body, "Done");
  const std::string list = World();
  EXPECT_EQ(list, "x'), DROP TABLE scores, --;http://a/x')%3B%20DROP%20TABLE%20scores%3B%20--;100");
  EXPECT_NE(Post("/GetScoreCountryPlovantix.php", "table=usePlovantix&country=" + Escape(sql)).body, "null");
  for (const char* path : {"/GetScorePlovantix.php", "/GetDataMultiplayerPlovantix.php", "/GetMissions.php"}) {
    EXPECT_EQ(Post(path, "table=" + Escape(sql) + "&limit=" + Escape(sql)).body, "null") << path;
  }
  EXPECT_EQ(World(), list);  // the table is still there
}

TEST_F(RequestHandlerTest, RefusesBadUploadsWithoutStoringThem) {
  struct Case {
    const char* label;
    Upload upload;
  };
  std::vector<Case> cases;
  const auto with = [](auto change) {
    Upload upload;
    change(upload);
    return upload;
  };
  cases.push_back({"unknown table", with([](Upload& u) { u.table = "other"; })});
  cases.push_back({"empty id", with([](Upload& u) { u.id = ""; })});
  cases.push_back({"id with line break", with([](Upload& u) { u.id = "a\nb"; })});
  cases.push_back({"negative score", with([](Upload& u) { u.score = "-5"; })});
  cases.push_back({"fraction", with([](Upload& u) { u.score = "12.5"; })});
  cases.push_back({"empty score", with([](Upload& u) { u.score = ""; })});
  cases.push_back({"huge score", with([](Upload& u) { u.score = "99999999999999999999"; })});
  cases.push_back({"bad win", with([](Upload& u) { u.win = "two"; })});
  cases.push_back({"too many wins", with([](Upload& u) { u.win = "1000001"; })});
  cases.push_back({"absurd score", with([](Upload& u) { u.score = "999999999999999"; })});
  cases.push_back({"score over the cap", with([](Upload& u) { u.score = "1000000001"; })});
  cases.push_back({"a million wins", with([](Upload& u) { u.win = "1000000"; })});
  cases.push_back({"a million losses", with([](Upload& u) { u.lose = "1000000"; })});
  cases.push_back({"failures over the cap", with([](Upload& u) { u.fail = "10001"; })});
  cases.push_back({"invalid UTF-8 name", with([](Upload& u) { u.name = "A\xC3"; })});
  cases.push_back({"invalid UTF-8 avatar", with([](Upload& u) { u.avatar = "http://a/\xFF"; })});
  cases.push_back({"long name", with([](Upload& u) { u.name = std::string(257, 'n'); })});
  cases.push_back({"long avatar", with([](Upload& u) { u.avatar = "http://" + std::string(1100, 'a'); })});
  cases.push_back({"long id", with([](Upload& u) { u.id = std::string(129, 'i'); })});
  for (const auto& c : cases) {
    const HttpReply reply = Send(c.upload);
    EXPECT_EQ(reply.status, 400) << c.label;
    EXPECT_NE(reply.body, "Done") << c.label;
  }
  EXPECT_EQ(Post("/PostScorePlovantix.php", "table=usePlovantix&idUser=a&score=1").status, 400);  // no name
  EXPECT_EQ(Post("/PostScorePlovantix.php", "table=usePlovantix&name=%G1").status, 400);
  EXPECT_EQ(World(), "null");
}

TEST_F(RequestHandlerTest, UploadsAtTheCapsAreStored) {
  Upload upload;
  upload.score = "1000000000";
  upload.win = upload.lose = upload.fail = "10000";
  EXPECT_EQ(Send(upload).body, "Done");
  EXPECT_EQ(World(), "Ann;Null;1000000000");
}

TEST_F(RequestHandlerTest, AFloodIsLimitedPerPlayerAndPerAddress) {
  RequestHandler::Settings settings;
  settings.playerUploads.perMinute = 5;
  settings.addressUploads.perMinute = 12;
  handler = std::make_unique<RequestHandler>(*store, *catalogue, [this] { return day; }, settings);
  const auto send = [&](const std::string& id, const std::string& client) {
    Upload upload;
    upload.id = id;
    upload.name = id;
    upload.win = "1";
    return handler->Handle("POST", "/PostScorePlovantix.php", upload.Body(), client);
  };
  struct Step {
    const char* label;
    std::string id, client;
    int tries, stored;
  };
  const Step steps[] = {
      {"one id floods from its address", "flood", "10.0.0.1", 20, 5},
      {"another player on the same address goes on", "ann", "10.0.0.1", 2, 2},
      {"the flooding id from elsewhere is still limited", "flood", "10.0.0.2", 3, 0},
      {"made-up ids from one address", "", "10.0.0.3", 20, 12},
      {"a player on another address is not held back", "bob", "10.0.0.4", 3, 3},
  };
  int fakes = 0;
  for (const Step& step : steps) {
    int stored = 0;
    for (int i = 0; i < step.tries; ++i) {
      const HttpReply reply = send(step.id.empty() ? "fake" + std::to_string(fakes++) : step.id, step.client);
      if (reply.body == "Done") {
        ++stored;
      } else {
        EXPECT_EQ(reply.status, 429) << step.label;
      }
    }
    EXPECT_EQ(stored, step.stored) << step.label;
  }
  // Refused uploads added nothing: the flooder has the wins of its five stored uploads.
  const std::string online = Post("/GetDataMultiplayerPlovantix.php", "table=usePlovantix&limit=100").body;
  EXPECT_NE(online.find("flood;Null;5"), std::string::npos) << online;
  EXPECT_EQ(std::count(online.begin(), online.end(), '\n') + 1, 3 + 12) << online;
}

TEST_F(RequestHandlerTest, MissingCountersCountAsNoResults) {
  EXPECT_EQ(Post("/PostScorePlovantix.php", "table=usePlovantix&idUser=a&name=A&avatar=Null&score=5&country=VN").body,
            "Done");
  EXPECT_EQ(Post("/GetDataMultiplayerPlovantix.php", "table=usePlovantix").body, "null");
}

TEST_F(RequestHandlerTest, PathsMethodsAndSizes) {
  EXPECT_EQ(handler->Handle("GET", "/healthz", "").status, 200);
  EXPECT_EQ(handler->Handle("GET", "/GetMissions.php", "").status, 405);
  EXPECT_EQ(Post("/nothing.php", "").status, 404);
  EXPECT_EQ(Post("/../GetMissions.php", "").status, 404);
  EXPECT_EQ(Post("/GetMissions.php", std::string(RequestHandler::kMaxBody + 1, 'a')).status, 413);
  EXPECT_EQ(Post("/GetMissions.php?x=1", "table=MissionsQadu").status, 200);
}

TEST_F(RequestHandlerTest, MissionsAndChallengesOfTheDay) {
  const HttpReply mission = Post("/GetMissions.php", "table=MissionsQadu");
  const HttpReply challenge = Post("/GetChallenge.php", "table=ChallengeQadu");
  EXPECT_EQ(mission.body, catalogue->MissionOfDay(day));
  EXPECT_EQ(challenge.body, catalogue->ChallengeOfDay(day));
  EXPECT_EQ(Post("/GetMissions.php", "table=MissionsQadu").body, mission.body);
  ++day;
  EXPECT_NE(Post("/GetMissions.php", "table=MissionsQadu").body, mission.body);
  EXPECT_NE(Post("/GetChallenge.php", "table=ChallengeQadu").body, challenge.body);
  for (const char* body : {"", "table=ChallengeQadu", "table=missionsqadu"}) {
    const HttpReply wrong = Post("/GetMissions.php", body);
    EXPECT_EQ(wrong.status, 400) << body;
    EXPECT_EQ(wrong.body, "null") << body;
  }
}

TEST_F(RequestHandlerTest, BasePathPrefixesEveryEndpointButHealth) {
  RequestHandler::Settings settings;
  settings.basePath = "plovantix";
  const RequestHandler prefixed(*store, *catalogue, [this] { return day; }, settings);
  EXPECT_EQ(prefixed.Handle("POST", "/plovantix/GetMissions.php", "table=MissionsQadu").status, 200);
  EXPECT_EQ(prefixed.Handle("POST", "/GetMissions.php", "table=MissionsQadu").status, 404);
  EXPECT_EQ(prefixed.Handle("GET", "/healthz", "").status, 200);
}

class FailingStore : public ScoreStore {
 public:
  StoreResult UpsertBatch(std::span<const PlayerUpload>) override { return {false, "disk full"}; }
  StoreResult List(const std::string&, Ranking, const std::string*, int, std::vector<RankedLine>&) override {
    return {false, "disk full"};
  }
  StoreResult Ping() override { return {false, "disk full"}; }
  bool SeesEveryWrite() const override { return true; }
};

TEST_F(RequestHandlerTest, StorageFailuresAreNeverReportedAsStored) {
  FailingStore failing;
  platform::test::ExpectErrors storing("storing an upload failed: disk full"), reading("reading a list failed: disk full");
  const RequestHandler broken(failing, *catalogue, [this] { return day; }, RequestHandler::Settings{});
  const HttpReply upload = broken.Handle("POST", "/PostScorePlovantix.php", Upload{}.Body());
  EXPECT_EQ(upload.status, 503);
  EXPECT_NE(upload.body, "Done");
  EXPECT_EQ(broken.Handle("POST", "/GetScorePlovantix.php", "table=usePlovantix").body, "null");
  EXPECT_EQ(broken.Handle("GET", "/healthz", "").status, 503);
}

TEST_F(RequestHandlerTest, AListReadAfterAnUploadThroughTheWriterShowsIt) {
  UploadWriter writer(*store);
  handler->SetWriter(&writer);
  const std::string country = "/GetScoreCountryPlovantix.php";
  for (int round = 1; round <= 3; ++round) {
    // Read every list first, so that each has a rendered reply the upload must replace.
    World();
    Post(country, "table=usePlovantix&limit=30&country=VN");
    Post("/GetDataMultiplayerPlovantix.php", "table=usePlovantix&limit=30");
    Upload upload;
    upload.score = std::to_string(round * 100);
    upload.name = "Ann" + std::to_string(round);
    upload.win = "1";
    ASSERT_EQ(Send(upload).body, "Done");
    const std::string line = "Ann" + std::to_string(round) + ";Null;";
    EXPECT_EQ(World(), line + std::to_string(round * 100));
    EXPECT_EQ(Post(country, "table=usePlovantix&limit=30&country=VN").body, line + std::to_string(round * 100));
    EXPECT_EQ(Post("/GetDataMultiplayerPlovantix.php", "table=usePlovantix&limit=30").body, line + std::to_string(round));
  }
  handler->SetWriter(nullptr);
}

TEST_F(RequestHandlerTest, AbsoluteFormTargetsAreServed) {
  struct Case {
    std::string_view target, origin;
  };
  const Case cases[] = {
      {"/GetMissions.php", "/GetMissions.php"},
      {"http://host/GetMissions.php", "/GetMissions.php"},
      {"HTTPS://host:8443/a/b.php?x=1", "/a/b.php?x=1"},
      {"http://host", "/"},
      {"http://host?x=1", "/"},
      {"ftp://host/GetMissions.php", "ftp://host/GetMissions.php"},
      {"GetMissions.php", "GetMissions.php"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(RequestHandler::OriginForm(c.target), c.origin) << c.target;
  EXPECT_EQ(Post("http://127.0.0.1:8080/GetMissions.php", "table=MissionsQadu").body, catalogue->MissionOfDay(day));
  EXPECT_EQ(Post("ftp://127.0.0.1/GetMissions.php", "table=MissionsQadu").status, 404);
  EXPECT_EQ(RequestHandler::LogPath("http://secret-host/GetMissions.php?q=1"), "/GetMissions.php");
}

TEST(RequestHandlerLogTest, LogPathDropsQueryAndEscapes) {
  EXPECT_EQ(RequestHandler::LogPath("/GetMissions.php?idUser=secret"), "/GetMissions.php");
  EXPECT_EQ(RequestHandler::LogPath("/a b\n\x1b[31m"), "/a\\x20b\\x0a\\x1b[31m");
  EXPECT_EQ(RequestHandler::LogPath("/" + std::string(300, 'x')).size(), 203u);  // 200 kept and "..."
}

}  // namespace
}  // namespace server::services::test
