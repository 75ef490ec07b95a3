// The upload of the player's record against the game's own web service: the nine fields as sent,
// the online counters taken off only by what a stored upload carried (results counted while it was
// under way stay for the next one), one upload at a time, and nothing lost when the service cannot be
// reached or answers something other than "Done".

#include "../core/CoreFixture.h"

#include "online/ScorePost.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/services/EmbeddedService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace online::test {
using core::test::ProfileFixture;

namespace {

class ScorePostTest : public ProfileFixture {
 protected:
  void SetUp() override {
    ProfileFixture::SetUp();
    StartGame();
    core::Modules::winNow = core::Modules::loseNow = core::Modules::failNow = 0;
  }
  void TearDown() override {
    while (ScorePost::InFlight()) Wait(http);  // no upload left behind for the next test
    service.reset();
    core::Modules::SetServiceAddress("");
    ProfileFixture::TearDown();
  }
  void StartService() {
    platform::services::EmbeddedService::Options options;
    options.executable = PLOVANTIX_SERVICES_EXE;
    options.dataDir = (dir / "service").string();
    options.logFile = (dir / "service.log").string();
    std::string error;
    service = platform::services::EmbeddedService::Start(options, error);
    ASSERT_NE(service, nullptr) << error;
    core::Modules::SetServiceAddress(service->BaseUrl());
  }
  static void Wait(platform::net::HttpClient& client) {
    client.WaitForActivity(50);
    client.Poll();
  }
  void Finish(const std::shared_ptr<platform::net::HttpRequest>& request) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!request->IsDone() && std::chrono::steady_clock::now() < deadline) Wait(http);
    ASSERT_TRUE(request->IsDone());
  }
  // The list the service now sends for everyone (best score first).
  std::string WorldList() {
    auto request = http.PostForm(core::Modules::linkGet, {{"table", "usePlovantix"}, {"limit", "30"}});
    Finish(request);
    return request->Text();
  }

  platform::net::HttpClient http;
  std::unique_ptr<platform::services::EmbeddedService> service;
};

TEST_F(ScorePostTest, TheFormCarriesNineFieldsWithTheBestScoreRoundedHalfToEven) {
  struct Case {
    float best;
    const char* sent;
  };
  for (const Case& c : {Case{1234.5f, "1234"}, Case{1235.5f, "1236"}, Case{99.4f, "99"}, Case{0, "0"}}) {
    core::Modules::totalScore = c.best;
    core::Modules::winNow = 3;
    core::Modules::loseNow = 2;
    core::Modules::failNow = 1;
    ScorePost::Counters sent;
    const auto form = ScorePost::BuildForm(sent);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"table", "usePlovantix"}, {"idUser", "4f3a9c0d2e"}, {"name", meta::AllLanguages::topNoName[0]}, {"avatar", "Null"},
        {"score", c.sent},         {"country", "Null"},      {"win", "3"},                         {"lose", "2"},
        {"fail", "1"}};
    EXPECT_EQ(form, expected) << c.best;
    EXPECT_EQ(sent.win, 3);
    EXPECT_EQ(sent.lose, 2);
    EXPECT_EQ(sent.fail, 1);
  }
  core::Modules::fbLinkAvatar = "";
  ScorePost::Counters sent;
  EXPECT_EQ(ScorePost::BuildForm(sent)[3].second, "Null") << "an empty picture address is sent as Null";
  core::Modules::fbLinkAvatar = "Null";
}

TEST_F(ScorePostTest, AStoredUploadTakesOffWhatItCarriedAndKeepsResultsCountedMeanwhile) {
  StartService();
  core::Modules::totalScore = 4321;
  core::Modules::winNow = 2;
  core::Modules::loseNow = 1;
  auto request = ScorePost::Start(http);
  ASSERT_NE(request, nullptr);
  EXPECT_TRUE(ScorePost::InFlight());
  EXPECT_EQ(ScorePost::Start(http), nullptr) << "one upload at a time";
  // A race ends while the upload is under way.
  core::Modules::winNow += 1;
  core::Modules::failNow += 1;
  Finish(request);
  EXPECT_TRUE(ScorePost::Collect(*request));
  EXPECT_FALSE(ScorePost::InFlight());
  EXPECT_EQ(core::Modules::winNow, 1) << "the win counted meanwhile stays";
  EXPECT_EQ(core::Modules::loseNow, 0);
  EXPECT_EQ(core::Modules::failNow, 1);
  EXPECT_EQ(WorldList(), meta::AllLanguages::topNoName[0] + ";Null;4321");

  // The next upload carries only what is left; collecting the same reply twice takes nothing more.
  auto next = ScorePost::Start(http);
  ASSERT_NE(next, nullptr);
  Finish(next);
  EXPECT_TRUE(ScorePost::Collect(*next));
  EXPECT_TRUE(ScorePost::Collect(*next));
  EXPECT_EQ(core::Modules::winNow, 0);
  EXPECT_EQ(core::Modules::failNow, 0);
}

TEST_F(ScorePostTest, AnUploadNotStoredKeepsEveryCounter) {
  StartService();
  struct Case {
    const char* what;
    std::string link;
  };
  const std::string base = service->BaseUrl();
  for (const Case& c : {Case{"no service listening", "http://127.0.0.1:1/PostScorePlovantix.php"},
                        Case{"a reply other than Done", base + "GetScorePlovantix.php"},
                        Case{"an error page", base + "NoSuchPage.php"}}) {
    core::Modules::linkPost = c.link;
    core::Modules::winNow = 4;
    core::Modules::loseNow = 5;
    core::Modules::failNow = 6;
    auto request = ScorePost::Start(http);
    ASSERT_NE(request, nullptr) << c.what;
    Finish(request);
    EXPECT_FALSE(ScorePost::Collect(*request)) << c.what;
    EXPECT_FALSE(ScorePost::InFlight()) << c.what << ": the next upload may go";
    EXPECT_EQ(core::Modules::winNow, 4) << c.what;
    EXPECT_EQ(core::Modules::loseNow, 5) << c.what;
    EXPECT_EQ(core::Modules::failNow, 6) << c.what;
  }
}

TEST_F(ScorePostTest, AnUploadLeftByItsPageIsSettledByTheNextAsker) {
  StartService();
  core::Modules::winNow = 2;
  auto request = ScorePost::Start(http);
  ASSERT_NE(request, nullptr);
  Finish(request);
  // Nobody collected the reply: asking whether one is in flight settles it.
  EXPECT_FALSE(ScorePost::InFlight());
  EXPECT_EQ(core::Modules::winNow, 0);
}

}  // namespace
}  // namespace online::test
