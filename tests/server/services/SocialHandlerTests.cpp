// The social service through the web service's request handler, on SQLite and (when
// PLOVANTIX_TEST_PG_URL is set) on PostgreSQL.

#include "server/services/SocialHandler.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <optional>
#include <vector>

#include "platform/data/Jpeg.h"
#include "server/services/DailyCatalogue.h"
#include "server/services/RequestHandler.h"
#include "server/services/ScoreStore.h"
#include "server/services/SocialStore.h"
#include "tests/server/services/TestDatabase.h"

namespace server::services::test {
namespace {

using Json = nlohmann::json;

// What a login hands back to a test: the bearer token for later calls and the account id that
// appears in paths and replies. Both stay empty when the login failed.
struct Player {
  std::string token;
  std::string id;
};

// A JPEG of the given size, a gradient so that scaling has something to average.
std::string MakeJpeg(int width, int height) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  // The cast keeps the low eight bits, so the ramp wraps round: byte 36 is 252 and byte 37 is 259
  // - 256 = 3.
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 7);
  platform::data::Jpeg codec;
  std::vector<std::uint8_t> out;
  EXPECT_TRUE(codec.Encode(rgb.data(), width, height, 3, 80, out));
  return {out.begin(), out.end()};
}

// The decoder's result is not checked here; callers judge the picture by the width and height it
// filled in.
platform::data::JpegImage DecodeJpeg(const std::string& bytes) {
  platform::data::Jpeg codec;
  platform::data::JpegImage image;
  codec.Decode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, image);
  return image;
}

// The same text has to stand in the body built by Multipart and in the content type of the
// request, or the parts cannot be found.
constexpr const char* kBoundary = "plovantix-boundary-7d2";

// Builds a form of exactly one part. The file's bytes go in raw, zero bytes included, because
// std::string carries its own length; the closing boundary with its two trailing dashes ends the
// form.
std::string Multipart(const std::string& field, const std::string& fileName, const std::string& bytes) {
  return std::string("--") + kBoundary + "\r\nContent-Disposition: form-data; name=\"" + field + "\"; filename=\"" +
         fileName + "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + bytes + "\r\n--" + kBoundary + "--\r\n";
}

class SocialHandlerTest : public ::testing::TestWithParam<TestDatabase::Kind> {
 protected:
  // Runs before each test and each back end. Both stores open the same database and schema, and
  // the handlers are built last because they refer to the stores and the catalogue.
  void SetUp() override {
    database = TestDatabase::Make(GetParam());
    // Skipping here returns from SetUp, and the test body is then not run, so no test has to check
    // for a missing database itself.
    if (!database) GTEST_SKIP() << TestDatabase::SkipMessage();
    StoreSettings settings;
    settings.url = database->Url();
    settings.postgresSchema = database->Schema();
    std::string error;
    scores = OpenScoreStore(settings, error);
    ASSERT_TRUE(scores) << error;
    socialStore = OpenSocialStore(settings, error);
    ASSERT_TRUE(socialStore) << error;
    catalogue = DailyCatalogue::LoadFile(PLOVANTIX_TEST_CONTENT "/services/catalogue.json", error);
    ASSERT_TRUE(catalogue) << error;
    Rebuild(SocialHandler::Settings{});
  }

  // Replaces both handlers but leaves the stores alone, so accounts already in the database would
  // survive. Tests that need other limits call it before their first login.
  void Rebuild(const SocialHandler::Settings& settings) {
    // The request handler holds a plain pointer to the social handler, so it has to go before the
    // object it points at is replaced.
    handler.reset();
    // The lambda reads the member at each call, so a test moves time for the handler simply by
    // adding to clock.
    social = std::make_unique<SocialHandler>(*socialStore, [this] { return clock; }, settings);
    // The leaderboard side gets a fixed day number, which keeps it independent of the real date.
    handler = std::make_unique<RequestHandler>(*scores, *catalogue, [] { return std::int64_t{20809}; },
                                               RequestHandler::Settings{});
    handler->SetSocial(social.get());
  }

