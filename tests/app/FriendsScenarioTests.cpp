// The social network the way players meet it, through the real executable and the game's own web
// service: the first login pays 10000 coins once (a login after a restart pays nothing), two profiles
// become friends by an invite code typed into the invite dialog and find each other on the results
// page's friends tab, an invite pays 300 coins for each friend who took the player's codes up to the
// day's allowance (which the next day restores), and a friend is the rival of a run in friends mode.
// Friends the test needs in bulk are made on the service directly, as other players' games would.

#include "Headless.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace app::test {
namespace {

// Where the controls are on a 480 x 800 screen (pixels from the bottom-left corner).
constexpr const char* kRanking = "405 630";       // the menu's ranking button
constexpr const char* kFriendsTab = "83 505";     // the results page's friends tab
constexpr const char* kLogin = "240 360";         // the friends tab's login offer
constexpr const char* kHome = "90 65";            // the results page's home button
constexpr const char* kInvite = "330 60";         // the menu's invite button
constexpr const char* kSendInvite = "240 380";    // the invite dialog's invite button
constexpr const char* kCodeField = "170 290";     // its field for a friend's code
constexpr const char* kAddFriend = "370 290";     // and the add button beside it

// One call of the social service, as another player's game would make it.
struct Reply {
  long status = 0;
  platform::data::Json body;
};

size_t Collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

Reply Call(const std::string& url, const std::vector<std::pair<std::string, std::string>>& form, const std::string& token = "") {
  Reply reply;
  std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) return reply;
  std::string body, fields;
  for (const auto& [name, value] : form) {
    char* escaped = curl_easy_escape(curl.get(), value.c_str(), static_cast<int>(value.size()));
    fields += (fields.empty() ? "" : "&") + name + "=" + escaped;
    curl_free(escaped);
  }
  curl_slist* headers = nullptr;
  if (!token.empty()) headers = curl_slist_append(headers, ("Authorization: Bearer " + token).c_str());
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, fields.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 10L);
  if (curl_easy_perform(curl.get()) == CURLE_OK) curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &reply.status);
  curl_slist_free_all(headers);
  if (auto json = platform::data::ParseJson(body)) reply.body = std::move(*json);
  return reply;
}

class FriendsScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.path / "pages");
    platform::services::EmbeddedService::Options options;
    options.executable = PLOVANTIX_SERVICES_EXE;
    options.dataDir = dir.File("service");
    options.logFile = dir.File("service.log");
    // More logins a minute than one address would make: here every player is on this machine.
    options.extraArgs = {"--pages", (dir.path / "pages").string(), "--social-logins", "200"};
    std::string error;
    service = platform::services::EmbeddedService::Start(options, error);
    ASSERT_TRUE(service) << error;
    base = service->BaseUrl();
    social = base + (base.back() == '/' ? "" : "/") + "social/";
  }

  // The game on one player's device and profile, on `day`, with this service.
  RunResult Play(const std::string& device, const std::string& script, const std::string& day = "2026-12-22") {
    return RunPlovantix({"--headless", "--profile", dir.File("profile-" + device), "--device-id", device, "--today", day,
                         "--service", base, "--script", dir.Write("script-" + device + ".txt", script)},
                        dir);
  }
  // A session of the account of `device`, as its game would open one.
  std::string LogIn(const std::string& device, const std::string& name = "") {
    std::vector<std::pair<std::string, std::string>> form = {{"device", device}};
    if (!name.empty()) form.push_back({"name", name});
    const Reply r = Call(social + "login", form);
    return r.body.is_object() ? r.body.value("access_token", "") : "";
  }
  // Makes `count` new players friends of the player of `device`, each by a code of theirs.
  void MakeFriends(const std::string& device, int count, const std::string& prefix) {
    const std::string token = LogIn(device);
    ASSERT_FALSE(token.empty());
    for (int i = 0; i < count; ++i) {
      const Reply code = Call(social + "me/invites", {}, token);
      ASSERT_EQ(code.status, 200) << code.body.dump();
      const std::string friendToken = LogIn(prefix + std::to_string(1000 + i), prefix + std::to_string(i));
      const Reply redeemed = Call(social + "me/friends", {{"code", code.body.value("code", "")}}, friendToken);
      ASSERT_EQ(redeemed.status, 200) << redeemed.body.dump();
    }
  }

  TempDir dir{"friends"};
  std::unique_ptr<platform::services::EmbeddedService> service;
  std::string base, social;
};

// The login offer of the results page, reached from the menu as a player does.
std::string OpenFriendsTabAndLogIn(double at) {
  const auto t = [at](double d) { return std::to_string(at + d); };
  return t(0) + " tap " + kRanking + "\n" + t(0.6) + " tap " + kFriendsTab + "\n" + t(1.2) + " tap " + kLogin + "\n";
}

