#pragma once
// The game's side of the social network: the login (with its one-time 10000 coins), the player's
// first name and picture, the friends' score board of the results page, the friends the rival chase
// runs against, the player's invite code and a friend's code redeemed, and the posts scene buttons
// may make. Created with the main scene; every request goes through the network the executable set
// (`Modules::SocialNetworkInUse`), whose answers arrive on the game's thread while this polls it.
//
// A friends' request is one sequence: wait (1 s at a time) until logged in, read the player's own
// score on the network, post the better of it and the best score, then read the friends' scores into
// a new board made from `panelListFriend`; the results page moves the board into its friends tab once
// `isGetDone` is set. When `getEnemy` is set in friends mode (`countryEnemy` 0) the same answer also
// fills the rival lists of `Modules`, best first, without the player and without friends below the
// player's best. An answer that comes after this component is gone is dropped.

#include "core/AvatarLoader.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::social {
struct GraphResult;
struct LoginResult;
}  // namespace platform::social
namespace platform::render {
class Texture2D;
}  // namespace platform::render

namespace online {
class FacebookController : public platform::engine::Behaviour<FacebookController> {
 public:
  static constexpr const char* kClassName = "FacebookController";
  static void Register(platform::engine::ClassBuilder<FacebookController>& b);

  FacebookController() = default;
  FacebookController(const FacebookController& other);  // the scene's settings; no request under way
  ~FacebookController() override;

  void Awake() override;      // registers as `Instance`; the state dump's "facebook" section
  // Initialises the network (or activates the app when it already is). A player who has logged in
  // before is logged in again, as a phone keeps its session; the bonus is not paid twice.
  void Start() override;
  void OnDestroy() override;
  void Update() override;     // the network's answers and the board's pictures

  // One entry of a score answer.
  struct ScoreEntry {
    std::string id, name;
    std::int64_t score = 0;
  };

  void SetInit();                            // the profile requests: first name, picture, user id
  void FBlogin();                            // log in with the read permissions
  void LoginReadCallback(const platform::social::LoginResult& result);
  void LoginPublishCallback(const platform::social::LoginResult& result);  // nothing to do
  void DealWithFBMenus(bool isLoggedIn);     // logged in: the profile requests
  void DisplayUsername(const platform::social::GraphResult& result);
  void DisplayProfilePic(const platform::social::GraphResult& result);
  void ShareWithFriends();                   // a feed share (for scene buttons)
  void InviteFriends();                      // an app request without a reward (for scene buttons)
  void TakeScreenshot();                     // posts the last frame as "Screenshot.png"
  void OnPostScreenShot(const platform::social::GraphResult& result);
  void PostScore(bool check);                // true: read the own score first; false: post the better one
  void OnPostScore(const platform::social::GraphResult& result);
  void GetScores();                          // the own score while `checkScore`, else the friends' scores
  void OnGetScore(const platform::social::GraphResult& result);
  // The entries under "data" of a score answer; entries without a user id or a whole score are left out.
  static std::vector<ScoreEntry> DeserializeScores(const std::string& response);
  // "/{id}/picture?g" with "&width=", "&height=" and "&type=" for the values given.
  static std::string GetPictureURL(const std::string& facebookID, std::optional<int> width = std::nullopt,
                                   std::optional<int> height = std::nullopt, const std::string& type = "");

  bool IsLoggedIn() const;
  void ResetState();          // the flags back to the start of a friends' request; the old board goes
  void RequestFriendScores(); // the whole friends' request (see the top of this file)
  void CallRivalRequest();    // the rival list of the coming run: a friends' request with `getEnemy` set
  // The player's invite code ("" when there is none: logged out, or the network failed).
  void RequestInviteCode(std::function<void(const std::string& code)> done);
  // Makes the owner of `code` a friend; `done` gets whether it worked and the friend's name.
  void RedeemInviteCode(const std::string& code, std::function<void(bool added, const std::string& name)> done);

  static inline FacebookController* Instance = nullptr;  // the scene's controller, while it lives

  platform::engine::Object* panelListFriend = nullptr;  // template of the friends' board: "Content" > "Item"
  platform::engine::Object* panelGetInfo = nullptr;     // the board last built
  bool isPostDone = false;
  bool isGetDone = false;
  bool getEnemy = true;       // the next friends' answer also fills the rival lists
  bool checkScore = true;     // the next score answer is the player's own
  int oldScore = 0;           // the player's score on the network
  bool postNewScore = true;   // the best score is better than the network's: post it
  bool requestFailed = false; // the last friends' request ended without a board
  std::vector<ScoreEntry> scoresList;
  float retryTime = 1;        // seconds between checks for a login and for the post

 private:
  struct AvatarLoad {
    int board = 0;            // the board the row belongs to (a newer board drops the load)
    int row = 0;              // the row's object
    std::string address;
  };

  platform::engine::Routine FriendScores();
  platform::engine::Routine LoadAvatars();
  void BuildBoard(const std::vector<ScoreEntry>& entries);
  void FillRivals(const std::vector<ScoreEntry>& entries) const;
  std::string PictureAddress(const std::string& id) const;  // the full address of a user's picture
  void RefreshResultsCoins() const;
  // Wraps a handler so that it does nothing once this component is gone.
  template <typename Result>
  std::function<void(const Result&)> Guarded(void (FacebookController::*handler)(const Result&));

  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  std::shared_ptr<platform::render::Texture2D> myAvatar;  // what `Modules::fbMyAvatar` points at
  core::AvatarLoader avatars;
  std::deque<AvatarLoad> avatarQueue;
  bool loadingAvatars = false;
  platform::engine::RoutineId friendsRoutine = 0;
};
}  // namespace online
