/*
 * Answers the social requests with JSON or JPEG replies, on top of a SocialStore. Handle checks
 * the body size first, then serves logins and public pictures without a session; everything else
 * must pass Session, which turns the bearer token into an account id, and the per-account call
 * limit before Authorised picks the handler by path. Handlers check their input, spend from the
 * change limit where they have one, call the store and turn its result into a reply. A store
 * failure becomes a logged 503.
 */
#include "server/services/SocialHandler.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/base/Log.h"
#include "server/services/FormFields.h"
#include "server/services/MultipartForm.h"
#include "server/services/PlayerText.h"
#include "server/services/RequestHandler.h"
#include "server/services/SessionToken.h"
#include "server/services/SocialStore.h"

namespace server::services {
namespace {

using Json = nlohmann::json;

constexpr std::size_t kMaxDevice = 128;
constexpr std::size_t kMaxField = 1024;   // any other form field
// Fifteen digits fit easily in 64 bits, so ParseCount needs no overflow check while it adds up.
constexpr std::size_t kMaxNumber = 15;
constexpr int kDefaultBoard = 30;
constexpr int kMaxBoard = 100;
constexpr const char* kDefaultName = "Player";

HttpReply JsonReply(int status, const Json& value) {
  // The replace handler swaps invalid UTF-8 for the replacement character; the default handler
  // would throw while the reply is being written.
  return {status, value.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json; charset=utf-8"};
}

// Errors in the graph shape: {"error":{"message":..,"type":..,"code":..}}.
HttpReply Failure(int status, std::string_view message, std::string_view type = "GraphMethodException",
                  int code = 100) {
  return JsonReply(status, Json{{"error", {{"message", message}, {"type", type}, {"code", code}}}});
}

HttpReply Unauthorised(std::string_view message) { return Failure(401, message, "OAuthException", 190); }

HttpReply StorageFailed(const StoreResult& result, const char* what) {
  // The store's own error text goes to the log only; the client gets a fixed message.
  platform::base::LogF(platform::base::LogLevel::Error, "social %s failed: %s", what, result.error.c_str());
  return Failure(503, "storage unavailable", "ServiceUnavailable", 2);
}

HttpReply Success() { return JsonReply(200, Json{{"success", true}}); }

Json UserJson(const SocialUser& user) { return Json{{"id", user.id}, {"name", user.name}}; }

Json ScoresJson(const std::vector<SocialScore>& scores) {
  Json data = Json::array();
  for (const SocialScore& entry : scores) data.push_back(Json{{"score", entry.score}, {"user", UserJson(entry.user)}});
  return Json{{"data", std::move(data)}};
}

// Plain digits only: "", "-5", "+5" and "1.5" give nullopt, while "007" gives 7. The length is
// checked before the loop, which is what keeps the sum from overflowing.
std::optional<std::int64_t> ParseCount(std::string_view text) {
  if (text.empty() || text.size() > kMaxNumber) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// An account id as the service makes them (digits); anything else names no account.
bool IsUserId(std::string_view id) {
  // Wider than the 16 digits NewUserId makes, but bounded, so that overlong text from a path never
  // reaches the store.
  return !id.empty() && id.size() <= 20 && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A form whose fields are valid UTF-8 within their sizes; nullopt otherwise.
std::optional<FormFields> ReadForm(std::string_view body) {
  auto form = FormFields::Parse(body);
  if (!form) return std::nullopt;
  // Only the fields named here are checked for size and encoding. A handler that starts reading
  // another field needs its name added to this list. A missing field passes; the handlers decide
  // what is required.
  for (std::string_view name : {"device", "name", "first_name", "score", "code", "message", "title", "to", "data"}) {
    const std::string* value = form->Find(name);
    if (value && (value->size() > kMaxField || !PlayerText::IsValidUtf8(*value))) return std::nullopt;
  }
  return form;
}

// A display name: cleaned like the leaderboards' names, at most kMaxName bytes without cutting a character.
std::string CleanName(std::string_view text) {
  std::string name = PlayerText::CleanLabel(text);
  if (name.size() > SocialHandler::kMaxName) {
    // name[cut] is the first byte to be dropped. While it is a UTF-8 continuation byte (10xxxxxx),
    // the cut would split a character, so it moves back to that character's first byte. A two-byte
    // letter straddling the limit is thus dropped whole, and the name ends one byte shorter. The
    // shortening can leave a space at the end, which is trimmed afterwards.
    std::size_t cut = SocialHandler::kMaxName;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
    while (!name.empty() && name.back() == ' ') name.pop_back();
  }
  return name;
}

// "fields=score,user.limit(30)": the number in "limit(...)", else the default.
int BoardLimit(std::string_view query) {
  const std::size_t at = query.find("limit(");
  if (at == std::string_view::npos) return kDefaultBoard;
  // Six is the length of "limit(".
  const std::size_t start = at + 6;
  const std::size_t end = query.find(')', start);
  if (end == std::string_view::npos) return kDefaultBoard;
  const auto value = ParseCount(query.substr(start, end - start));
  if (!value) return kDefaultBoard;
  // Clamped rather than refused: limit(500) gives 100 and limit(0) gives 1, while limit(abc) has
  // already fallen back to 30.
  return static_cast<int>(std::clamp<std::int64_t>(*value, 1, kMaxBoard));
}

}  // namespace

// Three separate limiters are set up from the settings: logins are counted by client address,
// calls and changes by account id.
SocialHandler::SocialHandler(SocialStore& store, std::function<std::int64_t()> now, Settings settings)
    : store(store),
      now(std::move(now)),
      settings(settings),
      loginLimiter(settings.logins),
      callLimiter(settings.calls),
      changeLimiter(settings.changes) {}

SocialHandler::SocialHandler(SocialStore& store, std::function<std::int64_t()> now)
    : SocialHandler(store, std::move(now), Settings{}) {}

// Paths are compared without a leading slash. Only the photo upload gets the larger limit.
std::size_t SocialHandler::BodyLimit(std::string_view path) { return path == "me/photos" ? kMaxPhotoBody : kMaxBody; }

// The order matters: the size check comes before anything reads the body, and the two cases that
// need no session come before Session.
HttpReply SocialHandler::Handle(const SocialRequest& request) const {
  if (request.body.size() > BodyLimit(request.path)) return Failure(413, "body too large");
  if (request.path == "login") {
    if (request.method != "POST") return Failure(405, "use POST");
    return Login(request);
  }
  // Pictures are public: their addresses travel in leaderboard lines that every player fetches.
  if (request.path.size() > 8 && request.path.substr(request.path.size() - 8) == "/picture" &&
      request.path != "me/picture" && (request.method == "GET" || request.method == "HEAD")) {
    // Eight is the length of "/picture", and the path must be longer, so the id is never empty.
    // "me/picture" is left out above because "me" has a meaning only once the session is known.
    const std::string_view id = request.path.substr(0, request.path.size() - 8);
    if (!IsUserId(id)) return Failure(404, "unknown user");
    return PictureOf(id);
  }
  HttpReply refusal;
  // An empty id means that Session has filled in `refusal`.
  const std::string me = Session(request, refusal);
  if (me.empty()) return refusal;
  // Counted by account and not by token, so several sessions of one account share the limit.
  if (!callLimiter.Take(me, UploadLimiter::Clock::now())) return Failure(429, "too many calls, try again later");
  return Authorised(request, me);
}

// Returns the account id of the bearer token, or "" with `refusal` set. The scheme must be written
// exactly "Bearer " and be followed by at least one character.
std::string SocialHandler::Session(const SocialRequest& request, HttpReply& refusal) const {
  constexpr std::string_view kBearer = "Bearer ";
  const std::string_view header = request.authorization;
  if (header.size() <= kBearer.size() || header.substr(0, kBearer.size()) != kBearer) {
    refusal = Unauthorised("an access token is required");
    return {};
  }
  const std::string_view token = header.substr(kBearer.size());
  // Tokens made here have 64 characters, so anything above 128 is refused without hashing it. The
  // store is asked for the digest, never for the token itself.
  const std::string digest = token.size() <= 128 ? SessionToken::Digest(token) : std::string();
  if (digest.empty()) {
    refusal = Unauthorised("the access token is not valid");
    return {};
  }
  std::string me;
  // The second argument is the cutoff time for session age: with now at 10000 and sessionSeconds
  // at 3600 it is 6400.
  const StoreResult result = store.FindSession(digest, now() - settings.sessionSeconds, me);
  if (!result.ok) {
    refusal = StorageFailed(result, "session");
    return {};
  }
  // An unknown token and an expired one get the same reply, so the client cannot tell them apart.
  if (me.empty()) refusal = Unauthorised("the access token is not valid or has expired");
  return me;
}

// One budget per account shared by renames, photo uploads, new invites, code redemptions and app
// requests, on top of the general call limit. Posting a score does not draw on it.
bool SocialHandler::TakeChange(const std::string& me) const {
  return changeLimiter.Take(me, UploadLimiter::Clock::now());
}

// Signs in by device identifier and returns a new token. The form is checked before the limiter,
// so a malformed login does not use up the address's allowance.
HttpReply SocialHandler::Login(const SocialRequest& request) const {
  const auto form = ReadForm(request.body);
  if (!form) return Failure(400, "malformed form");
  const std::string* device = form->Find("device");
  if (!device || device->empty() || device->size() > kMaxDevice || PlayerText::HasControl(*device) ||
      *device == "Null") {
    return Failure(400, "a device identifier is required");
  }
  if (!loginLimiter.Take(request.client, UploadLimiter::Clock::now())) {
    return Failure(429, "too many logins from this address, try again later");
  }
  const std::string* asked = form->Find("name");
  std::string name = asked ? CleanName(*asked) : std::string();
  // A name that is missing, or empty after cleaning, does not fail the login.
  if (name.empty()) name = kDefaultName;
  const std::string token = SessionToken::NewToken();
  const std::string tokenDigest = SessionToken::Digest(token);
  const std::string deviceDigest = SessionToken::Digest(*device);
  // A failed hash gives "" for any input, so going on would file different devices or tokens under
  // one key.
  if (tokenDigest.empty() || deviceDigest.empty()) return Failure(500, "cannot make a session");
  SocialUser user;
  // The store receives digests only, along with a freshly made id and the name. The reply uses the
  // `user` the store fills in, not the id and name offered here.
  const StoreResult result = store.Login(deviceDigest, SessionToken::NewUserId(), name, tokenDigest, now(),
                                         settings.keepSessions, user);
  if (!result.ok) return StorageFailed(result, "login");
  // The only place where the plain token leaves the service; afterwards only its digest is known,
  // so a client that loses it has to log in again.
  return JsonReply(200, Json{{"access_token", token},
                             {"token_type", "bearer"},
                             {"expires_in", settings.sessionSeconds},
                             {"user", UserJson(user)}});
}

// Picks the handler once the session is known. HEAD is treated as GET throughout.
HttpReply SocialHandler::Authorised(const SocialRequest& request, const std::string& me) const {
  const std::string_view path = request.path;
  const bool get = request.method == "GET" || request.method == "HEAD";
  const bool post = request.method == "POST";
  if (!get && !post) return Failure(405, "use GET or POST");
  // Handled before the form is read below, because a photo arrives as multipart data and not as
  // the form that ReadForm expects.
  if (path == "me/photos") {
    if (!post) return Failure(405, "use POST");
    return UploadPhoto(request, me);
  }
  if (path == "me/picture") {
    if (!get) return Failure(405, "use GET");
    return PictureOf(me);
  }
  if (path == "app/scores") {
    if (!get) return Failure(405, "use GET");
    return AppScores(request.query, me);
  }
  std::optional<FormFields> form;
  if (post) {
    // Read for every remaining POST, so a malformed body gives 400 even where the handler takes no
    // fields or the path is unknown.
    form = ReadForm(request.body);
    if (!form) return Failure(400, "malformed form");
  }
  if (path == "me") return Me(request, me);
  // `form` holds a value only for POST; dereferencing it is valid only on the `post` side of these
  // choices.
  if (path == "me/scores") return post ? PostScore(*form, me) : ScoresOf(me, me);
  if (path == "me/invites") return post ? NewInvite(me) : Failure(405, "use POST");
  if (path == "me/friends") return post ? Redeem(*form, me) : FriendList(me);
  if (path == "me/apprequests") return post ? AppRequest(me) : Failure(405, "use POST");
  constexpr std::string_view kScores = "/scores";
  // "me/scores" was matched above, so what precedes the suffix here must be a numeric id. The size
  // test rules out an empty one.
  if (path.size() > kScores.size() && path.substr(path.size() - kScores.size()) == kScores) {
    if (!get) return Failure(405, "use GET");
    const std::string_view id = path.substr(0, path.size() - kScores.size());
    if (!IsUserId(id)) return Failure(404, "unknown user");
    return ScoresOf(id, me);
  }
  return Failure(404, "unknown path");
}

// GET: the profile ({"id", "first_name", "name"}); POST: a new display name in `first_name`.
HttpReply SocialHandler::Me(const SocialRequest& request, const std::string& me) const {
  if (request.method == "POST") {
    const auto form = ReadForm(request.body);
    const std::string* asked = form ? form->Find("first_name") : nullptr;
    if (!asked) return Failure(400, "first_name is required");
    // The name is checked after cleaning, so one that cleaning empties is refused. Both checks
    // come before TakeChange, so a refused name costs none of the change budget.
    const std::string name = CleanName(*asked);
    if (name.empty()) return Failure(400, "first_name is empty");
    if (!TakeChange(me)) return Failure(429, "too many changes, try again later");
    const StoreResult result = store.SetName(me, name);
    if (!result.ok) return StorageFailed(result, "name");
    return Success();
  }
  SocialUser user;
  bool found = false;
  const StoreResult result = store.FindUser(me, user, found);
  if (!result.ok) return StorageFailed(result, "profile");
  // The session was accepted but its account was not found; this answers 401 like a bad token, not
  // 404.
  if (!found) return Unauthorised("the account is gone");
  return JsonReply(200, Json{{"id", user.id}, {"first_name", user.name}, {"name", user.name}});
}

// Serves both the public path and "me/picture". The account is looked up first, so that an unknown
// id gives 404 and not the default picture.
HttpReply SocialHandler::PictureOf(std::string_view id) const {
  SocialUser user;
  bool found = false;
  StoreResult result = store.FindUser(std::string(id), user, found);
  if (!result.ok) return StorageFailed(result, "picture");
  if (!found) return Failure(404, "unknown user");
  std::string jpeg;
  result = store.Picture(user.id, jpeg);
  if (!result.ok) return StorageFailed(result, "picture");
  // An empty result with ok set means the account has no picture of its own.
  if (jpeg.empty()) jpeg = SocialPicture::Default(user.id);
  return {200, std::move(jpeg), "image/jpeg"};
}

// A multipart form with the picture in the field `image` (any file name); it becomes the account's picture.
HttpReply SocialHandler::UploadPhoto(const SocialRequest& request, const std::string& me) const {
  const auto form = MultipartForm::Parse(request.contentType, request.body);
  if (!form) return Failure(400, "expected a multipart form");
  const MultipartPart* image = form->Find("image");
  if (!image) return Failure(400, "the form has no image");
  if (image->data.size() > SocialPicture::kMaxUploadBytes) return Failure(413, "the picture is too large");
  // Taken after the cheap checks but before the image is processed, so an upload that FromUpload
  // rejects still counts as a change.
  if (!TakeChange(me)) return Failure(429, "too many changes, try again later");
  std::string error;
  const auto jpeg = SocialPicture::FromUpload(image->data, error);
  if (!jpeg) return Failure(400, error);
  const StoreResult result = store.SetPicture(me, *jpeg);
  if (!result.ok) return StorageFailed(result, "photo");
  // Both ids are built from the account id and are the same after each upload; no separate photo
  // record is created here.
  return JsonReply(200, Json{{"id", me + "_picture"}, {"post_id", me + "_picture"}});
}

// The score is kept as posted: the game posts the better of its best and the network's own.
HttpReply SocialHandler::PostScore(const FormFields& form, const std::string& me) const {
  const std::string* text = form.Find("score");
  // A missing field and a text that is no plain number both end as nullopt and share one reply.
  // Negative scores are refused too, as ParseCount takes no sign.
  const auto score = text ? ParseCount(*text) : std::nullopt;
  if (!score) return Failure(400, "score must be a whole number");
  if (*score > settings.maxScore) return Failure(400, "score above " + std::to_string(settings.maxScore));
  const StoreResult result = store.SetScore(me, *score);
  if (!result.ok) return StorageFailed(result, "score");
  return Success();
}

// A player's own score, or a friend's; others' scores are not shown.
HttpReply SocialHandler::ScoresOf(std::string_view id, const std::string& me) const {
  // Accepts "me" as well as the numeric id. Asking for one's own number equals `me` and skips the
  // friendship check below.
  const std::string who = id == "me" ? me : std::string(id);
  if (who != me) {
    bool friends = false;
    const StoreResult result = store.AreFriends(me, who, friends);
    if (!result.ok) return StorageFailed(result, "scores");
    if (!friends) return Failure(403, "only friends' scores can be read", "OAuthException", 10);
  }
  std::vector<SocialScore> scores;
  const StoreResult result = store.ScoreOf(who, scores);
  if (!result.ok) return StorageFailed(result, "scores");
  return JsonReply(200, ScoresJson(scores));
}

HttpReply SocialHandler::AppScores(std::string_view query, const std::string& me) const {
  std::vector<SocialScore> scores;
  const StoreResult result = store.Board(me, BoardLimit(query), scores);
  if (!result.ok) return StorageFailed(result, "board");
  return JsonReply(200, ScoresJson(scores));
}

HttpReply SocialHandler::NewInvite(const std::string& me) const {
  if (!TakeChange(me)) return Failure(429, "too many changes, try again later");
  const std::string code = SessionToken::NewInviteCode();
  // The cap on open invites is handed to the store, which gets the current time as well.
  const StoreResult result = store.AddInvite(me, code, now(), settings.maxOpenInvites);
  if (!result.ok) return StorageFailed(result, "invite");
  return JsonReply(200, Json{{"code", code}});
}

HttpReply SocialHandler::Redeem(const FormFields& form, const std::string& me) const {
  const std::string* text = form.Find("code");
  // Spaces, dashes and lower case are forgiven here. Text that cannot be a code is refused before
  // TakeChange, since it never reaches the store and so tests no code.
  const std::string code = text ? SessionToken::NormaliseInviteCode(*text) : std::string();
  if (code.empty()) return Failure(400, "code must be an invite code");
  // Every try counts, found or not, so that codes cannot be guessed at speed.
  if (!TakeChange(me)) return Failure(429, "too many changes, try again later");
  RedeemOutcome outcome = RedeemOutcome::UnknownCode;
  SocialUser owner;
  const StoreResult result = store.RedeemInvite(code, me, now(), outcome, owner);
  if (!result.ok) return StorageFailed(result, "redeem");
  // There is no default label, so a compiler that warns about unhandled enum values points here
  // when an outcome is added; the 500 below covers a value outside the list.
  switch (outcome) {
    case RedeemOutcome::Befriended: return JsonReply(200, Json{{"success", true}, {"friend", UserJson(owner)}});
    case RedeemOutcome::UnknownCode: return Failure(404, "no such invite code");
    case RedeemOutcome::UsedCode: return Failure(409, "the invite code was used already");
    case RedeemOutcome::OwnCode: return Failure(400, "an invite code cannot befriend its own owner");
    case RedeemOutcome::AlreadyFriends: return Failure(409, "already friends");
  }
  return Failure(500, "internal error");
}

HttpReply SocialHandler::FriendList(const std::string& me) const {
  std::vector<SocialUser> friends;
  const StoreResult result = store.Friends(me, friends);
  if (!result.ok) return StorageFailed(result, "friends");
  Json data = Json::array();
  for (const SocialUser& user : friends) data.push_back(UserJson(user));
  return JsonReply(200, Json{{"data", std::move(data)}});
}

// An invitation: a fresh code to pass on, and in "to" the friends who accepted the player's codes
// since the last invitation (each counted once).
HttpReply SocialHandler::AppRequest(const std::string& me) const {
  if (!TakeChange(me)) return Failure(429, "too many changes, try again later");
  const std::string code = SessionToken::NewInviteCode();
  // The invite is stored before the accepted friends are taken: if it fails, the function returns
  // with that list untouched, and the next invitation can still report them.
  StoreResult result = store.AddInvite(me, code, now(), settings.maxOpenInvites);
  if (!result.ok) return StorageFailed(result, "invite");
  std::vector<std::string> accepted;
  result = store.TakeAccepted(me, accepted);
  if (!result.ok) return StorageFailed(result, "invite");
  std::string to;
  for (const std::string& id : accepted) {
    // Skipping empty ids avoids stray commas: "12", "" and "34" give "12,34". With nobody to
    // report, "to" is an empty string.
    if (id.empty()) continue;
    if (!to.empty()) to.push_back(',');
    to += id;
  }
  return JsonReply(200, Json{{"request", code}, {"code", code}, {"to", to}});
}

}  // namespace server::services
