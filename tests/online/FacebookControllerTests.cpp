// The social controller against a network the test answers for: the first login's bonus, the profile,
// the better score kept, the friends' board and the friends as rivals, and the invite reward.

#include "FakeSocialNetwork.h"

#include "online/FacebookController.h"
#include "online/MessageInviteFB.h"
#include "platform/engine/Engine.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Text.h"
#include "tests/core/CoreFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace online::test {
namespace {
using core::Modules;
using platform::engine::Object;
using platform::social::GraphResult;

// Fixture that puts a fake network behind Modules and lets one controller talk to it. A test
// registers answers by request path, starts an action on the controller and then calls Tick,
// because the answers are delivered over frames. Results are read from the controller's flags,
// from the shared Modules values, and from the board through BoardRows.
class FacebookControllerTest : public core::test::ProfileFixture {
 protected:
  void SetUp() override {
    ProfileFixture::SetUp();
    StartGame();
    // The network is set before the controller exists, so the controller meets the fake from its
    // first frame.
    Modules::SetSocialNetwork(&network);
    // The board's template: a panel whose "Content" holds the row "Item" with its texts.
    Object* templates = e.CreateObject("Templates");
    // The board under this parent is a template, so it stays inactive; tests read the board that
    // the controller makes, through panelGetInfo.
    templates->SetActive(false);
    Object* board = e.CreateObject("ListTempFriend", templates);
    Object* content = e.CreateObject("Content", board);
    Object* item = e.CreateObject("Item", content);
    for (const char* child : {"Index", "Avatar", "Name", "Score"}) e.CreateObject(child, item)->AddComponent<platform::ui::Text>();
    social = e.CreateObject("Social")->AddComponent<FacebookController>();
    // Both fields are set before the first Tick, so the controller's first frames already run with
    // them.
    social->panelListFriend = board;
    social->retryTime = 0.1f;
    Tick(0.1f);
  }
  // Modules holds a plain pointer to a member of this fixture. It is cleared here, before the
  // fixture and its network are destroyed.
  void TearDown() override {
    Modules::SetSocialNetwork(nullptr);
    ProfileFixture::TearDown();
  }
  // Runs frames of 1/60 s until the given time is covered. The step is fixed, so waiting does not
  // depend on the speed of the machine.
  void Tick(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) e.Frame(1.0 / 60);
  }
  // FBlogin only starts the login; the frames after it let the login and the profile answers come
  // in. Tests of a failing login use the same call with loginWorks turned off.
  void LogIn() {
    social->FBlogin();
    Tick(0.1f);
  }
  // The friends' scores the network keeps, the player's own among them.
  void AnswerScores(const std::string& own, const std::string& friends) {
    network.answers["/7001/scores"] = Answer(own);
    network.answers["/app/scores?fields=score,user.limit(30)"] = Answer(friends);
    network.answers["/me/scores"] = [this](const FakeSocialNetwork::Request& r) {
      posted.push_back(r.form.fields.empty() ? "" : r.form.fields[0].second);
      GraphResult result;
      result.rawResult = R"({"success":true})";
      return result;
    };
  }
  // The rows of the board last built: "index name score".
  std::vector<std::string> BoardRows() const {
    std::vector<std::string> rows;
    Object* content = social->panelGetInfo ? social->panelGetInfo->FindChild("Content") : nullptr;
    for (size_t i = 0; content && i < content->ChildCount(); ++i) {
      Object* row = content->Child(i);
      if (!row->ActiveSelf()) continue;
      std::string line;
      for (const char* child : {"Index", "Name", "Score"}) {
        line += (line.empty() ? "" : " ") + row->FindChild(child)->GetComponent<platform::ui::Text>()->GetText();
      }
      rows.push_back(line);
    }
    return rows;
  }

  platform::engine::Engine e;
  FakeSocialNetwork network;
  FacebookController* social = nullptr;
  // The scores sent to the network, in the order they were posted. A test that compares the whole
  // list also proves how many posts there were.
  std::vector<std::string> posted;
};