TEST_F(FriendsScenarioTest, TheFirstLoginPaysTenThousandCoinsOnceEvenAfterARestart) {
  const auto first = Play("c1c1c1c1c1", "3.5 set Modules.totalCoin 250\n3.5 call Modules.SaveCoin\n" + OpenFriendsTabAndLogIn(4) +
                                            "8 dump logged\n8.1 quit\n");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const auto* logged = first.Dump("logged");
  ASSERT_NE(logged, nullptr) << first.output;
  EXPECT_TRUE((*logged)["facebook"]["loggedIn"].get<bool>());
  EXPECT_EQ((*logged)["Modules"]["totalCoin"], 10250);
  EXPECT_EQ((*logged)["Modules"]["bonusFacebook"], "Yes");
  EXPECT_FALSE((*logged)["achievement"]["loginOffer"].get<bool>()) << "the offer goes once logged in";
  EXPECT_EQ((*logged)["texts"].value("MainGame/Canvas/Achievement/Coins", ""), "10250") << "the page shows the coins paid";

  const auto again = Play("c1c1c1c1c1", OpenFriendsTabAndLogIn(4) + "8 dump again\n8.1 quit\n");
  ASSERT_EQ(again.exitCode, 0) << again.output;
  const auto* second = again.Dump("again");
  ASSERT_NE(second, nullptr) << again.output;
  EXPECT_TRUE((*second)["facebook"]["loggedIn"].get<bool>());
  EXPECT_EQ((*second)["Modules"]["totalCoin"], 10250) << "a second login pays nothing";
}

TEST_F(FriendsScenarioTest, TwoProfilesBecomeFriendsByAnInviteCodeAndSeeEachOtherOnTheFriendsTab) {
  // The first player logs in with a best of 700 and opens the invite dialog, which shows a code.
  const auto first = Play("d1d1d1d1d1", "3.5 set Modules.totalScore 700\n" + OpenFriendsTabAndLogIn(4) + "7 tap " + kHome +
                                            "\n8 tap " + kInvite + "\n10 dump invite\n10.1 quit\n");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const auto* invite = first.Dump("invite");
  ASSERT_NE(invite, nullptr) << first.output;
  const std::string line = (*invite)["texts"].value("MainGame/Canvas/InviteFB/Code", "");
  ASSERT_EQ(line.rfind("Your invite code: ", 0), 0u) << line;
  const std::string code = line.substr(line.find(": ") + 2);
  ASSERT_EQ(code.size(), 8u) << line;

  // The second player, best 400, types it into their own invite dialog and adds the friend.
  const auto second = Play("e2e2e2e2e2", "3.5 set Modules.totalScore 400\n" + OpenFriendsTabAndLogIn(4) + "7 tap " + kHome + "\n8 tap " +
                                             kInvite + "\n9 tap " + kCodeField + "\n9.3 type " + code + "\n9.6 tap " + kAddFriend +
                                             "\n11 dump added\n11.2 key escape\n12 tap " + kRanking + "\n12.6 tap " + kFriendsTab +
                                             "\n16 dump friends\n16.1 quit\n");
  ASSERT_EQ(second.exitCode, 0) << second.output;
  const auto* added = second.Dump("added");
  ASSERT_NE(added, nullptr) << second.output;
  EXPECT_EQ((*added)["texts"].value("MainGame/Canvas/InviteFB/Result", "").rfind("New friend:", 0), 0u) << added->dump();
  const auto* friends = second.Dump("friends");
  ASSERT_NE(friends, nullptr) << second.output;
  const auto& board = (*friends)["achievement"]["friends"];
  ASSERT_TRUE(board.is_array()) << friends->dump();
  ASSERT_EQ(board.size(), 2u) << board.dump();
  EXPECT_EQ(board[0][0], "1");
  EXPECT_EQ(board[0][2], "700") << "the friend first, best first";
  EXPECT_EQ(board[1][2], "400");
  for (const auto& row : board) EXPECT_TRUE(row[3].get<bool>()) << "each row shows its player's picture: " << row.dump();
  EXPECT_FALSE((*friends)["achievement"]["loadingFriends"].get<bool>());

  // And the first player, started again, finds the second on their own tab.
  const auto back = Play("d1d1d1d1d1", OpenFriendsTabAndLogIn(4) + "9 dump friends\n9.1 quit\n");
  ASSERT_EQ(back.exitCode, 0) << back.output;
  const auto& theirs = (*back.Dump("friends"))["achievement"]["friends"];
  ASSERT_EQ(theirs.size(), 2u) << theirs.dump();
  EXPECT_EQ(theirs[1][2], "400");

  // A code used once, or the player's own, adds no one.
  const auto reused = Play("f3f3f3f3f3", OpenFriendsTabAndLogIn(4) + "7 tap " + kHome + "\n8 tap " + kInvite + "\n9 tap " +
                                              kCodeField + "\n9.3 type " + code + "\n9.6 tap " + kAddFriend + "\n11 dump refused\n11.1 quit\n");
  ASSERT_EQ(reused.exitCode, 0) << reused.output;
  EXPECT_EQ((*reused.Dump("refused"))["texts"].value("MainGame/Canvas/InviteFB/Result", ""), "This code cannot be used.");
}