  // Sends one request through the whole request handler, from one fixed client address. An empty
  // token leaves the authorization value empty instead of sending a bare "Bearer ".
  HttpReply Call(const std::string& method, const std::string& path, const std::string& token,
                 const std::string& body = {}, const std::string& contentType = {}) {
    const std::string authorization = token.empty() ? std::string() : "Bearer " + token;
    return handler->Handle(method, "/social/" + path, body, "10.0.0.1", RequestHeaders{authorization, contentType});
  }
  Json CallJson(const std::string& method, const std::string& path, const std::string& token,
                const std::string& body = {}) {
    const HttpReply reply = Call(method, path, token, body);
    EXPECT_EQ(reply.contentType.rfind("application/json", 0), 0u) << path;
    // With exceptions turned off, a body that is not JSON gives a discarded value, so a bad reply
    // shows up as failed expectations in the test.
    return Json::parse(reply.body, nullptr, false);
  }

  // Device and name go into the form exactly as given, so a caller with special characters must
  // percent-encode them first, as in "Ann%3B%0Alee".
  Player Login(const std::string& device, const std::string& name = {}) {
    const HttpReply reply = Call("POST", "login", "", "device=" + device + (name.empty() ? "" : "&name=" + name));
    EXPECT_EQ(reply.status, 200) << reply.body;
    const Json json = Json::parse(reply.body, nullptr, false);
    // The status check above does not stop the helper, so a refused login has to be caught here
    // before the fields are read; the caller gets an empty Player.
    if (!json.is_object() || !json.contains("access_token")) return {};
    return {json["access_token"].get<std::string>(), json["user"]["id"].get<std::string>()};
  }

  // Makes a fresh code owned by this player. A reply object without a code gives an empty string,
  // which the redeeming call then fails on.
  std::string Invite(const Player& owner) {
    const Json json = CallJson("POST", "me/invites", owner.token);
    return json.value("code", "");
  }

  // Members are destroyed from the last to the first: the handlers go before the stores they use,
  // and the database goes last, so its file or schema is removed only after the stores have been
  // released.
  std::unique_ptr<TestDatabase> database;
  std::unique_ptr<ScoreStore> scores;
  std::unique_ptr<SocialStore> socialStore;
  std::optional<DailyCatalogue> catalogue;
  std::unique_ptr<SocialHandler> social;
  std::unique_ptr<RequestHandler> handler;
  // Seconds, in step with sessionSeconds. It stands still unless a test moves it, so expiry and
  // rate limits do not depend on how fast the tests run.
  std::int64_t clock = 1'800'000'000;
};

// The same device gives the same id but a new token, and the loop shows that the second login did
// not cancel the first token.
TEST_P(SocialHandlerTest, LoginBindsOneAccountToADeviceAndEachLoginGetsItsOwnToken) {
  const Player first = Login("device-a");
  const Player again = Login("device-a");
  const Player other = Login("device-b");
  ASSERT_FALSE(first.token.empty());
  EXPECT_EQ(first.id, again.id);
  EXPECT_NE(first.token, again.token);
  EXPECT_NE(first.id, other.id);
  EXPECT_EQ(first.token.size(), 64u);
  // The id is visible to other players, so it must not contain the device identifier it was made
  // for.
  EXPECT_EQ(first.id.find("device"), std::string::npos);
  for (const Player& player : {first, again}) {
    const Json me = CallJson("GET", "me?fields=first_name", player.token);
    EXPECT_EQ(me["id"], first.id);
    EXPECT_EQ(me["first_name"], "Player");  // no name given
  }
}