TEST_F(FacebookControllerTest, TheFirstLoginPaysTenThousandCoinsOnceAndLoadsTheProfile) {
  network.initialized = true;
  network.answers["/me?fields=first_name"] = Answer(R"({"first_name":"Mira","id":"7001"})");
  network.answers["/me/picture?type=square&height=128&width=128"] = [](const FakeSocialNetwork::Request&) {
    GraphResult r;
    r.pictureWidth = r.pictureHeight = 2;
    // Four pixels of four bytes, top row first: red and green above, blue and a dark grey below.
    // The pixels all differ, so a picture turned upside down or mirrored would show in the checks.
    r.pictureRgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255};
    return r;
  };
  Modules::totalCoin = 40;
  LogIn();
  // 40 coins and the bonus of 10000 make 10040. The odd 40 shows that the bonus is added to the
  // balance and does not replace it.
  EXPECT_EQ(Modules::totalCoin, 10040);
  EXPECT_EQ(Modules::bonusFacebook, "Yes");
  EXPECT_EQ(Modules::fbName, "Mira");
  EXPECT_EQ(Modules::fbID, "7001");
  // The stored link is the network's base address followed by the path that GetPictureURL builds
  // for 128 by 128.
  EXPECT_EQ(Modules::fbLinkAvatar, "http://127.0.0.1:9/social/7001/picture?g&width=128&height=128");
  ASSERT_NE(Modules::fbMyAvatar, nullptr);
  // The network's top row is the picture's top: (0, 1) in a picture whose rows go bottom first.
  EXPECT_EQ(Modules::fbMyAvatar->GetPixel32(0, 1), (platform::render::Color32{255, 0, 0, 255}));
  EXPECT_EQ(Modules::fbMyAvatar->GetPixel32(0, 0), (platform::render::Color32{0, 0, 255, 255}));

  // Pays nothing because bonusFacebook already reads "Yes". The login after StartGame repeats the
  // check with the flag read back from the profile instead of kept in memory.
  LogIn();
  EXPECT_EQ(Modules::totalCoin, 10040) << "a second login pays nothing";
  StartGame();  // the bonus is remembered by the profile
  EXPECT_EQ(Modules::totalCoin, 10040);
  EXPECT_EQ(Modules::bonusFacebook, "Yes");
  LogIn();
  EXPECT_EQ(Modules::totalCoin, 10040) << "nor does a login after a restart";
}

TEST_F(FacebookControllerTest, APlayerWhoLoggedInBeforeIsLoggedInAgainAtTheStartWithoutABonus) {
  // bonusFacebook doubles as the mark of an earlier login: with "Yes" the controller logs in by
  // itself at the start, with "No" it waits for the player. FBlogin is not called in this test.
  for (const bool before : {false, true}) {
    Modules::bonusFacebook = before ? "Yes" : "No";
    Modules::totalCoin = 40;
    // Cleared in both rounds, so that a login seen afterwards was made in that round.
    network.initialized = network.loggedIn = false;
    // The decision is taken when a controller starts, so each round needs a new one; the
    // controller from SetUp has already had its start.
    e.CreateObject("Again")->AddComponent<FacebookController>();
    Tick(0.1f);
    EXPECT_EQ(network.loggedIn, before) << "logged in before: " << before;
    EXPECT_EQ(Modules::totalCoin, 40);
  }
}

TEST_F(FacebookControllerTest, AFailedLoginPaysNothingAndChangesNothing) {
  network.loginWorks = false;
  Modules::totalCoin = 40;
  // Compared with the value from before the login, so the test does not depend on what the name is
  // by default.
  const std::string name = Modules::fbName;
  LogIn();
  EXPECT_EQ(Modules::totalCoin, 40);
  EXPECT_EQ(Modules::bonusFacebook, "No");
  EXPECT_EQ(Modules::fbName, name);
}

TEST_F(FacebookControllerTest, AProfileAnswerThatDoesNotFitLeavesTheProfileAsItWas) {
  // Valid JSON, but a list where an object is expected. The name must stay as it was instead of
  // being read from the wrong shape.
  network.answers["/me?fields=first_name"] = Answer(R"(["first_name","Mira"])");
  network.answers["/me/picture?type=square&height=128&width=128"] = [](const FakeSocialNetwork::Request&) {
    GraphResult r;
    r.pictureWidth = 64;
    r.pictureHeight = 64;
    // 64 by 64 pixels at four bytes each need 16384 bytes and only 10 are given. The size has to
    // be compared with the data before a pixel is read; no avatar and the link "Null" show that
    // the picture was turned down as a whole.
    r.pictureRgba.assign(10, 255);  // fewer bytes than the size says
    return r;
  };
  const std::string name = Modules::fbName;
  LogIn();
  EXPECT_EQ(Modules::fbName, name);
  EXPECT_EQ(Modules::fbMyAvatar, nullptr);
  EXPECT_EQ(Modules::fbLinkAvatar, "Null");
}

