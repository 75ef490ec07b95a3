#pragma once
// The global game state record: the player's saved totals once loaded, the run under way, the
// settings, the tuning constants, the service addresses and the scene objects that components
// register at start-up so that others can reach them. Everything is static and lives for the whole
// process; one Modules component also sits in the scene and stores itself in Instance.

#include "core/ListChallengeClass.h"
#include "core/ListMissionsClass.h"
#include "core/StatusGame.h"
#include "core/TypeItems.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"

#include <string>
#include <vector>

namespace platform::audio {
class AudioSource;
class AudioClip;
}  // namespace platform::audio
namespace platform::particles {
class ParticleSystem;
}  // namespace platform::particles
namespace platform::render {
class Sprite;
class Texture2D;
}  // namespace platform::render
namespace platform::ui {
class Text;
}  // namespace platform::ui
namespace platform::social {
class SocialNetwork;
}  // namespace platform::social
namespace platform::device {
class Device;
}  // namespace platform::device

namespace core {
class PageMainGame;

class Modules : public platform::engine::Behaviour<Modules> {
 public:
  static constexpr const char* kClassName = "Modules";
  static void Register(platform::engine::ClassBuilder<Modules>& b);

  void Awake() override;
  void OnDestroy() override;
  // Forgets every object of the main scene (the scene is going): the pools and templates that
  // survive scene loads are forgotten by their own holders.
  static void ClearSceneReferences();

 private:
  static void ContinueRun();  // the runner back on its feet with the road around it cleared

 public:

  // ---- operations of the run ----
  static void ResetGame();                                 // prepares the record for a new run
  static void ResetMissions();                             // unpacks the mission in use
  static void ResetChallenge();                            // unpacks the challenge in use
  static platform::engine::Vector2 GetTimeItemUse(TypeItems codeItem);  // duration range of a power-up in seconds
  static void PlayAudioClipFree(const platform::audio::AudioClip* audio, bool typeCoin);  // an effect on the pool
  static void PlayAudioClipLoop(const platform::audio::AudioClip* audio, platform::engine::Object* tran);  // music on an object
  static void CheckShowAds();          // every second game end shows an interstitial
  static void UpdateIndexRunTerrain(); // saves the track's resume point

  // ---- the end of a run and its rewards ----
  static bool HandleReborn();          // pays 2^timeSaveMe keys and continues; false with too few keys
  void Revive();                       // a continuation without payment (bound in the scene)
  static void RebornGame();            // the run state of a continuation
  static void ShowBonusFirst();        // the once-per-installation welcome bonus and its dialog
  static void HandleGameOver();        // banks the run and opens the page that follows it
  static void OpenPage(platform::engine::Object* page);  // hides the main page, shows `page` and starts its controller
  // Leaves `page` for the menu: after a run the menu is prepared afresh (ResetGame); from the menu the
  // prepared run waits, or starts at once when `play` (the pages' Play buttons).
  static void BackToMenu(platform::engine::Object* page, bool play);
  static int RoundCoinBonus(int valueBonus);  // at least 100, to the nearest hundred (halves to even)
  static void BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus, platform::engine::Vector3 pointShow);
  static void ShowMessageBonusRoad(int typeMessage);
  static void ShowMessageWinLose(int typeMessage, const std::string& textTitle, int valueBonus);
  static void Reward_Board();
  static void Reward_Coins();
  static void Reward_Key();
  static void HeadStart();
  static void RewardKeysSkis();
  static void ClickShareFB();          // shares the best score; the share reward follows whatever the outcome
  static void SetSocialNetwork(platform::social::SocialNetwork* network);  // nullptr: a build without one
  static void RewardShareFB();
  static bool CheckReceivedFB();