// The database holds digests of tokens and devices, so a copy of it logs nobody in.
TEST_P(SocialHandlerTest, NeitherTokensNorDeviceIdentifiersAreStored) {
  if (GetParam() != TestDatabase::Kind::Sqlite) GTEST_SKIP() << "reads the SQLite file";
  const Player player = Login("device-secret-42");
  sqlite3* db = nullptr;
  // Drops the seven characters of "sqlite:" to leave the file path. This second connection reads
  // the tables directly, past the store.
  ASSERT_EQ(sqlite3_open(database->Url().substr(7).c_str(), &db), SQLITE_OK);
  std::string everything;
  for (const char* sql : {"SELECT token_hash, user_id FROM social_sessions", "SELECT id, device_hash, name FROM social_users"}) {
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK);
    while (sqlite3_step(statement) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(statement); ++c) {
        everything += reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
        // The separator keeps neighbouring columns from running together into a text that neither
        // of them holds.
        everything += '|';
      }
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  // The id must be found first: it proves that rows were really read, since the two searches after
  // it would also pass on an empty string.
  EXPECT_NE(everything.find(player.id), std::string::npos);
  EXPECT_EQ(everything.find(player.token), std::string::npos);
  EXPECT_EQ(everything.find("device-secret-42"), std::string::npos);
}

// Tries every listed call with each kind of bad token, expecting 401 with an OAuthException error
// in place of a result.
TEST_P(SocialHandlerTest, EveryCallButLoginAndPicturesNeedsAValidToken) {
  const Player player = Login("device-a");
  const std::string paths[][2] = {{"GET", "me?fields=first_name"}, {"POST", "me"},
                                  {"POST", "me/scores"},           {"GET", "me/scores"},
                                  {"GET", "app/scores?fields=score,user.limit(30)"},
                                  {"GET", player.id + "/scores"},  {"POST", "me/invites"},
                                  {"POST", "me/friends"},          {"GET", "me/friends"},
                                  {"POST", "me/apprequests"},      {"POST", "me/photos"},
                                  {"GET", "me/picture?type=square&height=128&width=128"}};
  // No token, an unknown one, one far longer than the 64 characters of a real token, and a real
  // one with a character added, which must not match by its beginning.
  const std::string tokens[] = {"", "wrong", std::string(200, 'a'), player.token + "0"};
  for (const auto& [method, path] : paths) {
    for (const std::string& token : tokens) {
      const HttpReply reply = Call(method, path, token, "score=5");
      EXPECT_EQ(reply.status, 401) << method << " " << path << " with '" << token << "'";
      EXPECT_EQ(Json::parse(reply.body, nullptr, false)["error"]["type"], "OAuthException");
    }
    // The token itself is valid here; only the scheme is wrong, so the handler must insist on
    // "Bearer".
    const HttpReply basic = handler->Handle(method, "/social/" + path, "", "", RequestHeaders{"Basic " + player.token, ""});
    EXPECT_EQ(basic.status, 401) << path;
  }
}

TEST_P(SocialHandlerTest, SessionsExpireAndOnlyTheNewestOnesOfAnAccountStay) {
  SocialHandler::Settings settings;
  settings.keepSessions = 2;
  settings.sessionSeconds = 1000;
  Rebuild(settings);
  const Player oldest = Login("device-a");
  // Moving the clock gives each session its own creation time, so which one is the oldest is never
  // a tie.
  clock += 1;
  const Player middle = Login("device-a");
  clock += 1;
  const Player newest = Login("device-a");
  // With two sessions kept, the third login pushed out the first, long before its 1000 seconds
  // were over.
  EXPECT_EQ(Call("GET", "me", oldest.token).status, 401);
  EXPECT_EQ(Call("GET", "me", middle.token).status, 200);
  // The newest session is now exactly 1000 seconds old and still valid, so the limit is inclusive.
  // The middle one was used a moment after its creation and expires all the same: use does not
  // extend a session.
  clock += 1000;
  EXPECT_EQ(Call("GET", "me", middle.token).status, 401);  // 1001 s old
  EXPECT_EQ(Call("GET", "me", newest.token).status, 200);
}