// The best is a float, as the game keeps it, while the network's score is a whole number. The
// posted value is text because that is what the form carries.
struct BetterScoreCase {
  const char* what;
  int network;
  float best;
  std::string posted;
};
// GoogleTest finds this by its name and argument and prints the case's description in a failure
// instead of its raw bytes.
void PrintTo(const BetterScoreCase& c, std::ostream* os) { *os << c.what; }

class BetterScoreTest : public FacebookControllerTest, public ::testing::WithParamInterface<BetterScoreCase> {};

TEST_P(BetterScoreTest, TheNetworkKeepsTheBetterOfItsScoreAndTheBest) {
  const BetterScoreCase& c = GetParam();
  // The friends' list is empty, so the post depends on nothing but the player's own score on the
  // network and the best.
  AnswerScores(R"({"data":[{"score":)" + std::to_string(c.network) + R"(,"user":{"id":"7001","name":"Mira"}}]})", R"({"data":[]})");
  Modules::totalScore = c.best;
  LogIn();
  social->RequestFriendScores();
  Tick(0.2f);
  EXPECT_EQ(social->oldScore, c.network);
  // Compares the whole list, so exactly one score must have been posted. With 500 on the network
  // and a best of 400 that is still one post, of "500".
  EXPECT_EQ(posted, (std::vector<std::string>{c.posted}));
  EXPECT_TRUE(social->isPostDone);
  EXPECT_TRUE(social->isGetDone);
}

// The larger number wins in either direction, and a tie posts the same value again. A best of
// 799.6 goes out as "800", where cutting off the fraction would have given "799".
INSTANTIATE_TEST_SUITE_P(Scores, BetterScoreTest,
                         ::testing::Values(BetterScoreCase{"a better best is posted", 500, 800, "800"},
                                           BetterScoreCase{"a better network score is kept", 500, 400, "500"},
                                           BetterScoreCase{"an equal score posts the same", 500, 500, "500"},
                                           BetterScoreCase{"the best is rounded to the nearest", 0, 799.6f, "800"}));

TEST_F(FacebookControllerTest, TheFriendsRequestWaitsForALogin) {
  AnswerScores(R"({"data":[]})", R"({"data":[]})");
  // Asked for once, while logged out. The request stays pending through the 2.5 seconds and is
  // carried out after LogIn without a second call.
  social->RequestFriendScores();
  Tick(2.5f);
  EXPECT_TRUE(network.requests.empty()) << "nothing is asked while logged out";
  LogIn();
  Tick(1.2f);
  EXPECT_TRUE(social->isGetDone);
  EXPECT_EQ(network.Paths().back(), "/app/scores?fields=score,user.limit(30)");
}

