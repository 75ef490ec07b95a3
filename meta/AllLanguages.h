#pragma once
// The game's texts in eleven languages, the language list, one pair of fonts and one flag per language.
// Every text on screen is entry `indexLanguage` of one of these lists; the lists are data under
// content/lang/ and are read and checked once at start-up by Load.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace meta {
class AllLanguages {
 public:
  using TextList = std::vector<std::string>;        // one text per language, in the order of listLangShort
  using TextListList = std::vector<TextList>;       // one TextList per catalogue entry

  struct FontFace {                                 // a font file and the face inside it (collections hold several)
    std::string path;                               // absolute path of a .ttf/.otf/.ttc file
    int faceIndex = 0;                              // face inside a collection, 0 for single-face files
  };

  struct Picture {                                  // a flag as straight RGBA pixels, rows top to bottom
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;                 // width * height * 4 bytes
  };

  static constexpr int kLanguageCount = 11;         // EN RU FR DE ES PT SA JP KR CN VN
  static constexpr const char* kInviteCoinsToken = "{coinBonusInvite}";  // replaced by the invite coin amount

  // Reads content/lang/languages.json, texts.json and flags/flags.json under `contentDir`, checks them and,
  // only when all three are sound, replaces the tables. `coinBonusInvite` is written into the texts that
  // carry kInviteCoinsToken. On failure returns false, leaves the tables as they were and fills `error`
  // (when given) with the file, the list and the problem.
  static bool Load(const std::string& contentDir, int coinBonusInvite, std::string* error = nullptr);

  // Entry `indexLanguage` of `list`; an index outside the list gives the English entry, an empty list "".
  static const std::string& Pick(const std::vector<std::string>& list, int indexLanguage);

  // Index of a short code ("RU") in listLangShort, -1 when it is not there.
  static int IndexOfShort(std::string_view code);

  // Every text list with its name, the entries of the lists of lists as "heroInfoHero[3]"; for checks and tools.
  static std::vector<std::pair<std::string, const TextList*>> NamedTextLists();

  static inline std::string gameName = "Plovantix";           // the title, used inside other texts
  static inline TextList listLanguage;                        // each language's name in its own script
  static inline TextList listLangShort;                       // two-letter codes, "EN" … "VN"
  static inline std::vector<bool> listSupport;                // whether a language may be chosen
  static inline std::vector<FontFace> listFontLangA;          // titles, buttons, short labels
  static inline std::vector<FontFace> listFontLangB;          // longer descriptive notes
  static inline std::vector<Picture> listIconLang;            // one flag per language

  // Lists of lists, indexed first by catalogue entry, then by language.
  static inline TextListList heroInfoHero;                    // seven character descriptions
  static inline TextListList heroInfoHoverboard;              // ten board descriptions
  static inline TextListList shopPackage;                     // three coin/key package names
  static inline TextListList otherNameItemBonus;              // five mystery-box reward names
  static inline TextListList otherInfoItemBonus;              // five mystery-box reward descriptions

  // Menus and dialogs.
  static inline TextList menuWaitMoment, menuTapToPlay, menuGetFree, menuOn, menuOff, menuLow, menuMedium, menuHigh,
      menuFriend, menuCountry, menuApply, menuCancel, menuUpVideo, menuMissions, menuChallenge, menuTitleMissions,
      menuTitleChallenge, menuNoMissions, menuNoChallenge, menuNoteMissions, menuNoteChallenge, menuTopRun, menuHero,
      menuShop, menuOnline, menuPlay, menuGetHoverboard, menuGetKeys, menuShare, menuButtonShare, menuNoteShare,
      menuInvite, menuButtonInvite, menuNoteInvite, menuFindOpponents, menuRate, menuButtonRate, menuNoteRate,
      menuNoteHoverboard, menuNoteKeys, menuPleaseWait, menuClickView, menuNoVideo, menuSetting, menuLanguage, menuBGMusic,
      menuActionSound, menuLevelEffect, menuSkyEffect, menuSensitivity, menuSpeedJump, menuCompititor,
      menuCurvedWorld, menuAllowLocation, menuPrivacyPolicy, menuQuitGame, menuInforDetail, menuInforStart, menuInforEnd,
      menuMessageInvite, menuTitleInvite;
  // In-run texts.
  static inline TextList playBonus, playRoad, playWinTop, playLoseTop, playWinDown, playLoseDown, playYouWin,
      playYouLose, playCoins, playWinXTimes, playBonusTitle, playBonusButton, playBonusContent, playHighScore,
      playSwipeLeft, playSwipeRight, playSwipeUp, playSwipeDown, playUseHoverboard, playUseHoverbike, playBeginMove,
      playSaveMe, playSetting, playGoHome, playStartIn, playKeyNeed;
  // Character page.
  static inline TextList heroCharacters, heroHoverboard, heroNotEnough, heroSelected, heroUnlocked;
  // Results and leaderboards.
  static inline TextList topScore, topNoName, topDoubleCoin, topLoading, topTopFriend, topTopCountry, topTopWorld,
      topTopMultiplayer, topLoginFacebook, topNoteGetStart, topNoteGetEnd, topNoContent;
  // Shop.
  static inline TextList shopButtonBuy, shopBuyItem, shopUpgrades, shopBuyCoin, shopBuyKey, shopSingleUse, shopTotal,
      shopUseRight, shopNotEnough, shopMaxLevel, shopMaxNumber, shopStartPurchase, shopEndCoinPurchase,
      shopEndKeysPurchase, shopHoverboard, shopChestBox, shopHeadStart, shopScoreBooster, shopJetpack, shopSneaker,
      shopCoinMagnet, shop2xMultiplier, shopHoverbike, shopDetailUpgrades, shopDetailHoverboard, shopDetailChestbox,
      shopDetailHeadstart, shopDetailScoreBooster, shopNotOnSale;
  // Mystery box and new high score.
  static inline TextList otherNewHighScore, otherTapContinue, otherTapOpen;
  // House ads on the screen.
  static inline TextList adSponsored, adRewardIn, adRewardEarned, adCloseIn;
  // Room list and room dialogs.
  static inline TextList roomTitle, roomNamePlay, roomNameRoom, roomCreate, roomJoinRandom, roomNameExists,
      roomNoRoomFound, roomRaceStarted, roomKicked, roomCompetitor, roomKick, roomStart;
  // Reminder notification.
  static inline TextList notifiTitle, notifiContent;
};
}  // namespace meta