TEST_F(FriendsScenarioTest, InvitesPayForTheFriendsWhoCameUpToTheDaysAllowance) {
  const std::string sendInvite = std::string("7 tap ") + kHome + "\n8 tap " + kInvite + "\n9 tap " + kSendInvite + "\n";
  // Twenty friends: 6000 coins' worth, of which the day allows 5000.
  const auto login = Play("g4g4g4g4g4", "3.5 set Modules.totalCoin 0\n3.5 call Modules.SaveCoin\n" + OpenFriendsTabAndLogIn(4) + "7 quit\n");
  ASSERT_EQ(login.exitCode, 0) << login.output;
  MakeFriends("g4g4g4g4g4", 20, "h");
  const auto twenty = Play("g4g4g4g4g4", OpenFriendsTabAndLogIn(4) + sendInvite + "11 dump paid\n11.1 quit\n");
  ASSERT_EQ(twenty.exitCode, 0) << twenty.output;
  const auto& paid = (*twenty.Dump("paid"))["Modules"];
  EXPECT_EQ(paid["totalCoin"], 10000 + 5000) << "the login's bonus and the day's allowance";
  EXPECT_EQ(paid["coinMaxInvite"], 0);
  // Another friend the same day pays nothing; the next day the allowance is back.
  MakeFriends("g4g4g4g4g4", 1, "i");
  const auto sameDay = Play("g4g4g4g4g4", OpenFriendsTabAndLogIn(4) + sendInvite + "11 dump paid\n11.1 quit\n");
  EXPECT_EQ((*sameDay.Dump("paid"))["Modules"]["totalCoin"], 15000);
  const auto nextDay = Play("g4g4g4g4g4", "4 dump day\n4.1 quit\n", "2026-12-23");
  EXPECT_EQ((*nextDay.Dump("day"))["Modules"]["coinMaxInvite"], 5000);

  // Three friends pay 900 and leave 4100.
  const auto other = Play("j5j5j5j5j5", "3.5 set Modules.totalCoin 0\n3.5 call Modules.SaveCoin\n" + OpenFriendsTabAndLogIn(4) + "7 quit\n");
  ASSERT_EQ(other.exitCode, 0) << other.output;
  MakeFriends("j5j5j5j5j5", 3, "k");
  const auto three = Play("j5j5j5j5j5", OpenFriendsTabAndLogIn(4) + sendInvite + "11 dump paid\n11.1 quit\n");
  ASSERT_EQ(three.exitCode, 0) << three.output;
  EXPECT_EQ((*three.Dump("paid"))["Modules"]["totalCoin"], 10000 + 900);
  EXPECT_EQ((*three.Dump("paid"))["Modules"]["coinMaxInvite"], 4100);
}

TEST_F(FriendsScenarioTest, AFriendAboveTheBestIsTheRivalOfARunInFriendsMode) {
  // A friend with a high score on the network, and one below the player's best.
  const auto login = Play("m6m6m6m6m6", "3.5 set Modules.totalScore 300\n3.5 set Modules.countryEnemy 0\n3.5 call Modules.SaveSettingValue\n" +
                                            OpenFriendsTabAndLogIn(4) + "9 quit\n");
  ASSERT_EQ(login.exitCode, 0) << login.output;
  const std::string token = LogIn("m6m6m6m6m6");
  for (const auto& [device, name, score] : {std::tuple{"n7n7n7n7n7", "Nova", "90000"}, std::tuple{"p8p8p8p8p8", "Pim", "10"}}) {
    const std::string friendToken = LogIn(device, name);
    ASSERT_EQ(Call(social + "me/scores", {{"score", score}}, friendToken).status, 200);
    const Reply code = Call(social + "me/invites", {}, friendToken);
    ASSERT_EQ(Call(social + "me/friends", {{"code", code.body.value("code", "")}}, token).status, 200);
  }
  // A run from the menu after a login: the rival list is made while the game is prepared.
  const auto run = Play("m6m6m6m6m6", "3.5 set Modules.totalScore 300\n" + OpenFriendsTabAndLogIn(4) + "7 tap " + kHome + "\n9 set Modules.gameGuide NO\n9 set Modules.bonusFirst 1\n"
                                      "9 call PageMainGame.ClickPlayGame true\n12 dump run\n12.1 quit\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto& m = (*run.Dump("run"))["Modules"];
  EXPECT_EQ(m["fbNameEnemy"], platform::data::Json::array({"Nova"})) << "the friend above, not the one below nor the player";
  EXPECT_EQ(m["fbHighScore"], platform::data::Json::array({90000}));
  EXPECT_EQ(m["totalScoreNow"], 90000) << "the panel chases the friend";
}

}  // namespace
}  // namespace app::test