TEST_F(FacebookControllerTest, FriendsModeMakesTheFriendsAboveTheBestRivalsWithoutThePlayer) {
  // The friends arrive unsorted, and the player's own entry has its score as text. The board ranks
  // all five, the player included. The rivals leave out id 7001 and whoever is below the best of
  // 500: Ode with 450 drops out, while Kat with exactly 500 stays, although the player's score on
  // the network is 600.
  AnswerScores(R"({"data":[{"score":600,"user":{"id":"7001","name":"Mira"}}]})",
               R"({"data":[{"score":450,"user":{"id":"7003","name":"Ode"}},
                           {"score":900,"user":{"id":"7002","name":"Bo"}},
                           {"score":"700","user":{"id":"7001","name":"Mira"}},
                           {"score":650,"user":{"id":"7004","name":"Lin"}},
                           {"score":500,"user":{"id":"7005","name":"Kat"}}]})");
  Modules::countryEnemy = 0;
  Modules::totalScore = 500;
  LogIn();
  social->CallRivalRequest();
  Tick(0.2f);
  ASSERT_TRUE(social->isGetDone);
  EXPECT_EQ(BoardRows(), (std::vector<std::string>{"1 Bo 900", "2 Mira 700", "3 Lin 650", "4 Kat 500", "5 Ode 450"}));
  EXPECT_EQ(Modules::fbNameEnemy, (std::vector<std::string>{"Bo", "Lin", "Kat"})) << "best first, the nearest last";
  // The names, scores and avatars of the rivals are parallel lists, so the same index must mean
  // the same friend in all three.
  EXPECT_EQ(Modules::fbHighScore, (std::vector<float>{900, 650, 500}));
  EXPECT_EQ(Modules::fbAvatarEnemy.front(), "http://127.0.0.1:9/social/7002/picture?g&width=128&height=128");
  EXPECT_FALSE(social->getEnemy) << "one rival list per request";

  // Emptied first, so that a list filled again by the next request could not be mistaken for the
  // old one.
  Modules::fbNameEnemy.clear();
  social->RequestFriendScores();  // the results page's request after the run
  Tick(0.2f);
  EXPECT_TRUE(Modules::fbNameEnemy.empty()) << "only the rival request fills the rivals";
}

TEST_F(FacebookControllerTest, CountryModeLeavesTheRivalListsToTheLeaderboard) {
  AnswerScores(R"({"data":[]})", R"({"data":[{"score":900,"user":{"id":"7002","name":"Bo"}}]})");
  Modules::countryEnemy = 1;
  // A rival placed here beforehand shows both ways of going wrong: the list being cleared and the
  // friend Bo being added to it.
  Modules::fbNameEnemy = {"Country rival"};
  LogIn();
  social->CallRivalRequest();
  Tick(0.2f);
  EXPECT_EQ(Modules::fbNameEnemy, (std::vector<std::string>{"Country rival"}));
  // The mode affects the rivals alone; the friends' board is still built from the same answer.
  EXPECT_EQ(BoardRows(), (std::vector<std::string>{"1 Bo 900"}));
}

TEST_F(FacebookControllerTest, AFailedFriendsAnswerEndsTheRequestAndKeepsTheRivals) {
  AnswerScores(R"({"data":[]})", "");
  // AnswerScores always registers the friends' path, so it is taken out again afterwards to leave
  // that one request without an answer.
  network.answers.erase("/app/scores?fields=score,user.limit(30)");
  Modules::countryEnemy = 0;
  Modules::fbNameEnemy = {"Kept"};
  LogIn();
  social->CallRivalRequest();
  Tick(0.2f);
  // Failure and completion are separate flags. A caller waiting on isGetDone alone would not learn
  // of the failure.
  EXPECT_TRUE(social->requestFailed);
  EXPECT_FALSE(social->isGetDone);
  EXPECT_EQ(Modules::fbNameEnemy, (std::vector<std::string>{"Kept"}));
}

struct ScoresCase {
  const char* what;
  std::string body;
  std::vector<std::string> entries;  // "id name score", best first
};
void PrintTo(const ScoresCase& c, std::ostream* os) { *os << c.what; }

class DeserializeScoresTest : public ::testing::TestWithParam<ScoresCase> {};

// DeserializeScores is called without a controller, so no fixture, profile or network is needed.
// Each entry is flattened to one line so that a failure shows ids, names and scores together.
TEST_P(DeserializeScoresTest, ReadsTheEntriesUnderData) {
  std::vector<std::string> entries;
  for (const auto& entry : FacebookController::DeserializeScores(GetParam().body)) {
    entries.push_back(entry.id + " " + entry.name + " " + std::to_string(entry.score));
  }
  EXPECT_EQ(entries, GetParam().entries);
}

