// The social network client against the real web service: two players on two devices log in, make
// friends by an invite code passed on through the share sheet, see each other's scores and pictures,
// and every answer arrives in Poll.

#include "platform/social/GraphSocialNetwork.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/services/EmbeddedService.h"
#include "tests/platform/testing/TestPictures.h"

namespace platform::social::test {
namespace {

using Json = nlohmann::json;

// One call to the share function, as the client made it.
struct Shared {
  std::string subject;
  std::string text;
};

// Runs a real service for each test and creates any number of clients against it. The share
// function is replaced by one that records into `shares` and succeeds or fails as `shareWorks`
// says. The helpers turn the client's callbacks into plain return values by polling until the
// answer is there.
class GraphSocialNetworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep test runs in parallel out of each other's folder.
    dir = std::filesystem::temp_directory_path() /
          ("plovantix-social-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    services::EmbeddedService::Options options;
    options.executable = PLOVANTIX_SERVICES_EXE;
    options.dataDir = (dir / "service").string();
    options.logFile = (dir / "service.log").string();
    std::string error;
    service = services::EmbeddedService::Start(options, error);
    ASSERT_TRUE(service) << error;
  }
  // The service is stopped before its folder is removed, since its data and log are in there.
  void TearDown() override {
    service.reset();
    std::filesystem::remove_all(dir);
  }

  // Each call makes a separate client that shares nothing with the others but the service, so two
  // of them act as two devices. The share function captures the fixture and reads `shareWorks` at
  // the time of the share, so a test can change it later.
  std::unique_ptr<GraphSocialNetwork> Network(const std::string& device) {
    return std::make_unique<GraphSocialNetwork>(service->BaseUrl() + "social/", device,
                                                [this](const std::string& subject, const std::string& text) {
                                                  shares.push_back({subject, text});
                                                  return ShareResult{shareWorks, shareWorks ? "Copied" : "no clipboard"};
                                                });
  }

  // Polls until `done` or about five seconds have passed.
  template <class Done>
  bool PollUntil(GraphSocialNetwork& network, Done done) {
    // 500 rounds of up to 10 ms each make the five seconds. Polling comes first in each round,
    // because the answers are delivered there.
    for (int i = 0; i < 500; ++i) {
      network.Poll();
      if (done()) return true;
      net::HttpClient::FinishAll(10);
    }
    return false;
  }

  LoginResult LogIn(GraphSocialNetwork& network) {
    std::optional<LoginResult> result;
    network.LogInWithReadPermissions({"user_friends", "public_profile", "email"},
                                     [&](const LoginResult& r) { result = r; });
    // The callback must wait for `Poll`, so nothing may have arrived yet when the call returns.
    EXPECT_FALSE(result) << "answered inside the call";
    EXPECT_TRUE(PollUntil(network, [&] { return result.has_value(); }));
    return result.value_or(LoginResult{"no answer"});
  }

  // Sends one request and returns its answer. It also checks that the callback runs exactly once.
  GraphResult Graph(GraphSocialNetwork& network, const std::string& path, HttpMethod method = HttpMethod::Get,
                    const GraphForm& form = {}) {
    std::optional<GraphResult> result;
    int calls = 0;
    network.GraphRequest(path, method, form, [&](const GraphResult& r) {
      result = r;
      ++calls;
    });
    EXPECT_TRUE(PollUntil(network, [&] { return result.has_value(); })) << path;
    // A repeated delivery would come in a later poll, so a few more are made before the calls are
    // counted.
    for (int i = 0; i < 3; ++i) network.Poll();
    EXPECT_EQ(calls, 1) << path;
    return result.value_or(NoAnswer());
  }

  GraphResult Invite(GraphSocialNetwork& network, const std::string& message) {
    std::optional<GraphResult> result;
    AppRequestParams params;
    params.message = message;
    params.title = "INVITE FRIENDS";
    params.maxRecipients = 100;
    network.AppRequest(params, [&](const GraphResult& r) { result = r; });
    EXPECT_TRUE(PollUntil(network, [&] { return result.has_value(); }));
    return result.value_or(NoAnswer());
  }