TEST_P(SocialHandlerTest, BadLoginFormsAreRefused) {
  // In order: nothing, no device, an empty device, the word "Null", a line break in the device,
  // 129 characters, a broken percent escape, and a name whose byte FF cannot occur in UTF-8.
  const std::string bodies[] = {"", "name=Ann", "device=", "device=Null", "device=%0Aa", "device=" + std::string(129, 'd'),
                                "device=%zz", "device=a&name=%FF"};
  for (const std::string& body : bodies) {
    const HttpReply reply = Call("POST", "login", "", body);
    EXPECT_EQ(reply.status, 400) << body;
  }
  EXPECT_EQ(Call("GET", "login", "", "").status, 405);
  // The device is valid and only the padding is excessive, so the 413 comes from the size of the
  // body and not from its fields.
  EXPECT_EQ(Call("POST", "login", "", "device=a&pad=" + std::string(9000, 'x')).status, 413);
}

TEST_P(SocialHandlerTest, DisplayNamesAreCleanedCappedAndChangedByTheirOwnerOnly) {
  // Decodes to "Ann;", a line break and "lee". The semicolon comes back as a comma and the line
  // break as a space.
  const Player ann = Login("device-a", "Ann%3B%0Alee");
  EXPECT_EQ(CallJson("GET", "me", ann.token)["first_name"], "Ann, lee");
  // A name that is too long is cut to kMaxName and accepted, whereas one with nothing but spaces
  // is refused below.
  EXPECT_EQ(Call("POST", "me", ann.token, "first_name=" + std::string(100, 'z')).status, 200);
  EXPECT_EQ(CallJson("GET", "me", ann.token)["first_name"], std::string(SocialHandler::kMaxName, 'z'));
  EXPECT_EQ(Call("POST", "me", ann.token, "first_name=%20%20").status, 400);
  EXPECT_EQ(Call("POST", "me", ann.token, "other=1").status, 400);
  // A later login with another name keeps the account's name.
  Login("device-a", "Mallory");
  EXPECT_EQ(CallJson("GET", "me", ann.token)["first_name"], std::string(SocialHandler::kMaxName, 'z'));
}

TEST_P(SocialHandlerTest, ScoresKeepWhatIsPostedAndBadFormsChangeNothing) {
  const Player ann = Login("device-a", "Ann");
  EXPECT_EQ(CallJson("GET", "me/scores", ann.token), Json::parse(R"({"data":[]})"));
  EXPECT_EQ(Call("POST", "me/scores", ann.token, "score=800").status, 200);
  // The lower score replaces the higher one; the service does not keep a best score.
  EXPECT_EQ(Call("POST", "me/scores", ann.token, "score=500").status, 200);  // the game decides what it posts
  const Json mine = CallJson("GET", ann.id + "/scores", ann.token);
  EXPECT_EQ(mine, Json::parse(R"({"data":[{"score":500,"user":{"id":")" + ann.id + R"(","name":"Ann"}}]})"));
  // Missing, empty, negative, fractional, non-numeric, just above a thousand million, and wrongly
  // escaped. None of them may touch the stored 500, which is read back after the loop.
  for (const char* body : {"", "score=", "score=-5", "score=12.5", "score=abc", "score=1000000001", "score=%zz"}) {
    EXPECT_EQ(Call("POST", "me/scores", ann.token, body).status, 400) << body;
  }
  EXPECT_EQ(CallJson("GET", "me/scores", ann.token)["data"][0]["score"], 500);
  // An id that is not purely digits is answered as not found.
  EXPECT_EQ(Call("GET", "12x/scores", ann.token).status, 404);
}

