/*
 * Holds the game's shared state in static fields, along with steps that several screens need:
 * resetting a run, timing power-ups, putting models on the runner and saving the resume point.
 * Awake makes the scene's record the Instance, loads the icons and publishes the registered fields
 * in the state dump; OnDestroy withdraws them and nulls the scene pointers. ResetGame prepares a
 * run in advance, among other things by parking hidden copies of the power-up models, which
 * SetModelUseItem puts on and RemoveModelUseItem parks again.
 */
#include "core/Modules.h"

#include "core/ItemAddHero.h"
#include "core/PageMainGame.h"
#include "core/PanelShowUseItem.h"
#include "meta/ADSController.h"
#include "online/LoadListEnemy.h"
#include "runner/HighItemsController.h"
#include "runner/ItemInformation.h"
#include "track/TerrainController.h"
#include "platform/base/CheckedNumber.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteLibrary.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Random.h"
#include "platform/engine/StateReport.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstdint>
#include <utility>

namespace core {
namespace {

// The timer panels' power-up icons, in the order of listIconItem (hoverboard, sneakers, magnet,
// jetpack, multiplier, hoverbike). The sprite library keeps them for the whole process, so the
// record's plain pointers never dangle.
constexpr const char* kItemIcons[] = {"IconHoverboard", "IconSneaker", "IconMagnet",
                                      "IconJetpack",    "IconXPoint",  "IconHoverbike"};

platform::render::Sprite* LibrarySprite(const char* name) { return platform::render::SpriteLibrary::Shared().Find(name).get(); }

}  // namespace

// The names given here are also the keys of the state dump: Awake's section walks the registered
// static value fields, so a field added here appears in the dump and one renamed here changes its
// key.
void Modules::Register(platform::engine::ClassBuilder<Modules>& b) {
  // Profile totals
  b.StaticField("totalCoin", &totalCoin);
  b.StaticField("totalKey", &totalKey);
  b.StaticField("totalScore", &totalScore);
  b.StaticField("totalSkis", &totalSkis);
  b.StaticField("totalHeadStart", &totalHeadStart);
  b.StaticField("totalScoreBooster", &totalScoreBooster);
  b.StaticField("codeHeroUse", &codeHeroUse);
  b.StaticField("codeSkisUse", &codeSkisUse);
  b.StaticField("listHeroUnlock", &listHeroUnlock);
  b.StaticField("listSkisUnlock", &listSkisUnlock);
  b.StaticField("levelUpgradePower", &levelUpgradePower);
  b.StaticField("levelUpgradeMagnet", &levelUpgradeMagnet);
  b.StaticField("levelUpgradeRocket", &levelUpgradeRocket);
  b.StaticField("levelUpgradeXPoint", &levelUpgradeXPoint);
  b.StaticField("levelUpgradeCable", &levelUpgradeCable);
  b.StaticField("levelUpgradeSkis", &levelUpgradeSkis);
  b.StaticField("gameGuide", &gameGuide);
  b.StaticField("bonusFirst", &bonusFirst);
  b.StaticField("bonusWin", &bonusWin);
  b.StaticField("totalWin", &totalWin);
  b.StaticField("bonusFacebook", &bonusFacebook);
  b.StaticField("coinMaxInvite", &coinMaxInvite);
  b.StaticField("clickRate", &clickRate);
  b.StaticField("namePlayOnline", &namePlayOnline);
  b.StaticField("nameRoomOnline", &nameRoomOnline);
  b.StaticField("dataMissionsUse", &dataMissionsUse);
  b.StaticField("dataChallengeUse", &dataChallengeUse);
  b.StaticField("dataMissionsOld", &dataMissionsOld);
  b.StaticField("dataChallengeOld", &dataChallengeOld);
  b.StaticField("indexTypeTerrain", &indexTypeTerrain);
  b.StaticField("indexRunTerrain", &indexRunTerrain);
  b.StaticField("pointRunTerrain", &pointRunTerrain);
  b.StaticField("pointHeroTerrain", &pointHeroTerrain);
  b.StaticField("listCodeTerrain", &listCodeTerrain);
  // Settings
  b.StaticField("indexLanguage", &indexLanguage);
  b.StaticField("autoCheckLang", &autoCheckLang);
  b.StaticField("volumeBackground", &volumeBackground);
  b.StaticField("volumeAction", &volumeAction);
  b.StaticField("reducedEffect", &reducedEffect);
  b.StaticField("skyEffect", &skyEffect);
  b.StaticField("valueSensitivity", &valueSensitivity);
  b.StaticField("countryEnemy", &countryEnemy);
  b.StaticField("curvedWorld", &curvedWorld);
  b.StaticField("allowLocation", &allowLocation);
  // Kept while running
  b.StaticField("totalUseGame", &totalUseGame);
  b.StaticField("newMissions", &newMissions);
  b.StaticField("newChallenge", &newChallenge);
  b.StaticField("dataMissionsNew", &dataMissionsNew);
  b.StaticField("dataChallengeNew", &dataChallengeNew);
  b.StaticField("autoGetMissions", &autoGetMissions);
  b.StaticField("autoGetChallenge", &autoGetChallenge);
  b.StaticField("nextPageOpenBox", &nextPageOpenBox);
  b.StaticField("autoTapPlay", &autoTapPlay);
  b.StaticField("runTimeShowInterstitial", &runTimeShowInterstitial);
  b.StaticField("itemBonusViewAds", &itemBonusViewAds);
  b.StaticField("fbID", &fbID);
  b.StaticField("fbName", &fbName);
  b.StaticField("fbLinkAvatar", &fbLinkAvatar);
  b.StaticField("fbAvatarEnemy", &fbAvatarEnemy);
  b.StaticField("fbNameEnemy", &fbNameEnemy);
  b.StaticField("fbHighScore", &fbHighScore);
  b.StaticField("listNamePlayer", &listNamePlayer);
  b.StaticField("winNow", &winNow);
  b.StaticField("loseNow", &loseNow);
  b.StaticField("failNow", &failNow);
  b.StaticField("listTextRequire", &listTextRequire);
  b.StaticField("listTextColect", &listTextColect);
  b.StaticField("indexItemMissions", &indexItemMissions);
  b.StaticField("totalItemMissions", &totalItemMissions);
  b.StaticField("runItemMissions", &runItemMissions);
  b.StaticField("indexBonusMissions", &indexBonusMissions);
  b.StaticField("totalBonusMissions", &totalBonusMissions);
  b.StaticField("indexBonusChallenge", &indexBonusChallenge);
  b.StaticField("totalBonusChallenge", &totalBonusChallenge);
  // Run state
  b.StaticField("statusGame", &statusGame);
  b.StaticField("scorePlayer", &scorePlayer);
  b.StaticField("coinPlayer", &coinPlayer);
  b.StaticField("xPointPlayer", &xPointPlayer);
  b.StaticField("numberXpoint", &numberXpoint);
  b.StaticField("timeSaveMe", &timeSaveMe);
  b.StaticField("totalMysteryBox", &totalMysteryBox);
  b.StaticField("speedGame", &speedGame);
  b.StaticField("speedAddMoreUse", &speedAddMoreUse);
  b.StaticField("useSkis", &useSkis);
  b.StaticField("usePower", &usePower);
  b.StaticField("useMagnet", &useMagnet);
  b.StaticField("useRocket", &useRocket);
  b.StaticField("useJumper", &useJumper);
  b.StaticField("useXPoint", &useXPoint);
  b.StaticField("useCable", &useCable);
  b.StaticField("useBonus", &useBonus);
  b.StaticField("allowUseHoverbike", &allowUseHoverbike);
  b.StaticField("startBonusRoad", &startBonusRoad);
  b.StaticField("runAffterDownBonus", &runAffterDownBonus);
  b.StaticField("distanceEnemy", &distanceEnemy);
  b.StaticField("showScorePlay", &showScorePlay);
  b.StaticField("runGameOverEffect", &runGameOverEffect);
  b.StaticField("getPointFirst", &getPointFirst);
  b.StaticField("totalScoreNow", &totalScoreNow);
  b.StaticField("oldTypeMessage", &oldTypeMessage);
  b.StaticField("startViewOnline", &startViewOnline);
  b.StaticField("stepGuide", &stepGuide);
  b.StaticField("pitchCoin", &pitchCoin);
  b.StaticField("oldTime", &oldTime);
  b.StaticField("oldTimePlayCoin", &oldTimePlayCoin);
  // Tuning constants
  b.StaticField("versionCode", &versionCode);
  b.StaticField("maxSpeedGame", &maxSpeedGame);
  b.StaticField("moreSpeedAni", &moreSpeedAni);
  b.StaticField("maxSpeedAni", &maxSpeedAni);
  b.StaticField("timeUseSkis", &timeUseSkis);
  b.StaticField("timeUsePower", &timeUsePower);
  b.StaticField("timeUseMagnet", &timeUseMagnet);
  b.StaticField("timeUseRocket", &timeUseRocket);
  b.StaticField("timeUseXPoint", &timeUseXPoint);
  b.StaticField("timeUseCable", &timeUseCable);
  b.StaticField("timeAddPerLevel", &timeAddPerLevel);
  b.StaticField("maxLevelItem", &maxLevelItem);
  b.StaticField("maxHoverboard", &maxHoverboard);
  b.StaticField("maxHeadstart", &maxHeadstart);
  b.StaticField("maxScorebooster", &maxScorebooster);
  b.StaticField("timeFarEnemy", &timeFarEnemy);
  b.StaticField("speedSlowCollider", &speedSlowCollider);
  b.StaticField("speedAddUseRocket", &speedAddUseRocket);
  b.StaticField("rangeReborn", &rangeReborn);
  b.StaticField("rangeRunObj", &rangeRunObj);
  b.StaticField("rangeShowCoin", &rangeShowCoin);
  b.StaticField("rangeTakeOff", &rangeTakeOff);
  b.StaticField("rangeHireBack", &rangeHireBack);
  b.StaticField("timeShowChest", &timeShowChest);
  b.StaticField("coinBonusInvite", &coinBonusInvite);
  b.StaticField("numberSkisBonus", &numberSkisBonus);
  b.StaticField("numberKeyBonus", &numberKeyBonus);
  b.StaticField("timeShowInterstitial", &timeShowInterstitial);
  b.StaticField("KTCScenes", &KTCScenes);
  b.StaticField("maxPitchCoin", &maxPitchCoin);
  b.StaticField("minPitchCoin", &minPitchCoin);
  b.StaticField("numChangePith", &numChangePith);
  b.StaticField("codeHeroReward", &codeHeroReward);
  b.StaticField("codeSkisReward", &codeSkisReward);
  b.StaticField("colorListLine", &colorListLine);
  // Service addresses
  b.StaticField("linkPost", &linkPost);
  b.StaticField("linkGet", &linkGet);
  b.StaticField("linkGetCountry", &linkGetCountry);
  b.StaticField("linkGetDataMultiplayer", &linkGetDataMultiplayer);
  b.StaticField("linkGetMissions", &linkGetMissions);
  b.StaticField("linkGetChallenge", &linkGetChallenge);
  b.StaticField("linkChange", &linkChange);
  b.StaticField("linkStoreGame", &linkStoreGame);
  b.StaticField("linkIconGame", &linkIconGame);
  b.StaticField("linkPrivacyPolicy", &linkPrivacyPolicy);

  b.StaticMethod("ResetGame", &Modules::ResetGame);
  b.StaticMethod("LoadDataSave", &Modules::LoadDataSave);
  b.StaticMethod("CheckShowAds", &Modules::CheckShowAds);
  b.StaticMethod("SaveScore", &Modules::SaveScore);
  b.StaticMethod("SaveCoin", &Modules::SaveCoin);
  b.StaticMethod("SaveKey", &Modules::SaveKey);
  b.StaticMethod("SaveSkis", &Modules::SaveSkis);
  b.StaticMethod("SaveHeadStart", &Modules::SaveHeadStart);
  b.StaticMethod("SaveScoreBooster", &Modules::SaveScoreBooster);
  b.StaticMethod("SaveBodyHero", &Modules::SaveBodyHero);
  b.StaticMethod("SaveSkisHero", &Modules::SaveSkisHero);
  b.StaticMethod("SaveLevelRocket", &Modules::SaveLevelRocket);
  b.StaticMethod("SaveLevelPower", &Modules::SaveLevelPower);
  b.StaticMethod("SaveLevelMagnet", &Modules::SaveLevelMagnet);
  b.StaticMethod("SaveLevelXPoint", &Modules::SaveLevelXPoint);
  b.StaticMethod("SaveLevelCable", &Modules::SaveLevelCable);
  b.StaticMethod("SaveLevelSkis", &Modules::SaveLevelSkis);
  b.StaticMethod("SaveListHeroUnlock", &Modules::SaveListHeroUnlock);
  b.StaticMethod("SaveListSkisUnlock", &Modules::SaveListSkisUnlock);
  b.StaticMethod("SaveGameGuide", &Modules::SaveGameGuide);
  b.StaticMethod("SaveBonusFacebook", &Modules::SaveBonusFacebook);
  b.StaticMethod("SaveCheckInviteFB", &Modules::SaveCheckInviteFB);
  b.StaticMethod("SaveRateGame", &Modules::SaveRateGame);
  b.StaticMethod("SaveCheckLanguage", &Modules::SaveCheckLanguage);
  b.StaticMethod("SaveSettingValue", &Modules::SaveSettingValue);
  b.StaticMethod("SaveDataMissions", &Modules::SaveDataMissions);
  b.StaticMethod("SaveDataChallenge", &Modules::SaveDataChallenge);
  b.StaticMethod("SaveDataMissionsOld", &Modules::SaveDataMissionsOld);
  b.StaticMethod("SaveDataChallengeOld", &Modules::SaveDataChallengeOld);
  b.StaticMethod("SaveIndexTypeTerrain", &Modules::SaveIndexTypeTerrain);
  b.StaticMethod("SaveIndexRunTerrain", &Modules::SaveIndexRunTerrain);
  b.StaticMethod("SavePointRunTerrain", &Modules::SavePointRunTerrain);
  b.StaticMethod("SavePointHeroTerrain", &Modules::SavePointHeroTerrain);
  b.StaticMethod("SaveCodeRunTerrain", &Modules::SaveCodeRunTerrain);
  b.StaticMethod("SaveNetworkNamePlay", &Modules::SaveNetworkNamePlay);
  b.StaticMethod("SaveNetworkNameRoom", &Modules::SaveNetworkNameRoom);
  b.StaticMethod("SaveBonusWinFirst", &Modules::SaveBonusWinFirst);
  b.StaticMethod("UpdateIndexRunTerrain", &Modules::UpdateIndexRunTerrain);
  b.StaticMethod("HandleReborn", &Modules::HandleReborn);
  b.Method("Revive", &Modules::Revive);
  b.StaticMethod("RebornGame", &Modules::RebornGame);
  b.StaticMethod("ShowBonusFirst", &Modules::ShowBonusFirst);
  b.StaticMethod("HandleGameOver", &Modules::HandleGameOver);
  b.StaticMethod("ShowMessageBonusRoad", &Modules::ShowMessageBonusRoad);
  b.StaticMethod("Reward_Board", &Modules::Reward_Board);
  b.StaticMethod("Reward_Coins", &Modules::Reward_Coins);
  b.StaticMethod("Reward_Key", &Modules::Reward_Key);
  b.StaticMethod("HeadStart", &Modules::HeadStart);
  b.StaticMethod("RewardKeysSkis", &Modules::RewardKeysSkis);
  b.StaticMethod("RewardShareFB", &Modules::RewardShareFB);
  b.StaticMethod("ClickShareFB", &Modules::ClickShareFB);
  b.StaticMethod("CheckReceivedFB", &Modules::CheckReceivedFB);
  // The scene's names land in instance fields of the record (itemMagnet in sceneMagnet); the
  // statics of those names are filled from them in Awake.
  b.Ref("itemShoeLeft", &Modules::sceneShoeLeft);
  b.Ref("itemShoeRight", &Modules::sceneShoeRight);
  b.Ref("itemMagnet", &Modules::sceneMagnet);
  b.Ref("itemRocket", &Modules::sceneRocket);
  b.Ref("itemCable", &Modules::sceneCable);
}

void Modules::Awake() {
  Instance = this;
  // Emptied first because the list is static: a second record would otherwise append its six icons
  // behind the first six.
  listIconItem.clear();
  for (const char* icon : kItemIcons) listIconItem.push_back(LibrarySprite(icon));
  iconHeadStart = LibrarySprite("HeadStart");
  iconScoreBooster = LibrarySprite("ScoreBooster");
  iconAvatarNull = LibrarySprite("Avatar");
  // Only what the scene names: a record made without them (tests) leaves the models it was given.
  for (auto [known, scene] : {std::pair{&itemShoeLeft, sceneShoeLeft}, std::pair{&itemShoeRight, sceneShoeRight},
                              std::pair{&itemMagnet, sceneMagnet}, std::pair{&itemRocket, sceneRocket},
                              std::pair{&itemCable, sceneCable}}) {
    if (scene) *known = scene;
  }
  // The dump carries every value field of the record by its own name.
  platform::engine::StateReport::SetSection("Modules", [] {
    platform::data::Json out = platform::data::Json::object();
    // The section captures nothing and passes null as the object, which suits static fields only,
    // so instance fields are passed over; references are left out too, being pointers and not
    // values.
    for (const platform::engine::FieldInfo& f : StaticClass().Fields()) {
      if (f.isStatic && !f.isReference && f.get) out[f.name] = f.get(nullptr);
    }
    return out;
  });
}

// These pointers are static and can outlive the scene's objects, so they are nulled when the
// record goes, and null tests such as those in ResetGame then hold. A new static pointer into the
// scene has to join the list of its type here, or it would dangle once the scene is gone.
void Modules::ClearSceneReferences() {
  for (platform::engine::Object** o : {&containMainGame, &containHeroConstruct, &containAchievement, &containShopItem,
                             &containHighScore, &containOpenBox, &containMesItems, &containButtonBuy,
                             &containEffectAddPoint, &panelShowEatItemsLeft, &panelShowEatItemsRight,
                             &panelEffectAddPoint, &panelHighScoreNow, &panelViewEnemy, &panelGameGuide,
                             &panelMissions, &panelChallenge, &panelBonus, &panelCrackGlass, &panelBGEffectBonus,
                             &panelTextEffectBonus, &panelTextEffectWinLose, &panelFakeCity, &mesSaveMeBox,
                             &mesNotEnoughKey, &bonusFirstBox, &resultOnlineBox, &parentResultOnline, &mesPauseGame,
                             &mainCharacter, &itemShoeLeft, &itemShoeRight, &itemMagnet, &itemRocket, &itemCable,
                             &listResources, &facebookController, &networkManager}) {
    *o = nullptr;
  }
  for (platform::ui::Text** t : {&textCoinPlay, &textScorePlay, &textXPointPlay, &textHighScore}) *t = nullptr;
  for (platform::particles::ParticleSystem** p : {&parReborn, &parSkisCollider, &parSpeedFly}) *p = nullptr;
  for (platform::render::Sprite** s : {&iconHeadStart, &iconScoreBooster, &iconAvatarNull}) *s = nullptr;
  listIconItem.clear();
  listIconBonus.clear();
  listMissions.clear();
  listChallenge.clear();
  audioSource.clear();
}

void Modules::OnDestroy() {
  // A newer record may already have taken Instance in its own Awake; then it is not this one's to
  // clear.
  if (Instance == this) Instance = nullptr;
  ClearSceneReferences();
  platform::engine::StateReport::RemoveSection("Modules");
}

// ---- the run ----

void Modules::ResetGame() {
  // Only the run's values go back to their start. The profile's totals, such as totalCoin and
  // totalScore, are left alone, so a caller that wants the run's coins and score banked must do
  // that first. Objects used directly below are tested for null, so the reset also works in a
  // scene that lacks some of them.
  statusGame = StatusGame::menu;
  startBonusRoad = false;
  speedGame = 0.78f;
  speedAddMoreUse = 1;
  coinPlayer = 0;
  scorePlayer = 0;
  xPointPlayer = 1;
  numberXpoint = 1;
  useSkis = usePower = useMagnet = useRocket = useJumper = useXPoint = useCable = useBonus = false;
  allowUseHoverbike = true;
  distanceEnemy = 1;
  // Puts the price of a continuation back to 1 key, since MessageSaveMe::Price is 2 to this power.
  timeSaveMe = 0;
  totalMysteryBox = 0;
  pitchCoin = 0.95f;
  oldTime = 0;
  showScorePlay = false;
  runGameOverEffect = false;
  getPointFirst = false;
  ResetMissions();
  ResetChallenge();
  if (panelCrackGlass) panelCrackGlass->SetActive(false);
  if (auto* rivals = listResources ? listResources->GetComponent<online::LoadListEnemy>() : nullptr) rivals->CallStart();
  for (platform::engine::Object* panel : {panelHighScoreNow, panelViewEnemy, panelBonus, panelBGEffectBonus,
                                panelTextEffectBonus, panelTextEffectWinLose, parentResultOnline}) {
    if (panel) panel->SetActive(false);
  }
  if (containButtonBuy) {
    for (size_t i = 0; i < containButtonBuy->ChildCount(); ++i) containButtonBuy->GetEngine().Destroy(containButtonBuy->Child(i));
  }
  // The timer panels are a pool kept for the whole scene: hidden, not destroyed (and built the first time).
  PanelShowUseItem::BuildPool();
  PanelShowUseItem::HideAll();
  if (containMainGame) ParkModelsUseItem(containMainGame->GetEngine());
  PageMainGame::BuildEffectAddPointPool(containEffectAddPoint);
  if (auto* trail = poolOthers ? poolOthers->GetComponent<runner::HighItemsController>() : nullptr) {
    // Reset before prepare: the other way round, the reset would fall on the trail just prepared.
    trail->ResetAllItems();
    trail->PrepareTrail();
  }
  startViewOnline = false;
}

// Reads the mission in use from its packed text by position, fields 2 to 5. With no mission
// stored, the values of the last one stay, runItemMissions included.
void Modules::ResetMissions() {
  if (dataMissionsUse.empty()) return;
  const auto f = SplitList(dataMissionsUse);
  // A short record gives 0 for what it lacks: with four fields, 2 and 3 are read and both bonus
  // values become 0.
  auto field = [&](size_t i) { return i < f.size() ? IntParseFast(f[i]) : 0; };
  indexItemMissions = field(2);
  totalItemMissions = field(3);
  indexBonusMissions = field(4);
  totalBonusMissions = field(5);
  runItemMissions = 0;
  runner::ItemInformation::PrepareModels();
}

// Works like ResetMissions on the challenge's packed text, and starts the collected letters from
// nothing. An empty text leaves the lists and the bonus of the last challenge as they are.
void Modules::ResetChallenge() {
  if (dataChallengeUse.empty()) return;
  listTextRequire.clear();
  listTextColect.clear();
  const auto f = SplitList(dataChallengeUse);
  if (f.size() > 2) {
    // One string for each character: SUN becomes S, U and N. The split is by byte, so the word has
    // to use single-byte letters.
    for (char c : f[2]) listTextRequire.emplace_back(1, c);
  }
  indexBonusChallenge = f.size() > 3 ? IntParseFast(f[3]) : 0;
  // Field 4 is the range for the bonus total: 100,500 gives those two ends, while 300 alone serves
  // as both. For a missing field this relies on SplitList returning at least one piece for an
  // empty text, since range[0] is read untested.
  const auto range = SplitList(f.size() > 4 ? f[4] : "", ',');
  const int a = IntParseFast(range[0]);
  const int b = range.size() > 1 ? IntParseFast(range[1]) : a;
  totalBonusChallenge = platform::engine::Random::RangeInt(a, b);
  runner::ItemInformation::PrepareModels();
}

// Both parts of the pair grow by the same amount per upgrade level: a base of (10, 10) with 2 per
// level at level 3 gives (16, 16). The skis figures are the starting point, and a kind the switch
// does not name keeps them.
platform::engine::Vector2 Modules::GetTimeItemUse(TypeItems codeItem) {
  platform::engine::Vector2 base = timeUseSkis;
  int level = levelUpgradeSkis;
  switch (codeItem) {
    case TypeItems::sneaker: base = timeUsePower; level = levelUpgradePower; break;
    case TypeItems::magnet: base = timeUseMagnet; level = levelUpgradeMagnet; break;
    case TypeItems::jetpack: base = timeUseRocket; level = levelUpgradeRocket; break;
    case TypeItems::xpoint: base = timeUseXPoint; level = levelUpgradeXPoint; break;
    case TypeItems::hoverbike: base = timeUseCable; level = levelUpgradeCable; break;
    default: break;
  }
  const float extra = timeAddPerLevel * static_cast<float>(level);
  return {base.x + extra, base.y + extra};
}

// ---- utilities ----

int Modules::IntParseFast(const std::string& value) {
  // Wraps like a 32-bit integer on overflow instead of running into undefined behaviour.
  std::uint32_t n = 0;
  // Each digit moves the number up one place: 137 runs through 1, 13 and 137, and an empty text
  // gives 0. Characters are not checked, so the text must be digits only; a minus sign counts as
  // the digit -3 and turns -5 into -25.
  for (unsigned char c : value) n = n * 10u + static_cast<std::uint32_t>(static_cast<int>(c) - '0');
  return static_cast<int>(n);
}

int Modules::SecondsToTimePerFrame(int seconds) {
  // Rounds up so that a timer is not cut short: 1 second at 0.03 a step is 33.3 and becomes 34. A
  // step of 0.02 held as a float is slightly too small, so 3 seconds come to about 150.000003; the
  // test against 1e-4 makes that 150, where a plain round-up would give 151.
  const double steps = static_cast<double>(seconds) / static_cast<double>(platform::engine::Time::FixedDeltaTime());
  const double whole = std::round(steps);
  // A quotient within a rounding error of a whole number is that number, not the next one up.
  return platform::base::ClampedToInt<int>(std::fabs(steps - whole) < 1e-4 ? whole : std::ceil(steps));
}

platform::engine::Object* Modules::GetChildObject(platform::engine::Object* obj, const std::string& name) {
  return obj ? obj->FindDescendant(name) : nullptr;
}

namespace {

// Worn models taken off during a run wait, hidden, under one holder of the scene, named after the
// template they were copied from, and are put on again instead of being copied anew. The game reset
// parks a copy of each power-up model before the run (ParkModelsUseItem), so no pickup allocates.
constexpr size_t kParkedRoom = 16;  // the power-up models and the boards, with room to spare

// Finds or makes the holder of the parked copies. It remembers an id and not a pointer because the
// holder may be gone with its scene: a stale id finds nothing, or another object that the test on
// parent and name turns down, while a stale pointer would dangle.
platform::engine::Object* ParkedModels(platform::engine::Engine& engine) {
  static int holderId = 0;
  platform::engine::Object* holder = holderId ? engine.FindObjectById(holderId) : nullptr;
  // The id is the holder's only in the engine that made it (another engine counts its own ids).
  if (holder && !holder->Parent() && holder->Name() == "ParkedModels") return holder;
  holder = engine.CreateObject("ParkedModels");
  // An inactive holder keeps what is parked under it hidden, and room reserved now spares the
  // child list from growing when models are parked during a run.
  holder->SetActive(false);
  holder->ReserveChildren(kParkedRoom);
  holderId = holder->InstanceId();
  return holder;
}

// "P" and the template's id: short enough to stay inside the string's own buffer.
void ParkedName(int sourceId, char (&out)[16]) { std::snprintf(out, sizeof out, "P%d", sourceId); }

// Finds a parked copy but leaves it in place: SetModelUseItem then moves and renames it, while
// ParkModelsUseItem only asks whether one is there. Copies are matched by the template's id, so
// two templates with the same name are not mixed up.
platform::engine::Object* TakeParkedModel(platform::engine::Engine& engine, const platform::engine::Object& source) {
  // The longest name, P with a sign, ten digits and the closing zero, takes 13 of the 16 bytes.
  char name[16];
  ParkedName(source.InstanceId(), name);
  platform::engine::Object* holder = ParkedModels(engine);
  for (size_t i = 0; i < holder->ChildCount(); ++i) {
    platform::engine::Object* child = holder->Child(i);
    if (!child->IsDestroyed() && child->Name() == name) return child;
  }
  return nullptr;
}

}  // namespace

void Modules::ParkModelsUseItem(platform::engine::Engine& engine) {
  for (platform::engine::Object* model : {itemShoeLeft, itemShoeRight, itemMagnet, itemRocket, itemCable}) {
    // One waiting copy per template is enough, so another reset adds nothing while that copy is
    // parked. A copy still worn at that moment is not under the holder, so a fresh one is made.
    // Models without an ItemAddHero are passed over because SetModelUseItem would refuse them as
    // well.
    if (!model || !model->GetComponent<ItemAddHero>() || TakeParkedModel(engine, *model)) continue;
    platform::engine::Object* copy = engine.Instantiate(*model, ParkedModels(engine));
    copy->SetActive(false);
    if (auto* worn = copy->GetComponent<ItemAddHero>()) worn->sourceId = model->InstanceId();
    char name[16];
    ParkedName(model->InstanceId(), name);
    copy->SetName(name);
  }
}

void Modules::ReserveRoomUseItem(platform::engine::Object* tran, const std::string& codeBody, platform::engine::Object* board) {
  if (!tran) return;
  constexpr size_t kModels = 6;  // the five power-up models and the board
  for (platform::engine::Object* model : {itemShoeLeft, itemShoeRight, itemMagnet, itemRocket, itemCable, board}) {
    const auto* placements = model ? model->GetComponent<ItemAddHero>() : nullptr;
    if (!placements) continue;
    for (const auto& s : placements->setupItem) {
      if (s.codeBody != codeBody) continue;
      // Six on top of what is there covers the case that all the models sit on one bone: 2
      // children give room for 8. Models that share a bone ask for the same figure, as the count
      // does not change in between.
      if (platform::engine::Object* bone = GetChildObject(tran, s.nameBoneAdd)) bone->ReserveChildren(bone->ChildCount() + kModels);
      break;
    }
  }
}

void Modules::RemoveModelUseItem(platform::engine::Object* tran, const std::string& nameItem) {
  platform::engine::Object* found = GetChildObject(tran, nameItem);
  if (!found) return;
  platform::engine::Engine& engine = found->GetEngine();
  auto* worn = found->GetComponent<ItemAddHero>();
  // Only a copy whose template still exists is worth parking, since it is found again by that
  // template's id. A model with no ItemAddHero, with sourceId 0 or with its template gone is
  // destroyed instead.
  if (!worn || worn->sourceId == 0 || !engine.FindObjectById(worn->sourceId)) {
    engine.Destroy(found);
    return;
  }
  char name[16];
  ParkedName(worn->sourceId, name);
  found->SetActive(false);
  found->SetParent(ParkedModels(engine), false);
  // On the body it was called nameItem; TakeParkedModel looks for the P name, and without the
  // renaming the copy would lie under the holder unused.
  found->SetName(name);
}

// Unlike RemoveModelUseItem, this leaves the model on its bone under its own name; the caller gets
// it back to show it again later, or null when there is none.
platform::engine::Object* Modules::HideModelUseItem(platform::engine::Object* tran, const std::string& nameItem) {
  platform::engine::Object* found = GetChildObject(tran, nameItem);
  if (found) found->SetActive(false);
  return found;
}

void Modules::SetLayer(platform::engine::Object* parent, const std::string& layerName, bool includeChildren) {
  if (!parent) return;
  const int layer = platform::engine::Layers::NameToLayer(layerName);
  // A negative number stands for a layer name that is not known; the objects then keep the layers
  // they have.
  if (layer < 0) return;
  parent->SetLayer(layer);
  if (!includeChildren) return;
  for (size_t i = 0; i < parent->ChildCount(); ++i) SetLayer(parent->Child(i), layerName, true);
}

// Puts a model on the body: the first placement for codeBody names the bone, a parked copy is used
// if there is one and a new one made if not, and either is then named and placed alike. Null comes
// back, with nothing changed, when the body, the model, its ItemAddHero, a placement or the bone
// is missing.
platform::engine::Object* Modules::SetModelUseItem(platform::engine::Object* tran, const std::string& codeBody, platform::engine::Object* itemAdd,
                                         const std::string& nameItem, bool autoScale) {
  if (!tran || !itemAdd) return nullptr;
  auto* placements = itemAdd->GetComponent<ItemAddHero>();
  if (!placements) return nullptr;
  const SetupItemBody* setup = nullptr;
  for (const auto& s : placements->setupItem) {
    if (s.codeBody == codeBody) {
      setup = &s;
      break;
    }
  }
  if (!setup) return nullptr;
  platform::engine::Object* bone = GetChildObject(tran, setup->nameBoneAdd);
  if (!bone) return nullptr;
  platform::engine::Engine& engine = tran->GetEngine();
  platform::engine::Object* copy = TakeParkedModel(engine, *itemAdd);
  if (copy) {
    copy->SetParent(bone, false);
    // The scale goes back to the template's because autoScale multiplies what it finds: a template
    // at 2 with a placement of 1.5 gives 3, and a reused copy not set back would reach 4.5 the
    // next time.
    copy->SetLocalScale(itemAdd->LocalScale());
    // Renderers may have been switched off while the model was last worn, so the whole copy is
    // switched on again.
    SetAllRenderer(copy, {}, true);
    copy->SetActive(true);
  } else {
    copy = engine.Instantiate(*itemAdd, bone->Position(), platform::engine::Quaternion::Identity(), bone);
    // Without this id the new copy would be destroyed when taken off, not parked.
    if (auto* worn = copy->GetComponent<ItemAddHero>()) worn->sourceId = itemAdd->InstanceId();
  }
  // RemoveModelUseItem and HideModelUseItem find the model by this name; on a reused copy it also
  // replaces the parked name.
  copy->SetName(nameItem);
  copy->SetLocalPosition(setup->localPoint);
  copy->SetLocalEulerAngles(setup->localAngle);
  if (autoScale) copy->SetLocalScale(platform::engine::Vector3::Scale(copy->LocalScale(), setup->localScale));
  return copy;
}

// Switches the mesh renderers of a subtree on or off, leaving out each child named in nameStop
// together with everything below it. The object first passed in is not compared with that list, so
// its own renderer is switched in any case.
void Modules::SetAllRenderer(platform::engine::Object* tran, const std::vector<std::string>& nameStop, bool status) {
  if (!tran) return;
  if (auto* renderer = tran->GetComponent<platform::render::MeshRenderer>()) renderer->SetEnabled(status);
  for (size_t i = 0; i < tran->ChildCount(); ++i) {
    platform::engine::Object* child = tran->Child(i);
    if (std::find(nameStop.begin(), nameStop.end(), child->Name()) != nameStop.end()) continue;
    SetAllRenderer(child, nameStop, status);
  }
}

// Lets an interstitial through once in timeShowInterstitial calls: with 3, two calls raise the
// count to 1 and 2, and the third sets it to 0 and asks for the ad. A setting of 1 asks on every
// call.
void Modules::CheckShowAds() {
  if (runTimeShowInterstitial < timeShowInterstitial - 1) {
    ++runTimeShowInterstitial;
    return;
  }
  // The count starts over even when no ad is loaded, so the next try comes a full round later.
  runTimeShowInterstitial = 0;
  // Shown only when one is loaded; nothing is retried when none is.
  if (meta::ADSController::Instance) meta::ADSController::Instance->ShowInterstitial();
}

// Takes the resume point from the track. The statics change only after the checks have passed, and
// all five are then saved together, since they describe one place and would not fit values from an
// older one. With no engine or no track, nothing changes.
void Modules::UpdateIndexRunTerrain() {
  platform::engine::Engine* engine = platform::engine::Engine::CurrentOrNull();
  track::TerrainController* track = engine ? engine->FindComponentOfType<track::TerrainController>(true) : nullptr;
  if (!track) return;
  const auto point = track->GetPointRunTerrain();
  if (platform::engine::RoundToInt(point.index) < 0) return;  // no menu-capable place: keep the old resume point
  indexTypeTerrain = platform::engine::RoundToInt(point.scene);
  indexRunTerrain = platform::engine::RoundToInt(point.index);
  pointRunTerrain = point.z;
  pointHeroTerrain = point.ground;
  listCodeTerrain = track->listCodeTerrain;
  SaveIndexTypeTerrain();
  SaveIndexRunTerrain();
  SavePointRunTerrain();
  SavePointHeroTerrain();
  SaveCodeRunTerrain();
}

// Builds the service links from one base. An empty base leaves all of them empty, and a missing
// closing slash is added, so that a/b and a/b/ give the same links.
void Modules::SetServiceAddress(const std::string& base) {
  std::string root = base;
  if (!root.empty() && root.back() != '/') root += '/';
  const auto at = [&root](const char* path) { return root.empty() ? std::string() : root + path; };
  linkPost = at("PostScorePlovantix.php");
  linkGet = at("GetScorePlovantix.php");
  linkGetCountry = at("GetScoreCountryPlovantix.php");
  linkGetDataMultiplayer = at("GetDataMultiplayerPlovantix.php");
  linkGetMissions = at("GetMissions.php");
  linkGetChallenge = at("GetChallenge.php");
  // The service also serves the game's page, its icon and the privacy policy.
  linkChange = root;
  linkStoreGame = root.empty() ? std::string() : "game.html";
  linkIconGame = at("icon.svg");
  linkPrivacyPolicy = at("privacy.html");
}
}  // namespace core