  // Stands for an answer that never came: its error text makes a test's check on `error` fail
  // readably instead of reading an empty optional.
  static GraphResult NoAnswer() {
    GraphResult result;
    result.error = "no answer";
    return result;
  }
  // Parsing without exceptions: text that is not JSON gives a discarded value, not a throw.
  static Json Parse(const GraphResult& result) { return Json::parse(result.rawResult, nullptr, false); }

  std::filesystem::path dir;
  std::unique_ptr<services::EmbeddedService> service;
  std::vector<Shared> shares;
  bool shareWorks = true;
};

TEST_F(GraphSocialNetworkTest, LoginWithTheDeviceGivesTheSameAccountEachTimeAndTheProfileFollows) {
  auto network = Network("device-ann");
  bool initialised = false;
  network->Init({}, [&] { initialised = true; });
  EXPECT_TRUE(network->IsInitialized());
  EXPECT_FALSE(network->IsLoggedIn());
  // Before the login a request for the player's own data is answered with an error, through the
  // callback like other answers.
  EXPECT_EQ(Graph(*network, "/me?fields=first_name").error, "not logged in");

  const LoginResult login = LogIn(*network);
  // Checked only now, after the polls made meanwhile, because `Init` reports through its callback
  // while `IsInitialized` is true at once.
  EXPECT_TRUE(initialised);
  ASSERT_TRUE(login.loggedIn) << login.error;
  EXPECT_TRUE(network->IsLoggedIn());
  const std::string id = network->UserId();
  EXPECT_FALSE(id.empty());
  EXPECT_EQ(network->GraphAddress(), service->BaseUrl() + "social/");

  // A new account has the name "Player" until one is posted.
  EXPECT_EQ(Parse(Graph(*network, "/me?fields=first_name"))["first_name"], "Player");
  GraphForm name;
  name.fields = {{"first_name", "Ann"}};
  EXPECT_EQ(Graph(*network, "/me", HttpMethod::Post, name).error, "");
  EXPECT_EQ(Parse(Graph(*network, "/me?fields=first_name"))["first_name"], "Ann");

  // A later start of the game on the same device: the same account, its name kept.
  auto again = Network("device-ann");
  std::optional<LoginResult> publish;
  // The other login call must lead to the same account; only the device name links this client to
  // the first.
  again->LogInWithPublishPermissions({"publish_actions"}, [&](const LoginResult& r) { publish = r; });
  ASSERT_TRUE(PollUntil(*again, [&] { return publish.has_value(); }));
  EXPECT_TRUE(publish->loggedIn);
  EXPECT_EQ(again->UserId(), id);
  EXPECT_EQ(Parse(Graph(*again, "/me?fields=first_name"))["first_name"], "Ann");
}

TEST_F(GraphSocialNetworkTest, TwoPlayersBecomeFriendsByAnInviteCodeAndSeeEachOthersScores) {
  auto ann = Network("device-ann");
  auto bo = Network("device-bo");
  ASSERT_TRUE(LogIn(*ann).loggedIn);
  ASSERT_TRUE(LogIn(*bo).loggedIn);

  const GraphResult first = Invite(*ann, "Come play this great game! Code: {code}");
  ASSERT_EQ(first.error, "");
  const Json reply = Parse(first);
  // Nobody has come through an earlier invitation yet, so `to` is empty.
  EXPECT_EQ(reply["to"], "");
  EXPECT_EQ(reply["shared"], true);
  EXPECT_EQ(reply["share_message"], "Copied");
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_EQ(shares[0].subject, "INVITE FRIENDS");
  const std::string code = reply["code"];
  // The code replaces the `{code}` mark in the message.
  EXPECT_EQ(shares[0].text, "Come play this great game! Code: " + code);

  GraphForm redeem;
  redeem.fields = {{"code", code}};
  const GraphResult befriended = Graph(*bo, "/me/friends", HttpMethod::Post, redeem);
  ASSERT_EQ(befriended.error, "");
  EXPECT_EQ(Parse(befriended)["friend"]["id"], ann->UserId());
  // A code works once, even for the player who has already redeemed it.
  EXPECT_EQ(Graph(*bo, "/me/friends", HttpMethod::Post, redeem).error, "the invite code was used already");

  // The next invitation names Bo once, and only once.
  shareWorks = false;  // the friends who came are counted even when the new share fails
  const Json second = Parse(Invite(*ann, "Come play"));
  EXPECT_EQ(second["to"], bo->UserId());
  EXPECT_EQ(second["shared"], false);
  EXPECT_EQ(second["share_message"], "no clipboard");
  // A message without the `{code}` mark gets the code on a line of its own at the end.
  EXPECT_EQ(shares.back().text, "Come play\n" + second["code"].get<std::string>());
  // Bo was named by the invitation before, so this one names nobody.
  EXPECT_EQ(Parse(Invite(*ann, "Come play"))["to"], "");

  // Pointers, because the pairs are copied into the list and a client is held by `unique_ptr`.
  for (auto [network, score] : {std::pair{ann.get(), 500}, std::pair{bo.get(), 800}}) {
    GraphForm post;
    post.fields = {{"score", std::to_string(score)}};
    ASSERT_EQ(Graph(*network, "/me/scores", HttpMethod::Post, post).error, "");
  }
  const Json board = Parse(Graph(*ann, "/app/scores?fields=score,user.limit(30)"));
  ASSERT_EQ(board["data"].size(), 2u);
  // The highest score comes first: Bo's 800 stands above Ann's 500 although Ann is the one asking.
  EXPECT_EQ(board["data"][0]["score"], 800);
  EXPECT_EQ(board["data"][0]["user"]["id"], bo->UserId());
  EXPECT_EQ(board["data"][1]["user"]["id"], ann->UserId());
  EXPECT_EQ(Parse(Graph(*bo, "/" + ann->UserId() + "/scores"))["data"][0]["score"], 500);

  // Logged in but nobody's friend, so Ann's scores are refused.
  auto stranger = Network("device-cy");
  ASSERT_TRUE(LogIn(*stranger).loggedIn);
  EXPECT_FALSE(Graph(*stranger, "/" + ann->UserId() + "/scores").error.empty());
}

TEST_F(GraphSocialNetworkTest, PicturesUploadAsPhotosAndComeBackDecodedWithinTheAskedSize) {
  auto ann = Network("device-ann");
  auto bo = Network("device-bo");
  ASSERT_TRUE(LogIn(*ann).loggedIn);

  // Before an upload: the service's default picture, 128 x 128.
  const GraphResult fallback = Graph(*ann, "/me/picture?type=square&height=128&width=128");
  ASSERT_EQ(fallback.error, "");
  EXPECT_EQ(fallback.pictureWidth, 128);
  EXPECT_EQ(fallback.pictureHeight, 128);
  // Four bytes for each pixel: 128 x 128 x 4 = 65536.
  EXPECT_EQ(fallback.pictureRgba.size(), 128u * 128u * 4u);

  // A solid red picture that is neither square nor of an asked size, so the service has to change
  // its shape as well as scale it down.
  std::vector<std::uint8_t> red(300 * 200 * 4);
  for (std::size_t i = 0; i < red.size(); i += 4) red[i] = 220, red[i + 1] = 20, red[i + 2] = 20, red[i + 3] = 255;
  const std::string png = platform::test::PngBytes(300, 200, red);
  GraphForm photo;
  photo.fileField = "image";
  photo.fileName = "Screenshot.png";
  photo.fileBytes.assign(png.begin(), png.end());
  // The path has no leading slash here, and must work like the ones that do.
  ASSERT_EQ(Graph(*ann, "me/photos", HttpMethod::Post, photo).error, "");

  // Bo, not logged in, reads Ann's public picture at the size he asks for.
  const GraphResult small = Graph(*bo, "/" + ann->UserId() + "/picture?g&width=64&height=64");
  ASSERT_EQ(small.error, "");
  EXPECT_EQ(small.pictureWidth, 64);
  EXPECT_EQ(small.pictureHeight, 64);
  // JPEG does not keep colours exactly, so the limits are wide: red was 220 and must stay above
  // 180, green was 20 and must stay below 70.
  EXPECT_GT(small.pictureRgba[0], 180);  // red, through JPEG
  EXPECT_LT(small.pictureRgba[1], 70);
  const GraphResult full = Graph(*bo, "/" + ann->UserId() + "/picture?g&width=128&height=128");
  EXPECT_EQ(full.pictureWidth, 128);

  GraphForm junk;
  junk.fileField = "image";
  junk.fileName = "Screenshot.png";
  // The name says PNG but the three bytes are no picture, so the content decides and the upload is
  // refused.
  junk.fileBytes = {'n', 'o', 't'};
  EXPECT_FALSE(Graph(*ann, "me/photos", HttpMethod::Post, junk).error.empty());
  // An unknown player gives an error, unlike a known one without an upload, who gets the default
  // picture.
  EXPECT_FALSE(Graph(*bo, "/99999/picture?g&width=128&height=128").error.empty());
}

TEST_F(GraphSocialNetworkTest, SharesReportWhatTheShareSheetReports) {
  auto network = Network("device-ann");
  std::optional<ShareResult> link;
  network->ShareLink("https://game.example/page", "Wendrifax", "I scored 1234 points", "https://game.example/icon.png",
                     [&](const ShareResult& r) { link = r; });
  // Even a share that needs no network answers only in `Poll`.
  EXPECT_FALSE(link);
  network->Poll();
  ASSERT_TRUE(link);
  EXPECT_TRUE(link->shared);
  EXPECT_EQ(link->message, "Copied");
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_EQ(shares[0].subject, "Wendrifax");
  // The shared text is the description and the page address on separate lines; the picture's
  // address is not part of it.
  EXPECT_EQ(shares[0].text, "I scored 1234 points\nhttps://game.example/page");

  shareWorks = false;
  std::optional<ShareResult> feed;
  network->FeedShare("https://game.example/page", "Name", "CAP", "DES", [&](const ShareResult& r) { feed = r; });
  network->Poll();
  ASSERT_TRUE(feed);
  EXPECT_FALSE(feed->shared);
  EXPECT_EQ(feed->message, "no clipboard");
  // Caption, description and address each take a line; the name is not in the text.
  EXPECT_EQ(shares.back().text, "CAP\nDES\nhttps://game.example/page");
}

TEST_F(GraphSocialNetworkTest, AServiceThatIsGoneGivesErrorsNotALogin) {
  // Copied first, because the address cannot be asked for once the service object is gone.
  const std::string address = service->BaseUrl() + "social/";
  service.reset();
  GraphSocialNetwork network(address, "device-ann", nullptr);
  std::optional<LoginResult> login;
  network.LogInWithReadPermissions({}, [&](const LoginResult& r) { login = r; });
  ASSERT_TRUE(PollUntil(network, [&] { return login.has_value(); }));
  EXPECT_FALSE(login->loggedIn);
  EXPECT_FALSE(login->error.empty());
  EXPECT_FALSE(network.IsLoggedIn());
  EXPECT_EQ(network.UserId(), "");
  std::optional<ShareResult> shared;
  // This client was given no share function. The share must still be answered in `Poll`, as one
  // that did not happen.
  network.ShareLink("a", "b", "c", "d", [&](const ShareResult& r) { shared = r; });
  network.Poll();
  ASSERT_TRUE(shared);
  EXPECT_FALSE(shared->shared);
}

}  // namespace
}  // namespace platform::social::test