TEST_P(SocialHandlerTest, AnInviteCodeMakesTwoPlayersFriendsOnceAndNeverItsOwner) {
  const Player ann = Login("device-a", "Ann");
  const Player bo = Login("device-b", "Bo");
  const Player cy = Login("device-c", "Cy");
  const std::string code = Invite(ann);
  ASSERT_EQ(code.size(), 8u);

  // The owner's failed attempt must not use the code up, because Bo redeems the same one next.
  EXPECT_EQ(Call("POST", "me/friends", ann.token, "code=" + code).status, 400);  // own code
  const Json redeemed = CallJson("POST", "me/friends", bo.token, "code=" + code);
  EXPECT_EQ(redeemed["friend"]["id"], ann.id);
  EXPECT_EQ(redeemed["friend"]["name"], "Ann");
  EXPECT_EQ(Call("POST", "me/friends", bo.token, "code=" + code).status, 409);  // redeemed twice
  EXPECT_EQ(Call("POST", "me/friends", cy.token, "code=" + code).status, 409);  // used by someone else
  // The code is fresh here; it is the existing friendship that causes the conflict.
  EXPECT_EQ(Call("POST", "me/friends", bo.token, "code=" + Invite(ann)).status, 409);  // already friends
  // A well-formed code that nobody holds gives 404, while the malformed ones in the loop below
  // give 400.
  EXPECT_EQ(Call("POST", "me/friends", cy.token, "code=ABCDEFGH").status, 404);
  for (const char* body : {"", "code=", "code=abc", "code=ABCDEFGH0", "code=%27%3B--xx"}) {
    EXPECT_EQ(Call("POST", "me/friends", cy.token, body).status, 400) << body;
  }
  // A code typed by hand: lower case, spaces and dashes are fine.
  std::string typed = Invite(bo);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF.
  for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(Call("POST", "me/friends", cy.token, "code=" + typed.substr(0, 4) + "-" + typed.substr(4)).status, 200);

  // Friendship counts in both directions but is not passed on: Bo has Ann and Cy, while Ann and Cy
  // each have only Bo.
  EXPECT_EQ(CallJson("GET", "me/friends", ann.token)["data"], Json::parse(R"([{"id":")" + bo.id + R"(","name":"Bo"}])"));
  EXPECT_EQ(CallJson("GET", "me/friends", bo.token)["data"].size(), 2u);
  EXPECT_EQ(CallJson("GET", "me/friends", cy.token)["data"], Json::parse(R"([{"id":")" + bo.id + R"(","name":"Bo"}])"));
}

TEST_P(SocialHandlerTest, FriendsSeeEachOthersScoresBestFirstAndOthersSeeNone) {
  const Player ann = Login("device-a", "Ann");
  const Player bo = Login("device-b", "Bo");
  const Player cy = Login("device-c", "Cy");
  const Player dee = Login("device-d", "Dee");
  // Each code makes one friend, so Ann needs two. Dee redeems none and stays a stranger to
  // everybody.
  ASSERT_EQ(Call("POST", "me/friends", bo.token, "code=" + Invite(ann)).status, 200);
  ASSERT_EQ(Call("POST", "me/friends", cy.token, "code=" + Invite(ann)).status, 200);
  const std::pair<const Player*, int> posted[] = {{&ann, 300}, {&bo, 900}, {&cy, 10}, {&dee, 5000}};
  for (const auto& [player, score] : posted) {
    ASSERT_EQ(Call("POST", "me/scores", player->token, "score=" + std::to_string(score)).status, 200);
  }
  // Flattens a board into name and score pairs in the order of the reply, so that the comparisons
  // below also check the sorting.
  const auto board = [&](const Player& player, const std::string& query) {
    std::vector<std::pair<std::string, int>> lines;
    const Json reply = CallJson("GET", "app/scores" + query, player.token);
    EXPECT_TRUE(reply.contains("data")) << reply.dump();
    for (const Json& entry : reply["data"]) {
      lines.emplace_back(entry["user"]["name"].get<std::string>(), entry["score"].get<int>());
    }
    return lines;
  };
  using Lines = std::vector<std::pair<std::string, int>>;
  EXPECT_EQ(board(ann, "?fields=score,user.limit(30)"), (Lines{{"Bo", 900}, {"Ann", 300}, {"Cy", 10}}));
  // The limit applies after sorting: of 900, 300 and 10 the lowest is dropped, even though the
  // board belongs to Ann.
  EXPECT_EQ(board(ann, "?fields=score,user.limit(2)"), (Lines{{"Bo", 900}, {"Ann", 300}}));
  EXPECT_EQ(board(bo, ""), (Lines{{"Bo", 900}, {"Ann", 300}}));  // Cy is Ann's friend, not Bo's
  // A player without friends sees just her own line, and her 5000, the highest score of all, is on
  // neither of the other boards.
  EXPECT_EQ(board(dee, ""), (Lines{{"Dee", 5000}}));

  EXPECT_EQ(CallJson("GET", ann.id + "/scores", bo.token)["data"][0]["score"], 300);
  const HttpReply stranger = Call("GET", ann.id + "/scores", dee.token);  // another player's scores
  EXPECT_EQ(stranger.status, 403);
  // The refusal must not give the score away in its error text either.
  EXPECT_EQ(stranger.body.find("300"), std::string::npos);
}