// In the last case one entry of seven survives. The others lack an id, have -4, 2.5 or "1e3" as
// the score, have no score, or are a bare 7. The entry with id 6 stays because a name that is not
// text merely becomes empty, which gives the two spaces in "6  3". Bodies of the wrong shape give
// an empty list and no error.
INSTANTIATE_TEST_SUITE_P(
    Answers, DeserializeScoresTest,
    ::testing::Values(
        ScoresCase{"no data is an empty board", R"({"paging":{}})", {}},
        ScoresCase{"not an object", R"([1,2])", {}},
        ScoresCase{"not JSON", "<html>", {}},
        ScoresCase{"data that is not a list", R"({"data":"x"})", {}},
        ScoresCase{"ranked best first", R"({"data":[{"score":5,"user":{"id":"1","name":"A"}},{"score":9,"user":{"id":"2","name":"B"}}]})",
                   {"2 B 9", "1 A 5"}},
        ScoresCase{"scores as digits", R"({"data":[{"score":"42","user":{"id":"1","name":"A"}}]})", {"1 A 42"}},
        ScoresCase{"entries without a user id, or a whole score, are left out",
                   R"({"data":[{"score":1,"user":{"name":"A"}},{"score":-4,"user":{"id":"2"}},{"score":2.5,"user":{"id":"3"}},
                               {"score":"1e3","user":{"id":"4"}},{"user":{"id":"5"}},7,{"score":3,"user":{"id":"6","name":7}}]})",
                   {"6  3"}}),
    [](const ::testing::TestParamInfo<ScoresCase>& info) {
      // GoogleTest accepts letters, digits and underscores in the name of a case, so "not JSON"
      // becomes "not_JSON". Two descriptions that differ only in punctuation would collide, as
      // names must be unique within the suite.
      std::string name = info.param.what;
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

TEST(PictureUrlTest, NamesTheSizeAndTypeGiven) {
  // Parts that are not given leave no empty key behind. The height can be given without the width
  // by passing nullopt, and the order stays width, height, type.
  EXPECT_EQ(FacebookController::GetPictureURL("123", 128, 128), "/123/picture?g&width=128&height=128");
  EXPECT_EQ(FacebookController::GetPictureURL("123"), "/123/picture?g");
  EXPECT_EQ(FacebookController::GetPictureURL("9", std::nullopt, 50, "square"), "/9/picture?g&height=50&type=square");
}

// The allowance is counted in coins, not in friends, and it is also what limits the payment.
struct InviteCase {
  const char* what;
  std::string answer;
  int allowance;
  int paid;
};
void PrintTo(const InviteCase& c, std::ostream* os) { *os << c.what; }

class InviteRewardTest : public core::test::ProfileFixture, public ::testing::WithParamInterface<InviteCase> {};

// Builds a list of distinct ids counting up from 100: Ids(3) gives "100,101,102". The comma goes
// before each id but the first, so none is left at the end.
std::string Ids(int count) {
  std::string ids;
  for (int i = 0; i < count; ++i) ids += (i ? "," : "") + std::to_string(100 + i);
  return ids;
}

TEST_P(InviteRewardTest, PaysForEachNewFriendUpToTheDaysAllowance) {
  const InviteCase& c = GetParam();
  StartGame();
  Modules::totalCoin = 1000;
  Modules::coinMaxInvite = c.allowance;
  // The starting coins and allowance are saved first. If the reward changed them only in memory,
  // the StartGame at the end would bring these old amounts back and the last two checks would
  // fail.
  Modules::SaveCoin();
  Modules::SaveCheckInviteFB();
  GraphResult result;
  result.rawResult = c.answer;
  EXPECT_EQ(MessageInviteFB::RewardInviteFB(result), c.paid);
  EXPECT_EQ(Modules::totalCoin, 1000 + c.paid);
  // What is paid comes off the allowance coin for coin, so 900 paid out of 5000 leaves 4100 for
  // the day.
  EXPECT_EQ(Modules::coinMaxInvite, c.allowance - c.paid);
  StartGame();  // both are saved
  EXPECT_EQ(Modules::totalCoin, 1000 + c.paid);
  EXPECT_EQ(Modules::coinMaxInvite, c.allowance - c.paid);
}

// A friend is worth 300 coins, so three pay 900. Twenty would pay 6000 and are cut to the 5000
// allowed. With 100 left, three friends pay those 100, so part of one friend's reward can be paid.
// In "101,101, 101 ,102" the spaces are ignored and two different friends remain, which pays 600.
INSTANTIATE_TEST_SUITE_P(
    Invites, InviteRewardTest,
    ::testing::Values(InviteCase{"twenty friends reach the allowance", R"({"to":")" + Ids(20) + R"("})", 5000, 5000},
                      InviteCase{"three friends pay 900", R"({"to":"101,102,103"})", 5000, 900},
                      InviteCase{"what is left of the day", R"({"to":"101,102,103"})", 4100 - 4000, 100},
                      InviteCase{"an allowance used up pays nothing", R"({"to":"101,102"})", 0, 0},
                      InviteCase{"a friend named twice counts once", R"({"to":"101,101, 101 ,102"})", 5000, 600},
                      InviteCase{"empty places are no friends", R"({"to":",, ,"})", 5000, 0},
                      InviteCase{"no one", R"({"to":""})", 5000, 0},
                      InviteCase{"no to", R"({"request":"5"})", 5000, 0},
                      InviteCase{"to that is not text", R"({"to":[101,102]})", 5000, 0},
                      InviteCase{"not JSON", "to=101,102", 5000, 0}),
    [](const ::testing::TestParamInfo<InviteCase>& info) {
      std::string name = info.param.what;
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

TEST_F(FacebookControllerTest, AFailedInviteAnswerPaysNothing) {
  GraphResult result;
  // The body alone would pay for one friend. The error set beside it has to win, so neither the
  // coins paid nor the allowance may follow the body.
  result.rawResult = R"({"to":"101"})";
  result.error = "the network is away";
  Modules::coinMaxInvite = 5000;
  EXPECT_EQ(MessageInviteFB::RewardInviteFB(result), 0);
  EXPECT_EQ(Modules::coinMaxInvite, 5000);
}

TEST_F(FacebookControllerTest, InviteCodesAreAskedForAndRedeemedThroughTheNetwork) {
  network.answers["/me/invites"] = Answer(R"({"code":"K7Q2MX2A"})");
  // Looks at the submitted form to decide: the first field must be the code B0B0B0, otherwise the
  // answer is a 404 with an error body. This also checks the field name under which the controller
  // sends the code.
  network.answers["/me/friends"] = [](const FakeSocialNetwork::Request& r) {
    GraphResult result;
    if (!r.form.fields.empty() && r.form.fields[0] == std::pair<std::string, std::string>{"code", "B0B0B0"}) {
      result.rawResult = R"({"success":true,"friend":{"id":"7002","name":"Bo"}})";
    } else {
      result.error = "404";
      result.rawResult = R"({"error":{"message":"no player has this code","type":"NotFound","code":404}})";
    }
    return result;
  };
  // A start value that no answer contains, so the empty text expected next proves that the
  // callback ran. No Tick comes between, so while logged out the callback is run inside the call
  // itself.
  std::string code = "unset";
  social->RequestInviteCode([&](const std::string& c) { code = c; });
  EXPECT_EQ(code, "") << "logged out: no code";
  LogIn();
  social->RequestInviteCode([&](const std::string& c) { code = c; });
  Tick(0.1f);
  EXPECT_EQ(code, "K7Q2MX2A");
  std::vector<std::string> added;
  for (const char* friendCode : {"B0B0B0", "NOPE"}) {
    // Both requests are sent before time moves on, and their callbacks append to one list in the
    // order asked. A refused code arrives with an empty name, which leaves "refused " with its
    // trailing space.
    social->RedeemInviteCode(friendCode, [&](bool ok, const std::string& name) { added.push_back((ok ? "added " : "refused ") + name); });
  }
  Tick(0.1f);
  EXPECT_EQ(added, (std::vector<std::string>{"added Bo", "refused "}));
}

TEST_F(FacebookControllerTest, AnAnswerAfterTheControllerIsGoneIsDropped) {
  LogIn();
  // Registered after LogIn, so the login itself cannot have set the name to "Late"; it could come
  // only from the request below.
  network.answers["/me?fields=first_name"] = Answer(R"({"first_name":"Late"})");
  // Keeps the answer back while the controller is destroyed. SetInit sends the profile request,
  // the frame completes the removal, and Poll then delivers the answer to a controller that is
  // gone. From that frame on the social pointer must not be used.
  network.holding = true;
  social->SetInit();
  e.Destroy(&social->GetObject());
  e.Frame(1.0 / 60);  // gone at the end of the frame; its answers come after
  network.holding = false;
  network.Poll();
  EXPECT_NE(Modules::fbName, "Late");
}

}  // namespace
}  // namespace online::test
