#pragma once
// The results page, reached after a run and from the menu's ranking button: the run's score and
// coins (the best score and the coin total when no run is shown), the keys and coins owned, the
// double-coins offer of a run, and the ranked lists of the player's country and of online play as
// the leaderboard service sends them, on three tabs (friends, country, online play). The player's
// record is uploaded first and the lists are asked for once the service has stored it; a list that
// cannot be had (no service, a failed upload, no list) shows its no-content text instead of loading
// for ever. The friends tab shows the social-network login offer (and the first login's bonus) until
// the player logs in, then the friends' board the social component builds, moved into the tab.
// Play starts the next run, Home (and the back key) goes back to the menu.

#include "core/AvatarLoader.h"
#include "online/ScorePost.h"
#include "online/ScoreList.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Vector3.h"
#include "platform/net/HttpClient.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {
class Text;
}  // namespace platform::ui
namespace platform::render {
class Texture2D;
}  // namespace platform::render
namespace platform::net {
class HttpRequest;
}  // namespace platform::net

namespace platform::ui {
class Image;
}  // namespace platform::ui

namespace online {
class FacebookController;

class PageAchievement : public platform::engine::Behaviour<PageAchievement> {
 public:
  static constexpr const char* kClassName = "PageAchievement";
  static void Register(platform::engine::ClassBuilder<PageAchievement>& b);

  PageAchievement() = default;
  PageAchievement(const PageAchievement& other);  // the scene's settings; no request under way

  void Awake() override;      // the page appears in the state dump as "achievement", its lists as "results"
  void OnDestroy() override;
  void OnDisable() override;  // leaving the page cancels its delayed calls and routines
  void Update() override;     // the HTTP client and the back key

  void CallStart();           // opens the page
  void ChangeAllLanguage();   // every label in the current language and its font
  void ClickTabFriend();
  void ClickTabCountry();
  void ClickTabMultiplayer();
  void DoubleCoins();         // a rewarded video that doubles the run's coins
  void BlinkDoubleCoin();
  void ButtonPlay();
  void ButtonHome();
  void ButtonShop();
  void GetBoardScoreFacebook();  // every 1 s: the own row once logged in, the friends' board once built
  void RefreshCoins();           // the coin total shown again (a login's bonus)

  // The state of one list: what the page shows for it and what it was built from.
  enum class ListState { Loading, Shown, NoContent };

  platform::ui::Text *textKey = nullptr, *textCoin = nullptr, *textHighScore = nullptr, *textHighCoin = nullptr;
  platform::ui::Text *fbName = nullptr, *fbScore = nullptr, *fbIndex = nullptr;  // the player's own row
  platform::engine::Object* doubleCoin = nullptr;  // the double-coins button
  platform::ui::Text* textDoubleCoin = nullptr;
  platform::engine::Color colorBlinkCoinA{0.3f, 0.8f, 0.3f, 1}, colorBlinkCoinB{1, 0.8f, 0.1f, 1};
  platform::engine::Color colorBlinkTextA{1, 1, 1, 1}, colorBlinkTextB{0.1f, 0.12f, 0.22f, 1};
  platform::engine::Color colorTab{0.25f, 0.35f, 0.6f, 1}, colorTabSelected{0.35f, 0.6f, 0.95f, 1};  // the tab buttons
  platform::engine::Object *listTempCountry = nullptr, *listTempMultiplayer = nullptr;  // panel > "Content" > "Item"
  platform::engine::Object *parentListFriend = nullptr, *parentListCountry = nullptr, *parentListMultiplayer = nullptr;
  platform::engine::Vector3 pointListCountry, pointListMultiplayer;
  platform::engine::Object *panelTopCountry = nullptr, *panelTopMultiplayer = nullptr;  // the built lists
  platform::engine::Object* panelFBLogin = nullptr;
  FacebookController* fbController = nullptr;  // the social-network component
  platform::ui::Image* fbAvatar = nullptr;      // the own row's picture
  platform::engine::Vector3 pointListFriend;
  platform::engine::Object *panelLoadingA = nullptr, *panelLoadingC = nullptr, *panelLoadingD = nullptr;  // friends, country, online
  platform::engine::Object* buttonShop = nullptr;  // hidden while the game has no shop page
  // The player's character on the page's stage (a HeroShowcase): stunned after a run, idle otherwise.
  platform::engine::Object* stageHero = nullptr;
  platform::engine::Vector3 pointShowHero;
  float scaleShowHero = 1;
  platform::engine::Object* mainCharacter = nullptr;  // the copy shown
  bool statusPost = false;               // the upload has been stored
  platform::ui::Text *textPlay = nullptr, *textHome = nullptr, *textShop = nullptr, *textScore = nullptr,
               *textNoName = nullptr, *textTopFriendA = nullptr, *textTopCountryA = nullptr,
               *textTopMultiplayerA = nullptr, *textLoginFB = nullptr, *textNoteBonus = nullptr,
               *textLoadingA = nullptr, *textLoadingC = nullptr, *textLoadingD = nullptr;
  float requestTime = 0.1f;  // seconds between checks of a reply
  float maxTime = 10;        // seconds of checks before simply waiting for the reply

 private:
  struct List {
    ListState state = ListState::Loading;
    std::vector<ScoreList::Line> lines;  // as received
    std::vector<std::shared_ptr<platform::render::Texture2D>> avatars;  // by line index; null until loaded
  };
  struct AvatarLoad {
    bool country = false;        // which list
    size_t slot = 0;             // place in its picture list
    int row = 0;                 // the line's object, looked up again when the picture arrives
    int list = 0;                // the built list it belongs to (a newer list drops the load)
    std::string address;
  };

  bool Showing() const;
  void SetDoubleCoin(bool offered);
  void ShowCharacter(bool afterRun);
  void ShowTab(platform::engine::Object* shown);
  void MarkTabs();
  void BackToMenu(bool play);
  void ShowListState(platform::engine::Object* loading, ListState state);
  // Uploads the record, then asks for both lists (the country's and online play's).
  platform::engine::Routine LoadLists();
  platform::engine::Routine LoadList(bool country);
  void BuildList(bool country, std::vector<ScoreList::Line> lines);
  platform::engine::Routine LoadAvatars();  // the queued pictures, one request at a time
  void ShowAvatar(const AvatarLoad& load, std::shared_ptr<platform::render::Texture2D> picture);
  platform::data::Json ListReport(const List& list) const;
  platform::data::Json FriendsReport() const;  // the rows of the board in the friends tab, as shown
  static platform::data::Json AvatarReport(const List& list);

  platform::net::HttpClient http;
  // The players' pictures named by the lists' lines: fetched one at a time while the page shows; a
  // line keeps the template's picture until its own arrives, and for good when it cannot be had.
  core::AvatarLoader avatars;
  List country, multiplayer;
  bool uploading = false;
  std::deque<AvatarLoad> avatarQueue;
  bool loadingAvatars = false;
};
}  // namespace online