// An invitation answers in "to" the friends who took the player's codes since the last one.
TEST_P(SocialHandlerTest, AppRequestsCountEachAcceptedFriendOnce) {
  const Player ann = Login("device-a", "Ann");
  const Player bo = Login("device-b", "Bo");
  const Player cy = Login("device-c", "Cy");
  // The request makes a code as well as reporting, and "to" is an empty string as long as nobody
  // has redeemed one.
  Json first = CallJson("POST", "me/apprequests", ann.token, "message=Come%20play");
  EXPECT_EQ(first["to"], "");
  const std::string firstCode = first["code"];
  const std::string secondCode = Invite(ann);
  ASSERT_EQ(Call("POST", "me/friends", bo.token, "code=" + firstCode).status, 200);
  ASSERT_EQ(Call("POST", "me/friends", cy.token, "code=" + secondCode).status, 200);
  // Both friends are reported, although Bo's code came from an app request and Cy's from a plain
  // invite.
  const Json second = CallJson("POST", "me/apprequests", ann.token);
  // The ids come in no particular order.
  const std::string to = second["to"];
  EXPECT_TRUE(to == bo.id + "," + cy.id || to == cy.id + "," + bo.id) << to;
  EXPECT_NE(second["code"], firstCode);
  // The previous call already reported Bo and Cy, so asking again without new friends gives
  // nothing.
  EXPECT_EQ(CallJson("POST", "me/apprequests", ann.token)["to"], "");
  EXPECT_EQ(CallJson("POST", "me/apprequests", bo.token)["to"], "");  // Bo redeemed, he invited nobody
}

TEST_P(SocialHandlerTest, OnlyTheNewestOpenCodesStayValid) {
  SocialHandler::Settings settings;
  // With two open codes allowed, making the third drops the first, which is then unknown (404) and
  // not merely used (409).
  settings.maxOpenInvites = 2;
  Rebuild(settings);
  const Player ann = Login("device-a");
  const Player bo = Login("device-b");
  const std::string oldest = Invite(ann);
  clock += 1;
  const std::string middle = Invite(ann);
  clock += 1;
  Invite(ann);
  EXPECT_EQ(Call("POST", "me/friends", bo.token, "code=" + oldest).status, 404);
  EXPECT_EQ(Call("POST", "me/friends", bo.token, "code=" + middle).status, 200);
}

