/*
 * Drives the login, the profile requests and the invite codes of the social network. Start
 * initialises the network, FBlogin asks for the read permissions, and LoginReadCallback goes on to
 * the publish permission, the coin bonus and, through DealWithFBMenus, the profile requests of
 * SetInit. Answers come back only while Update polls, and each one that touches this component
 * first checks the shared `alive` flag. The name, id and picture end up in core::Modules, where
 * the picture is a bare pointer to a texture owned here.
 */
#include "online/FacebookController.h"

#include "core/Modules.h"
#include "online/PageAchievement.h"
#include "platform/base/Log.h"
#include "platform/data/Json.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StateReport.h"
#include "platform/render/Color32.h"
#include "platform/render/Texture2D.h"
#include "platform/social/SocialNetwork.h"

#include <utility>

namespace online {
namespace {
using platform::social::GraphResult;
using platform::social::LoginResult;

// The invite codes of this game's own network: a post to the player's invites gives a new code, and
// a friend's code is redeemed by posting it to the player's friends.
constexpr const char* kInvitesPath = "/me/invites";
constexpr const char* kFriendsPath = "/me/friends";

platform::social::SocialNetwork& Network() { return core::Modules::SocialNetworkInUse(); }

// A text field of a JSON object; "" when it is not there or not text.
std::string TextOf(const platform::data::Json& object, const char* name) {
  const auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : "";
}

// A text field of a JSON object answer; "" when the answer or the field is not one.
std::string TextField(const std::string& raw, const char* name) {
  const auto json = platform::data::ParseJson(raw);
  return json && json->is_object() ? TextOf(*json, name) : "";
}

}  // namespace

void FacebookController::Register(platform::engine::ClassBuilder<FacebookController>& b) {
  b.Method("SetInit", &FacebookController::SetInit);
  b.Method("FBlogin", &FacebookController::FBlogin);
  b.Method("DealWithFBMenus", &FacebookController::DealWithFBMenus);
  b.Method("ShareWithFriends", &FacebookController::ShareWithFriends);
  b.Method("InviteFriends", &FacebookController::InviteFriends);
  b.Method("TakeScreenshot", &FacebookController::TakeScreenshot);
  b.Method("PostScore", &FacebookController::PostScore);
  b.Method("GetScores", &FacebookController::GetScores);
  b.Method("CallRivalRequest", &FacebookController::CallRivalRequest);
  b.Ref("panelListFriend", &FacebookController::panelListFriend);
  b.Ref("panelGetInfo", &FacebookController::panelGetInfo);
  b.Field("isPostDone", &FacebookController::isPostDone);
  b.Field("isGetDone", &FacebookController::isGetDone);
  b.Field("getEnemy", &FacebookController::getEnemy);
  b.Field("checkScore", &FacebookController::checkScore);
  b.Field("oldScore", &FacebookController::oldScore);
  b.Field("postNewScore", &FacebookController::postNewScore);
  b.Field("retryTime", &FacebookController::retryTime);
}

// Copies only the template, the retry time and the avatar loader. The flags, scores and board
// start from their defaults, and `alive` is a new flag, so destroying one copy does not silence
// the answers of the other.
FacebookController::FacebookController(const FacebookController& other)
    : platform::engine::Behaviour<FacebookController>(other),
      panelListFriend(other.panelListFriend),
      retryTime(other.retryTime),
      avatars(other.avatars) {}

FacebookController::~FacebookController() {
  *alive = false;
  // A newer controller may already have taken the place, so only its own registration is cleared.
  if (Instance == this) Instance = nullptr;
}

template <typename Result>
std::function<void(const Result&)> FacebookController::Guarded(void (FacebookController::*handler)(const Result&)) {
  // The weak pointer lets a waiting request outlive the component without keeping the flag alive.
  // Both checks matter: the lock fails once the object is freed, and the value is false between
  // OnDestroy and the destructor, while the object still exists. `this` is touched only after both
  // pass.
  return [this, handler, weak = std::weak_ptr<bool>(alive)](const Result& result) {
    if (const auto live = weak.lock(); live && *live) (this->*handler)(result);
  };
}

void FacebookController::Awake() {
  Instance = this;
  // The section's function captures `this`, so OnDestroy has to remove it before the object goes.
  // Board rows are listed as rank, name and score, with ranks from 1.
  platform::engine::StateReport::SetSection("facebook", [this] {
    platform::data::Json board = platform::data::Json::array();
    for (size_t i = 0; i < scoresList.size(); ++i) board.push_back({i + 1, scoresList[i].name, scoresList[i].score});
    return platform::data::Json{{"loggedIn", IsLoggedIn()},     {"fbID", core::Modules::fbID},
                                {"fbName", core::Modules::fbName}, {"avatar", myAvatar != nullptr},
                                {"isPostDone", isPostDone},       {"isGetDone", isGetDone},
                                {"oldScore", oldScore},           {"board", board},
                                {"bonusFacebook", core::Modules::bonusFacebook}};
  });
}

void FacebookController::OnDestroy() {
  platform::engine::StateReport::RemoveSection("facebook");
  *alive = false;
  if (Instance == this) Instance = nullptr;
  // The texture is freed with this component, so the shared pointer to it must not stay behind. A
  // picture set by someone else is left in place.
  if (core::Modules::fbMyAvatar == myAvatar.get()) core::Modules::fbMyAvatar = nullptr;
}

void FacebookController::Start() {
  platform::social::SocialNetwork& network = Network();
  // The network can outlive a scene: a later controller finds it initialised and only needs the
  // app activated and the profile read again.
  if (network.IsInitialized()) {
    network.ActivateApp();
    if (network.IsLoggedIn()) DealWithFBMenus(true);
    return;
  }
  platform::social::InitOptions options;  // the network's own settings name the app; the locale is fixed
  options.locale = "en_US";
  // This is written out instead of using Guarded because the callback takes no result, but it
  // follows the same rule: check the flag before touching the component.
  network.Init(options, [this, weak = std::weak_ptr<bool>(alive)] {
    const auto live = weak.lock();
    if (!live || !*live) return;
    Network().ActivateApp();
    if (Network().IsLoggedIn()) DealWithFBMenus(true);
    else if (core::Modules::bonusFacebook == "Yes") FBlogin();  // the session of a player who logged in before
  });
}

// Both polls have to run each frame: the first delivers the network's answers, the second serves
// the avatar loader that LoadAvatars waits on.
void FacebookController::Update() {
  Network().Poll();
  avatars.Poll();
}

bool FacebookController::IsLoggedIn() const { return Network().IsLoggedIn(); }

void FacebookController::FBlogin() {
  // Read permissions come first; the publish permission is asked for separately in
  // LoginReadCallback, once this login has succeeded.
  Network().LogInWithReadPermissions({"user_friends", "public_profile", "email"}, Guarded(&FacebookController::LoginReadCallback));
}

void FacebookController::LoginReadCallback(const LoginResult& result) {
  if (!result.error.empty()) platform::base::LogF(platform::base::LogLevel::Info, "FB login: %s", result.error.c_str());
  else if (result.cancelled) platform::base::Log(platform::base::LogLevel::Info, "FB login cancelled");
  // The network's own state decides, not the result: an error or a cancelled dialog is only
  // logged, and a player who is still logged in carries on below.
  if (!Network().IsLoggedIn()) {
    platform::base::Log(platform::base::LogLevel::Info, "FB is not logged in");
    return;
  }
  platform::base::Log(platform::base::LogLevel::Info, "FB is logged in");
  Network().LogInWithPublishPermissions({"publish_actions"}, Guarded(&FacebookController::LoginPublishCallback));
  // The stored "No" is what allows the payment, and it turns to "Yes" here, so later logins skip
  // the coins. The same "Yes" makes Start log the player in again.
  if (core::Modules::bonusFacebook == "No") {
    core::Modules::totalCoin += 10000;
    core::Modules::SaveCoin();
    RefreshResultsCoins();
    core::Modules::bonusFacebook = "Yes";
    core::Modules::SaveBonusFacebook();
  }
  // The profile requests go out at once, without waiting for the answer about the publish
  // permission.
  DealWithFBMenus(true);
}

void FacebookController::LoginPublishCallback(const LoginResult&) {}

void FacebookController::RefreshResultsCoins() const {
  // The coin total on the results page needs a refresh only while that page is showing; a hidden
  // or absent page is left alone.
  platform::engine::Object* page = core::Modules::containAchievement;
  if (!page || !page->ActiveInHierarchy()) return;
  platform::engine::Object* camera = page->FindChild("MainCamera");
  if (auto* results = camera ? camera->GetComponent<PageAchievement>() : nullptr) results->RefreshCoins();
}

void FacebookController::DealWithFBMenus(bool isLoggedIn) {
  if (isLoggedIn) SetInit();
}

void FacebookController::SetInit() {
  // The name and the picture are separate requests, so either can fail without losing the other.
  // The user id is known without a request, and an empty one keeps the id already stored.
  platform::social::SocialNetwork& network = Network();
  network.GraphRequest("/me?fields=first_name", platform::social::HttpMethod::Get, {}, Guarded(&FacebookController::DisplayUsername));
  network.GraphRequest("/me/picture?type=square&height=128&width=128", platform::social::HttpMethod::Get, {},
                       Guarded(&FacebookController::DisplayProfilePic));
  const std::string id = network.UserId();
  if (!id.empty()) core::Modules::fbID = id;
}

void FacebookController::DisplayUsername(const GraphResult& result) {
  if (!result.error.empty()) return;
  const std::string name = TextField(result.rawResult, "first_name");
  // An answer without a usable name keeps the previous one.
  if (!name.empty()) core::Modules::fbName = name;
}

// The network hands the picture over top row first; a picture keeps its rows bottom first.
void FacebookController::DisplayProfilePic(const GraphResult& result) {
  const int w = result.pictureWidth, h = result.pictureHeight;
  // The byte count must be exactly width x height x 4, for example 65536 for 128 x 128, because
  // the loop below indexes the buffer without further checks. The sides are also held to the
  // avatar loader's limit, and a picture that fails keeps the current avatar.
  if (!result.error.empty() || w < 1 || h < 1 || w > avatars.maxSide || h > avatars.maxSide ||
      result.pictureRgba.size() != static_cast<size_t>(w) * h * 4) {
    return;
  }
  std::vector<platform::render::Color32> pixels(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Flips the rows: in a picture 128 high, y 0 reads source row 127 and y 127 reads row 0. The
      // size_t casts keep the products out of int arithmetic.
      const std::uint8_t* p = &result.pictureRgba[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
      pixels[static_cast<size_t>(y) * w + x] = {p[0], p[1], p[2], p[3]};
    }
  }
  auto picture = std::make_shared<platform::render::Texture2D>(w, h);
  if (!picture->SetPixels32(pixels)) return;
  picture->name = "Avatar " + std::to_string(w) + "x" + std::to_string(h);
  // Replacing myAvatar drops this component's hold on the previous texture, so the pointer in
  // Modules is renewed straight after.
  myAvatar = std::move(picture);
  core::Modules::fbMyAvatar = myAvatar.get();
  const std::string id = Network().UserId();
  if (!id.empty()) core::Modules::fbLinkAvatar = Network().GraphAddress() + id + "/picture?g&width=128&height=128";
}

void FacebookController::ShareWithFriends() {
  Network().FeedShare(core::Modules::linkChange + core::Modules::linkStoreGame, "Name", "CAP", "DES", {});
}

void FacebookController::InviteFriends() {
  platform::social::AppRequestParams params;
  params.message = "This game is awesome, join me. now.";
  params.title = "Invite your friends to join you";
  Network().AppRequest(params, {});
}

// The engine gives game code no read-back of the screen, so there is no picture to post.
void FacebookController::TakeScreenshot() {
  platform::base::Log(platform::base::LogLevel::Warning, "a screenshot cannot be posted: this build reads no screen back");
}

void FacebookController::OnPostScreenShot(const GraphResult& result) {
  if (result.error.empty()) platform::base::Log(platform::base::LogLevel::Info, "Post image OK");
}

// When logged out, `done` runs before this returns; otherwise it runs later, from a poll. If the
// component is gone by then, `done` is not called at all, so callers must not count on an answer.
void FacebookController::RequestInviteCode(std::function<void(const std::string&)> done) {
  if (!done) return;
  if (!IsLoggedIn()) {
    done("");
    return;
  }
  Network().GraphRequest(kInvitesPath, platform::social::HttpMethod::Post, {},
                         [done = std::move(done), weak = std::weak_ptr<bool>(alive)](const GraphResult& result) {
                           if (const auto live = weak.lock(); !live || !*live) return;
                           // A failed request and an answer without a "code" text look the same to
                           // the caller: both give "".
                           done(result.error.empty() ? TextField(result.rawResult, "code") : "");
                         });
}

void FacebookController::RedeemInviteCode(const std::string& code, std::function<void(bool, const std::string&)> done) {
  if (!done) return;
  // An empty code is refused here, without a request.
  if (!IsLoggedIn() || code.empty()) {
    done(false, "");
    return;
  }
  platform::social::GraphForm form;
  form.fields = {{"code", code}};
  Network().GraphRequest(kFriendsPath, platform::social::HttpMethod::Post, form,
                         [done = std::move(done), weak = std::weak_ptr<bool>(alive)](const GraphResult& result) {
                           if (const auto live = weak.lock(); !live || !*live) return;
                           // {"success":true,"friend":{"id":"..","name":".."}}
                           const auto json = result.error.empty() ? platform::data::ParseJson(result.rawResult) : std::nullopt;
                           // Points into `json`, so it is valid only inside this callback; `done`
                           // receives a copy of the name.
                           const platform::data::Json* friendOf = nullptr;
                           if (json && json->is_object()) {
                             if (const auto it = json->find("friend"); it != json->end() && it->is_object()) friendOf = &*it;
                           }
                           if (!friendOf) {
                             done(false, "");
                             return;
                           }
                           // Success is judged by a non-empty friend id; the "success" field is
                           // not read. A friend object with a name but no id therefore gives false
                           // together with that name.
                           done(!TextOf(*friendOf, "id").empty(), TextOf(*friendOf, "name"));
                         });
}
}  // namespace online