  // ---- saving (each writes plain and check copy and flushes) ----
  static void LoadDataSave();
  static void SaveScore();
  static void SaveCoin();
  static void SaveKey();
  static void SaveSkis();
  static void SaveHeadStart();
  static void SaveScoreBooster();
  static void SaveBodyHero();
  static void SaveSkisHero();
  static void SaveLevelRocket();
  static void SaveLevelPower();
  static void SaveLevelMagnet();
  static void SaveLevelXPoint();
  static void SaveLevelCable();
  static void SaveLevelSkis();
  static void SaveListHeroUnlock();
  static void SaveListSkisUnlock();
  static void SaveGameGuide();
  static void SaveBonusFacebook();
  static void SaveCheckInviteFB();
  static void SaveRateGame();
  static void SaveCheckLanguage();
  static void SaveSettingValue();
  static void SaveDataMissions();
  static void SaveDataChallenge();
  static void SaveDataMissionsOld();
  static void SaveDataChallengeOld();
  static void SaveIndexTypeTerrain();
  static void SaveIndexRunTerrain();
  static void SavePointRunTerrain();
  static void SavePointHeroTerrain();
  static void SaveCodeRunTerrain();
  static void SaveNetworkNamePlay();
  static void SaveNetworkNameRoom();
  static void SaveBonusWinFirst();
  // The local date and time as six integer entries, and beside them (firstSave + "Offset") the local
  // time's distance from UTC in seconds, which makes the stored moment unambiguous.
  static void SaveNewDateTime(const std::string& firstSave);
  struct DateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int utcOffsetSeconds = 0;
  };
  static DateTime LoadOldDateTime(const std::string& firstSave);  // missing parts take the current time's

  // ---- encodings ----
  static std::string EncodePoint(float value);        // × 1000, rounded, signed decimal text
  static float DecodePoint(const std::string& text);  // the inverse; a text without a leading "-" is parsed as is
  static std::string JoinList(const std::vector<std::string>& list);   // joined with ";"
  static std::vector<std::string> SplitList(const std::string& text, char separator = ';');  // keeps empty pieces

  // ---- utilities ----
  static int IntParseFast(const std::string& value);  // digits only, nothing validated
  static int SecondsToTimePerFrame(int seconds);      // physics steps that cover the time
  static platform::engine::Object* GetChildObject(platform::engine::Object* obj, const std::string& name);
  static platform::engine::Object* SetModelUseItem(platform::engine::Object* tran, const std::string& codeBody, platform::engine::Object* itemAdd,
                                         const std::string& nameItem, bool autoScale);
  static void RemoveModelUseItem(platform::engine::Object* tran, const std::string& nameItem);
  static void ParkModelsUseItem(platform::engine::Engine& engine);  // a hidden copy of each power-up model, ready to wear
  // Room on the runner's bones for the power-up models and the board, so that wearing one allocates nothing.
  static void ReserveRoomUseItem(platform::engine::Object* tran, const std::string& codeBody, platform::engine::Object* board);
  static platform::engine::Object* HideModelUseItem(platform::engine::Object* tran, const std::string& nameItem);
  static void SetAllRenderer(platform::engine::Object* tran, const std::vector<std::string>& nameStop, bool status);
  static void SetLayer(platform::engine::Object* parent, const std::string& layerName, bool includeChildren);

  // The device the record reads its identifier, language and local time from (set by the executable).
  static void SetDevice(platform::device::Device* value) { device = value; }
  static std::string DeviceIdentifier();
  static std::string DeviceLanguage();
  struct Today {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int utcOffsetSeconds = 0;
  };
  static Today LocalNow();

  static inline Modules* Instance = nullptr;  // the scene's Modules component
  static inline platform::device::Device* device = nullptr;  // not owned

  // ---- profile totals (saved) ----
  static inline int totalCoin = 0;
  static inline int totalKey = 0;
  static inline float totalScore = 100;
  static inline int totalSkis = 5;
  static inline int totalHeadStart = 3;
  static inline int totalScoreBooster = 0;
  static inline std::string codeHeroUse = "001";
  static inline std::string codeSkisUse = "001";
  static inline std::vector<std::string> listHeroUnlock = {"001"};
  static inline std::vector<std::string> listSkisUnlock = {"001"};
  static inline int levelUpgradePower = 0, levelUpgradeMagnet = 0, levelUpgradeRocket = 0, levelUpgradeXPoint = 0,
                    levelUpgradeCable = 0, levelUpgradeSkis = 0;
  static inline std::string gameGuide = "YES";
  static inline int bonusFirst = 0, bonusWin = 0, totalWin = 0;
  static inline std::string bonusFacebook = "No";
  static inline int coinMaxInvite = 5000;
  static inline int clickRate = 0;
  static inline std::string namePlayOnline, nameRoomOnline;  // "Play"/"Room" + a number after start-up
  static inline std::string dataMissionsUse, dataChallengeUse, dataMissionsOld, dataChallengeOld;
  static inline int indexTypeTerrain = 0, indexRunTerrain = 0;
  static inline float pointRunTerrain = 0, pointHeroTerrain = 0;
  static inline std::string listCodeTerrain;

  // ---- settings (saved) ----
  static inline int indexLanguage = 0;
  static inline int autoCheckLang = 1;
  static inline int volumeBackground = 1;
  static inline int volumeAction = 1;
  static inline int reducedEffect = 0;
  static inline int skyEffect = 0;
  static inline int valueSensitivity = 60;
  static inline int countryEnemy = 1;
  static inline int curvedWorld = 1;
  // The player lets the device's location name the country (1) or not (0, the default); stored under
  // "AllowLocation", which a player may also set to "1" by hand, so it is read without the check copy.
  static inline int allowLocation = 0;
  static int StoredAllowLocation();  // the stored choice, 0 when the store has none
  // A stored setting outside its values (an edited or damaged profile) is read as its default.
  static int SettingInRange(int value, int lowest, int highest, int fallback);

  // ---- values kept while the game runs ----
  static inline int totalUseGame = 0;
  static inline bool newMissions = false, newChallenge = false;
  static inline std::string dataMissionsNew, dataChallengeNew;
  static inline bool autoGetMissions = true, autoGetChallenge = true;
  static inline std::string nextPageOpenBox = "ShowAchievement";
  static inline bool autoTapPlay = false;
  static inline int runTimeShowInterstitial = 0;
  static inline std::string itemBonusViewAds = "Skis";
  static inline std::string fbID = "Null", fbName = "Null", fbLinkAvatar = "Null";
  static inline platform::render::Texture2D* fbMyAvatar = nullptr;
  static inline platform::render::Texture2D* fbEnemyAvatar = nullptr;
  static inline std::vector<std::string> fbAvatarEnemy, fbNameEnemy;
  static inline std::vector<float> fbHighScore;
  static inline std::vector<std::string> listNamePlayer;
  static inline int winNow = 0, loseNow = 0, failNow = 0;
  static inline std::vector<std::string> listTextRequire, listTextColect;
  static inline int indexItemMissions = 0, totalItemMissions = 0, runItemMissions = 0, indexBonusMissions = 0,
                    totalBonusMissions = 0, indexBonusChallenge = 0, totalBonusChallenge = 0;

  // ---- run state ----
  static inline StatusGame statusGame = StatusGame::menu;
  static inline float scorePlayer = 0;
  static inline int coinPlayer = 0;
  static inline int xPointPlayer = 1;
  static inline int numberXpoint = 1;
  static inline int timeSaveMe = 0;
  static inline int totalMysteryBox = 0;
  static inline float speedGame = 0.78f;
  static inline float speedAddMoreUse = 1;
  static inline bool useSkis = false, usePower = false, useMagnet = false, useRocket = false, useJumper = false,
                     useXPoint = false, useCable = false, useBonus = false;
  static inline bool allowUseHoverbike = true;
  static inline bool startBonusRoad = false;
  static inline bool runAffterDownBonus = false;
  static inline int distanceEnemy = 1;
  static inline bool showScorePlay = false;
  static inline bool runGameOverEffect = false, getPointFirst = false;
  static inline float totalScoreNow = 0;
  static inline int oldTypeMessage = 2;
  static inline bool startViewOnline = false;
  static inline int stepGuide = 0;
  static inline float pitchCoin = 0.95f, oldTime = 0, oldTimePlayCoin = 0;

  // ---- tuning constants ----
  static inline int versionCode = 2;
  static inline float maxSpeedGame = 1.5f;
  static inline float moreSpeedAni = 0, maxSpeedAni = 1.75f;
  static inline platform::engine::Vector2 timeUseSkis{10, 12};
  static inline platform::engine::Vector2 timeUsePower{5, 10}, timeUseMagnet{5, 10}, timeUseRocket{5, 10}, timeUseXPoint{5, 10},
                                timeUseCable{5, 10};
  static inline float timeAddPerLevel = 3;
  static inline int maxLevelItem = 10;
  static inline int maxHoverboard = 9999, maxHeadstart = 10, maxScorebooster = 7;
  static inline int timeFarEnemy = 5;
  static inline float speedSlowCollider = 0, speedAddUseRocket = 2;
  static inline float rangeReborn = 100;
  static inline float rangeRunObj = 100, rangeShowCoin = 50, rangeTakeOff = 30, rangeHireBack = 10;
  static inline float timeShowChest = 1.5f;
  static inline int coinBonusInvite = 300;
  static inline platform::engine::Vector2 numberSkisBonus{1, 3}, numberKeyBonus{1, 2};
  static inline int timeShowInterstitial = 2;
  static inline platform::engine::Vector2 KTCScenes{480, 800};
  static inline float maxPitchCoin = 0.95f, minPitchCoin = 0.75f, numChangePith = 0.04f;
  static inline std::string codeHeroReward = "002", codeSkisReward = "002";
  static inline platform::engine::Color colorListLine{0.92157f, 0.92157f, 0.92157f, 1};

  // ---- service addresses (settings; the embedded service fills them at start-up) ----
  static inline std::string linkPost, linkGet, linkGetCountry, linkGetDataMultiplayer, linkGetMissions,
      linkGetChallenge, linkChange, linkStoreGame, linkIconGame;
  static inline std::string linkPrivacyPolicy;  // the settings' privacy link (the service's page)
  // Points the six web-service addresses, the game's page (`linkChange` + `linkStoreGame`), its icon and
  // the privacy policy at the service under `base` ("http://host:port/"); "" leaves them empty, so every
  // request fails at once and the pages show their no-content states.
  static void SetServiceAddress(const std::string& base);

  // ---- scene references (registered at start-up) ----
  static inline platform::engine::Object *containMainGame = nullptr, *containHeroConstruct = nullptr,
                               *containAchievement = nullptr, *containShopItem = nullptr,
                               *containHighScore = nullptr, *containOpenBox = nullptr;
  static inline platform::ui::Text *textCoinPlay = nullptr, *textScorePlay = nullptr, *textXPointPlay = nullptr,
                             *textHighScore = nullptr;
  static inline platform::engine::Object *containMesItems = nullptr, *containButtonBuy = nullptr,
                               *containEffectAddPoint = nullptr;
  static inline platform::engine::Object *panelShowEatItemsLeft = nullptr, *panelShowEatItemsRight = nullptr,
                               *panelEffectAddPoint = nullptr;
  static inline platform::engine::Object *panelHighScoreNow = nullptr, *panelViewEnemy = nullptr, *panelGameGuide = nullptr,
                               *panelMissions = nullptr, *panelChallenge = nullptr, *panelBonus = nullptr,
                               *panelCrackGlass = nullptr, *panelBGEffectBonus = nullptr,
                               *panelTextEffectBonus = nullptr, *panelTextEffectWinLose = nullptr,
                               *panelFakeCity = nullptr;
  static inline platform::engine::Object *mesSaveMeBox = nullptr, *mesNotEnoughKey = nullptr, *bonusFirstBox = nullptr,
                               *resultOnlineBox = nullptr, *parentResultOnline = nullptr, *mesPauseGame = nullptr;
  static inline platform::particles::ParticleSystem *parReborn = nullptr, *parSkisCollider = nullptr, *parSpeedFly = nullptr;
  static inline platform::engine::Object* mainCharacter = nullptr;
  static inline platform::engine::Object *itemShoeLeft = nullptr, *itemShoeRight = nullptr, *itemMagnet = nullptr,
                               *itemRocket = nullptr, *itemCable = nullptr;
  static inline std::vector<platform::engine::Object*> listHeroUse, listSkisUse;
  static inline std::vector<platform::render::Sprite*> listIconItem, listIconBonus;
  static inline std::vector<ListMissionsClass> listMissions;    // mission item kinds, by field 2 of a mission
  static inline std::vector<ListChallengeClass> listChallenge;  // the letters of challenges
  static inline platform::render::Sprite *iconHeadStart = nullptr, *iconScoreBooster = nullptr, *iconAvatarNull = nullptr;
  static inline std::vector<platform::audio::AudioSource*> audioSource;
  static inline const platform::audio::AudioClip *audioBackgrond = nullptr, *audioRoadBonus = nullptr,
                                          *audioButton = nullptr, *audioTapPlay = nullptr, *audioOpenBox = nullptr,
                                          *audioSwipeMove = nullptr, *audioSwipeUp = nullptr,
                                          *audioSwipeDown = nullptr, *audioUpSkis = nullptr,
                                          *audioCollider = nullptr, *audioColliderDie = nullptr,
                                          *audioSurprise = nullptr, *audioShowMessage = nullptr,
                                          *audioRocket = nullptr, *audioCable = nullptr, *audioTrapoline = nullptr,
                                          *audioBrokenGlass = nullptr, *audioParReborn = nullptr,
                                          *audioParColSkis = nullptr, *audioBonusText = nullptr,
                                          *audioEatBonusBox = nullptr, *audioPoStart = nullptr,
                                          *audioPoNear = nullptr, *audioPoFar = nullptr;
  static inline platform::engine::Object *listResources = nullptr, *poolTerrains = nullptr, *poolOthers = nullptr,
                               *facebookController = nullptr, *networkManager = nullptr;
  static inline platform::ui::Text* textDebug = nullptr;

  // The scene's power-up model templates, registered in itemShoeLeft ... itemCable when the record
  // wakes (scene data names them "itemShoeLeft" ... "itemCable" on the Modules component).
  platform::engine::Object *sceneShoeLeft = nullptr, *sceneShoeRight = nullptr, *sceneMagnet = nullptr, *sceneRocket = nullptr,
                 *sceneCable = nullptr;
};
}  // namespace core