TEST_P(SocialHandlerTest, PicturesAreScaledToASquareAndPublicAndADefaultStandsIn) {
  const Player ann = Login("device-a");
  const Player bo = Login("device-b");
  // Asked for without a token. Bo has no photo, so a default JPEG is served in the requested size,
  // and the bare "g" in the query does no harm.
  const HttpReply fallback = Call("GET", bo.id + "/picture?g&width=128&height=128", "");
  EXPECT_EQ(fallback.status, 200);
  EXPECT_EQ(fallback.contentType, "image/jpeg");
  const auto fallbackImage = DecodeJpeg(fallback.body);
  EXPECT_EQ(fallbackImage.width, 128);
  EXPECT_EQ(fallbackImage.height, 128);

  // The file name says PNG while the bytes are a JPEG, and the upload is accepted, so the name
  // does not decide the format. The 480 by 800 picture comes back as 128 by 128.
  const HttpReply uploaded = Call("POST", "me/photos", ann.token, Multipart("image", "Screenshot.png", MakeJpeg(480, 800)),
                                  std::string("multipart/form-data; boundary=") + kBoundary);
  ASSERT_EQ(uploaded.status, 200) << uploaded.body;
  const HttpReply mine = Call("GET", "me/picture?type=square&height=128&width=128", ann.token);
  ASSERT_EQ(mine.status, 200);
  const HttpReply shown = Call("GET", ann.id + "/picture?g&width=128&height=128", "");
  // The owner's view with a token and the public view by id must be the same bytes.
  EXPECT_EQ(shown.body, mine.body);
  const auto image = DecodeJpeg(shown.body);
  EXPECT_EQ(image.width, 128);
  EXPECT_EQ(image.height, 128);
  EXPECT_NE(shown.body, Call("GET", ann.id + "/picture", "").body == fallback.body ? "" : fallback.body);

  // A small picture keeps its size (cut to a square).
  ASSERT_EQ(Call("POST", "me/photos", ann.token, Multipart("image", "a.jpg", MakeJpeg(40, 30)),
                 std::string("multipart/form-data; boundary=") + kBoundary).status, 200);
  // The shorter side decides: 40 by 30 becomes 30 by 30 and is not enlarged.
  EXPECT_EQ(DecodeJpeg(Call("GET", "me/picture", ann.token).body).width, 30);
  // The default picture is for existing accounts only; an unknown or malformed id gives 404.
  EXPECT_EQ(Call("GET", "99999/picture", "").status, 404);
  EXPECT_EQ(Call("GET", "x/picture", "").status, 404);
}

TEST_P(SocialHandlerTest, BadOrTooLargePicturesAreRefusedAndKeepTheOldOne) {
  const Player ann = Login("device-a");
  const std::string type = std::string("multipart/form-data; boundary=") + kBoundary;
  ASSERT_EQ(Call("POST", "me/photos", ann.token, Multipart("image", "a.jpg", MakeJpeg(64, 64)), type).status, 200);
  // Kept as raw bytes, so the comparison at the end notices even a re-encoded copy of the same
  // picture.
  const std::string before = Call("GET", "me/picture", ann.token).body;
  // Too much data gives 413, and data that cannot be used gives 400. The wide picture is only 8
  // pixels high, so it is refused for its side and not for its bytes. The last body is no form at
  // all and still gives 413, so the body cap is checked before the parts are.
  struct Case {
    const char* what;
    std::string body;
    std::string contentType;
    int status;
  } cases[] = {
      {"too many bytes", Multipart("image", "a.jpg", std::string(SocialPicture::kMaxUploadBytes + 1, 'x')), type, 413},
      {"too wide", Multipart("image", "a.jpg", MakeJpeg(SocialPicture::kMaxUploadSide + 1, 8)), type, 400},
      {"not a picture", Multipart("image", "a.jpg", "GIF89a not really"), type, 400},
      {"a cut JPEG", Multipart("image", "a.jpg", MakeJpeg(64, 64).substr(0, 200)), type, 400},
      {"no image field", Multipart("photo", "a.jpg", MakeJpeg(8, 8)), type, 400},
      {"not multipart", "image=abc", "application/x-www-form-urlencoded", 400},
      {"no boundary", Multipart("image", "a.jpg", MakeJpeg(8, 8)), "multipart/form-data", 400},
      {"unterminated", std::string("--") + kBoundary + "\r\nContent-Disposition: form-data; name=\"image\"\r\n\r\nabc", type, 400},
      {"body over the cap", std::string(SocialHandler::kMaxPhotoBody + 1, 'x'), type, 413},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Call("POST", "me/photos", ann.token, c.body, c.contentType).status, c.status) << c.what;
  }
  EXPECT_EQ(Call("GET", "me/picture", ann.token).body, before);
  // The body limit depends on the path: photos have their own cap, other social calls share a
  // second one, and the leaderboards keep theirs.
  EXPECT_EQ(handler->BodyLimit("/social/me/photos"), SocialHandler::kMaxPhotoBody);
  EXPECT_EQ(handler->BodyLimit("/social/me/scores"), SocialHandler::kMaxBody);
  EXPECT_EQ(handler->BodyLimit("/GetScorePlovantix.php"), RequestHandler::kMaxBody);
}

// The clock never moves in this test, so no allowance refills and the counts are exact.
TEST_P(SocialHandlerTest, FloodsOfLoginsCallsAndCodeGuessesAreHeldBack) {
  SocialHandler::Settings settings;
  settings.logins.perMinute = 2;
  settings.changes.perMinute = 3;
  settings.calls.perMinute = 10;
  Rebuild(settings);
  const Player ann = Login("device-a");
  const Player bo = Login("device-b");
  // A third login is refused although the device is new, so the allowance is not counted per
  // device.
  EXPECT_EQ(Call("POST", "login", "", "device=device-c").status, 429);
  EXPECT_EQ(Call("POST", "login", "", "device=").status, 400);  // a bad form spends nothing, and says why
  // Wrong codes count as changes: three guesses spend Bo's allowance, and the fourth is stopped
  // before the code is looked up.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Call("POST", "me/friends", bo.token, "code=ABCDEFGH").status, 404);
  EXPECT_EQ(Call("POST", "me/friends", bo.token, "code=ABCDEFGH").status, 429);
  EXPECT_EQ(Call("POST", "me/invites", ann.token).status, 200);  // Ann's own allowance
  int served = 0;
  for (int i = 0; i < 20; ++i) served += Call("GET", "me", ann.token).status == 200;
  // The invite took one of Ann's ten calls, so nine of the twenty reads pass and eleven are
  // refused.
  EXPECT_EQ(served, 9);  // ten calls a minute, one of them the invite
}

// With a valid token, an unknown path gives 404 and a known path with the wrong method gives 405.
TEST_P(SocialHandlerTest, UnknownPathsAndMethodsAreClearErrors) {
  const Player ann = Login("device-a");
  EXPECT_EQ(Call("GET", "me/nothing", ann.token).status, 404);
  EXPECT_EQ(Call("DELETE", "me", ann.token).status, 405);
  EXPECT_EQ(Call("GET", "me/invites", ann.token).status, 405);
  EXPECT_EQ(Call("POST", "app/scores", ann.token).status, 405);
  EXPECT_EQ(Call("POST", "me", ann.token, "first_name=%zz").status, 400);
  // The leaderboards' paths are untouched by the social prefix.
  EXPECT_EQ(handler->Handle("POST", "/GetScorePlovantix.php", "table=usePlovantix").body, "null");
}

// Runs every test of the fixture once per back end. The PostgreSQL run is always listed and skips
// itself in SetUp when no server is given.
INSTANTIATE_TEST_SUITE_P(Backends, SocialHandlerTest,
                         ::testing::Values(TestDatabase::Kind::Sqlite, TestDatabase::Kind::Postgres),
                         [](const ::testing::TestParamInfo<TestDatabase::Kind>& info) {
                           // The returned text becomes the end of the test's name, where
                           // GoogleTest allows no spaces or dashes.
                           return info.param == TestDatabase::Kind::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
}  // namespace server::services::test
