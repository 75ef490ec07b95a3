/*
 * Drives the main page of a running game: it puts the menu back, prepares the scene for a run, and
 * decides whether to start at once or offer the rating box. Awake copies the page's references
 * into the shared Modules fields, and Start then publishes a state report and calls ResetGame, so
 * Awake has to come first. ResetGame resets the interface, the shared state, the track, the camera
 * and the fog in that order, then has CreateCharacters build the figures at the shared ground
 * height. CheckTapNow comes last, since it may leave the menu again.
 */
#include "core/PageMainGame.h"

#include "core/ButtonStatus.h"
#include "core/DeactiveMessageBox.h"
#include "core/MessagePauseGame.h"
#include "core/Modules.h"
#include "meta/ADSController.h"
#include "meta/AllLanguages.h"
#include "meta/ChallengeController.h"
#include "meta/LanguageText.h"
#include "meta/MessageRate.h"
#include "meta/MissionsController.h"
#include "meta/Recorder.h"
#include "meta/SkisController.h"
#include "online/HeroShowcase.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/StateReport.h"
#include "platform/engine/Time.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "runner/CameraController.h"
#include "runner/HeroController.h"
#include "track/ChangeHeightFog.h"
#include "track/EnemyController.h"
#include "track/TerrainController.h"
#include "track/TerrainInformation.h"

namespace core {
// Binds text names to the page's members. The names are separate from the C++ identifiers, so
// renaming a member leaves its text name unchanged, and whatever looks it up by that text keeps
// working only while the text stays the same.
void PageMainGame::Register(platform::engine::ClassBuilder<PageMainGame>& b) {
  // The page's own widgets are known by name wherever the page is.
  platform::engine::RegisterClass<ButtonStatus>();
  platform::engine::RegisterClass<DeactiveMessageBox>();
  b.Method("ResetGame", &PageMainGame::ResetGame);
  b.Method("ButtonStopRecord", &PageMainGame::ButtonStopRecord);
  // Field is used for plain values such as numbers, flags, vectors and colours, Ref for a link to
  // an object or component, and RefList for a list of such links.
  b.Field("statusRecord", &PageMainGame::statusRecord);
  b.Ref("imgRecordIcon", &PageMainGame::imgRecordIcon);
  b.Field("colorRecordStart", &PageMainGame::colorRecordStart);
  b.Field("colorRecordStop", &PageMainGame::colorRecordStop);
  b.Method("CreateCharacters", &PageMainGame::CreateCharacters);
  b.Method("CheckTapNow", &PageMainGame::CheckTapNow);
  b.Method("ShowRateBox", &PageMainGame::ShowRateBox);
  b.Method("ClickPlayGame", &PageMainGame::ClickPlayGame);
  b.Method("StartMainGame", &PageMainGame::StartMainGame);
  b.Method("SetupCharacterPlay", &PageMainGame::SetupCharacterPlay);
  b.Method("HideCarPolice", &PageMainGame::HideCarPolice);
  b.Method("ButtonPauseClick", &PageMainGame::ButtonPauseClick);
  b.Method("ChangeAllLanguage", &PageMainGame::ChangeAllLanguage);
  b.Method("ButtonRankingClick", &PageMainGame::ButtonRankingClick);
  b.Method("ButtonHeroClick", &PageMainGame::ButtonHeroClick);
  b.Method("ButtonShopClick", &PageMainGame::ButtonShopClick);
  b.Method("ButtonOnlineClick", &PageMainGame::ButtonOnlineClick);
  b.Method("ButtonRoomsClick", &PageMainGame::ButtonRoomsClick);
  b.Method("ButtonSkisMenuClick", &PageMainGame::ButtonSkisMenuClick);
  b.Method("ButtonKeyMenuClick", &PageMainGame::ButtonKeyMenuClick);
  b.Method("ButtonMissionsClick", &PageMainGame::ButtonMissionsClick);
  b.Method("ButtonChallengeClick", &PageMainGame::ButtonChallengeClick);
  b.Method("ButtonSettingClick", &PageMainGame::ButtonSettingClick);
  b.Method("ButtonRateClick", &PageMainGame::ButtonRateClick);
  b.Method("ButtonShareFacebook", &PageMainGame::ButtonShareFacebook);
  b.Method("ButtonInviteFacebook", &PageMainGame::ButtonInviteFacebook);
  b.Method("ButtonRecord", &PageMainGame::ButtonRecord);
  b.Method("ButtonUploadVideo", &PageMainGame::ButtonUploadVideo);
  b.Method("UpdateMenuControls", &PageMainGame::UpdateMenuControls);
  b.Method("InputButtonDown", &PageMainGame::InputButtonDown);
  b.Method("InputButtonStay", &PageMainGame::InputButtonStay);
  b.Method("InputButtonUp", &PageMainGame::InputButtonUp);
  b.Method("ResetDoubleTap", &PageMainGame::ResetDoubleTap);
  b.Method("UpdateValueSensitivity", &PageMainGame::UpdateValueSensitivity);
  b.Method("CreateButtonItemBuys", &PageMainGame::CreateButtonItemBuys);
  b.Method("ReCreateButtonItemBuys", &PageMainGame::ReCreateButtonItemBuys);
  b.Method("CheckAvatarEnemy", &PageMainGame::CheckAvatarEnemy);
  b.Method("UpdateAvatarEnemy", &PageMainGame::UpdateAvatarEnemy);
  b.Method("ShowMissionsChallenge", &PageMainGame::ShowMissionsChallenge);
  b.Method("AudoHideChallenge", &PageMainGame::AudoHideChallenge);
  b.Method("EffectAddSkisKeys", &PageMainGame::EffectAddSkisKeys);
  b.Method("UpdateNewTotalSkis", &PageMainGame::UpdateNewTotalSkis);
  b.Method("UpdateNewTotalKey", &PageMainGame::UpdateNewTotalKey);
  b.StaticMethod("SetAllowHoverbike", &PageMainGame::SetAllowHoverbike);
  b.StaticMethod("UpdateValueMissions", &PageMainGame::UpdateValueMissions);
  b.StaticMethod("UpdateValueChallenge", &PageMainGame::UpdateValueChallenge);
  b.Field("startPos", &PageMainGame::startPos);
  b.Field("oldTap", &PageMainGame::oldTap);
  b.Field("firstSwipe", &PageMainGame::firstSwipe);
  b.Field("oldSwipe", &PageMainGame::oldSwipe);
  b.Field("minSwipeDistX", &PageMainGame::minSwipeDistX);
  b.Field("minSwipeDistY", &PageMainGame::minSwipeDistY);
  b.Field("originSwipeDistX", &PageMainGame::originSwipeDistX);
  b.Field("originSwipeDistY", &PageMainGame::originSwipeDistY);
  b.Field("oldValueSkis", &PageMainGame::oldValueSkis);
  b.Field("oldValueKeys", &PageMainGame::oldValueKeys);
  b.Ref("parentSkis", &PageMainGame::parentSkis);
  b.Ref("parentKey", &PageMainGame::parentKey);
  b.Ref("panelShowBuyItems", &PageMainGame::panelShowBuyItems);
  b.Ref("panelEffectAddPoint", &PageMainGame::panelEffectAddPoint);
  b.Field("pointHeroTarget", &PageMainGame::pointHeroTarget);
  b.Field("pointEnemyLeftTarget", &PageMainGame::pointEnemyLeftTarget);
  b.Field("mesAniStart", &PageMainGame::mesAniStart);
  b.Field("timeAniStart", &PageMainGame::timeAniStart);
  b.Field("runTimeAniStart", &PageMainGame::runTimeAniStart);
  b.Field("Runtime", &PageMainGame::Runtime);
  b.Field("maxTime", &PageMainGame::maxTime);
  b.Field("pointPoliceCar", &PageMainGame::pointPoliceCar);
  b.Field("pointStartEnemyLeft", &PageMainGame::pointStartEnemyLeft);
  b.Ref("enemyLeft", &PageMainGame::enemyLeft);
  b.Ref("policeCar", &PageMainGame::policeCar);
  b.Ref("parentCam", &PageMainGame::parentCam);
  b.Ref("createEnemyLeft", &PageMainGame::createEnemyLeft);
  b.Ref("carPolice", &PageMainGame::carPolice);
  b.Ref("textSkis", &PageMainGame::textSkis);
  b.Ref("textKey", &PageMainGame::textKey);
  b.Ref("textTotalSkis", &PageMainGame::textTotalSkis);
  b.Ref("textTotalKeys", &PageMainGame::textTotalKeys);
  b.Ref("textTapToPlay", &PageMainGame::textTapToPlay);
  b.Ref("textButMission", &PageMainGame::textButMission);
  b.Ref("textButChallenge", &PageMainGame::textButChallenge);
  b.Ref("textButTopRun", &PageMainGame::textButTopRun);
  b.Ref("textButHero", &PageMainGame::textButHero);
  b.Ref("textButShop", &PageMainGame::textButShop);
  b.Ref("textButOnline", &PageMainGame::textButOnline);
  b.Ref("textButRooms", &PageMainGame::textButRooms);
  b.Ref("textButApply", &PageMainGame::textButApply);
  b.Ref("textButCancel", &PageMainGame::textButCancel);
  b.Ref("textButUpVideo", &PageMainGame::textButUpVideo);
  b.Ref("textFindOpponents", &PageMainGame::textFindOpponents);
  b.Ref("textTitleBonusFirst", &PageMainGame::textTitleBonusFirst);
  b.Ref("textContentBonusFirst", &PageMainGame::textContentBonusFirst);
  b.Ref("textButtonBonusFirst", &PageMainGame::textButtonBonusFirst);
  b.Ref("textNoteGetFree", &PageMainGame::textNoteGetFree);
  b.Ref("textNeedKeys", &PageMainGame::textNeedKeys);
  b.Ref("textButRate", &PageMainGame::textButRate);
  b.Ref("textButShare", &PageMainGame::textButShare);
  b.Ref("textButInvite", &PageMainGame::textButInvite);
  b.Ref("textButGetSkis", &PageMainGame::textButGetSkis);
  b.Ref("textButGetKeys", &PageMainGame::textButGetKeys);
  b.Ref("findOpponentsBox", &PageMainGame::findOpponentsBox);
  b.Ref("networkBox", &PageMainGame::networkBox);
  b.Ref("getSkisBox", &PageMainGame::getSkisBox);
  b.Ref("getKeysBox", &PageMainGame::getKeysBox);
  b.Ref("missionsBox", &PageMainGame::missionsBox);
  b.Ref("challengeBox", &PageMainGame::challengeBox);
  b.Ref("mesSetting", &PageMainGame::mesSetting);
  b.Ref("shareFBBox", &PageMainGame::shareFBBox);
  b.Ref("inviteFBBox", &PageMainGame::inviteFBBox);
  b.Ref("containUIMenu", &PageMainGame::containUIMenu);
  b.Ref("containUIPlay", &PageMainGame::containUIPlay);
  b.Ref("buttonPause", &PageMainGame::buttonPause);
  b.Ref("butShareVideo", &PageMainGame::butShareVideo);
  b.Ref("rateBox", &PageMainGame::rateBox);
  b.Ref("countTimeResume", &PageMainGame::countTimeResume);
  b.Ref("effectCount", &PageMainGame::effectCount);
  // CheckNoMessageShow looks at these boxes only. A new dialog has to be in this list if it is to
  // hold back the rating box.
  b.RefList("listMessageBoxes", &PageMainGame::listMessageBoxes);
  b.Ref("containMainGame", &PageMainGame::containMainGame);
  b.Ref("containHeroConstruct", &PageMainGame::containHeroConstruct);
  b.Ref("containAchievement", &PageMainGame::containAchievement);
  b.Ref("containShopItem", &PageMainGame::containShopItem);
  b.Ref("containHighScore", &PageMainGame::containHighScore);
  b.Ref("containOpenBox", &PageMainGame::containOpenBox);
  b.Ref("textCoinPlay", &PageMainGame::textCoinPlay);
  b.Ref("textScorePlay", &PageMainGame::textScorePlay);
  b.Ref("textXPointPlay", &PageMainGame::textXPointPlay);
  b.Ref("textHighScore", &PageMainGame::textHighScore);
  b.Ref("containMesItems", &PageMainGame::containMesItems);
  b.Ref("containButtonBuy", &PageMainGame::containButtonBuy);
  b.Ref("containEffectAddPoint", &PageMainGame::containEffectAddPoint);
  b.Ref("panelHighScoreNow", &PageMainGame::panelHighScoreNow);
  b.Ref("panelViewEnemy", &PageMainGame::panelViewEnemy);
  b.Ref("panelGameGuide", &PageMainGame::panelGameGuide);
  b.Ref("panelMissions", &PageMainGame::panelMissions);
  b.Ref("panelChallenge", &PageMainGame::panelChallenge);
  b.Ref("panelBonus", &PageMainGame::panelBonus);
  b.Ref("panelCrackGlass", &PageMainGame::panelCrackGlass);
  b.Ref("panelBGEffectBonus", &PageMainGame::panelBGEffectBonus);
  b.Ref("panelTextEffectBonus", &PageMainGame::panelTextEffectBonus);
  b.Ref("panelTextEffectWinLose", &PageMainGame::panelTextEffectWinLose);
  b.Ref("panelFakeCity", &PageMainGame::panelFakeCity);
  b.Ref("mesPauseGame", &PageMainGame::mesPauseGame);
  b.Ref("mesSaveMeBox", &PageMainGame::mesSaveMeBox);
  b.Ref("mesNotEnoughKey", &PageMainGame::mesNotEnoughKey);
  b.Ref("bonusFirstBox", &PageMainGame::bonusFirstBox);
  b.Ref("resultOnlineBox", &PageMainGame::resultOnlineBox);
  b.Ref("parentResultOnline", &PageMainGame::parentResultOnline);
}

// Runs before Start and does the hand-over that the rest of the page relies on: ResetGame and
// CreateCharacters reach many widgets through Modules and not through their own fields.
void PageMainGame::Awake() {
  // Without a camera parent the page's own object stands in. CreateCharacters checks for exactly
  // this case and then leaves the object where it is.
  if (!parentCam) parentCam = &GetObject();
  // Taken before Start calls UpdateValueSensitivity, so the origin values hold the swipe distances
  // the page was set up with.
  originSwipeDistX = minSwipeDistX;
  originSwipeDistY = minSwipeDistY;
  // These assignments replace whatever an earlier page left in Modules, including with null where
  // this page has no such widget. That is why users of the shared fields test them first.
  Modules::panelEffectAddPoint = panelEffectAddPoint;
  Modules::containMainGame = containMainGame;
  Modules::containHeroConstruct = containHeroConstruct;
  Modules::containAchievement = containAchievement;
  Modules::containShopItem = containShopItem;
  Modules::containHighScore = containHighScore;
  Modules::containOpenBox = containOpenBox;
  Modules::textCoinPlay = textCoinPlay;
  Modules::textScorePlay = textScorePlay;
  Modules::textXPointPlay = textXPointPlay;
  Modules::textHighScore = textHighScore;
  Modules::containMesItems = containMesItems;
  Modules::containButtonBuy = containButtonBuy;
  Modules::containEffectAddPoint = containEffectAddPoint;
  Modules::panelHighScoreNow = panelHighScoreNow;
  Modules::panelViewEnemy = panelViewEnemy;
  Modules::panelGameGuide = panelGameGuide;
  Modules::panelMissions = panelMissions;
  Modules::panelChallenge = panelChallenge;
  Modules::panelBonus = panelBonus;
  Modules::panelCrackGlass = panelCrackGlass;
  Modules::panelBGEffectBonus = panelBGEffectBonus;
  Modules::panelTextEffectBonus = panelTextEffectBonus;
  Modules::panelTextEffectWinLose = panelTextEffectWinLose;
  Modules::panelFakeCity = panelFakeCity;
  Modules::mesPauseGame = mesPauseGame;
  Modules::mesSaveMeBox = mesSaveMeBox;
  Modules::mesNotEnoughKey = mesNotEnoughKey;
  Modules::bonusFirstBox = bonusFirstBox;
  Modules::resultOnlineBox = resultOnlineBox;
  Modules::parentResultOnline = parentResultOnline;
}

void PageMainGame::Start() {
  UpdateValueSensitivity();
  // The first call comes after two seconds and the next ones follow every two seconds.
  InvokeRepeating(&PageMainGame::EffectAddSkisKeys, 2.0f, 2.0f);
  // Marks this page as the owner of the "page" section. OnDestroy compares against it to decide
  // whether the section may be removed.
  reportedPage = this;
  // The callback holds a bare pointer to this page and reads the fields when a report is made, not
  // now. It must therefore not outlive the page, which OnDestroy sees to.
  platform::engine::StateReport::SetSection("page", [this] {
    return platform::data::Json{{"startPos", {startPos.x, startPos.y}},
                          {"oldTap", {oldTap.x, oldTap.y}},
                          {"firstSwipe", firstSwipe},
                          {"oldSwipe", oldSwipe},
                          {"minSwipeDistX", minSwipeDistX},
                          {"minSwipeDistY", minSwipeDistY},
                          {"countDoubleTap", countDoubleTap},
                          {"textTapToPlay", textTapToPlay ? textTapToPlay->GetText() : std::string()},
                          {"oldValueSkis", oldValueSkis},
                          {"oldValueKeys", oldValueKeys},
                          {"buttonItemBuys", Modules::containButtonBuy ? Modules::containButtonBuy->ChildCount() : 0},
                          {"statusRecord", statusRecord},
                          {"recordIconRecording", imgRecordIcon && imgRecordIcon->GetColor() == colorRecordStart}};
  });
  ChangeAllLanguage();
  // Comes last because it needs the references shared in Awake and ends by building the characters
  // or even starting the run.
  ResetGame();
}

// If a new page has already run its Start, reportedPage points to that page and the section
// belongs to it. Removing it here would delete the new page's report, so the old page leaves
// quietly.
void PageMainGame::OnDestroy() {
  // A page of a newly loaded scene may have taken the section over already.
  if (reportedPage != this) return;
  reportedPage = nullptr;
  // Drops the callback that captured this page, so no later report can read a destroyed object.
  platform::engine::StateReport::RemoveSection("page");
}

// True when no listed box is visible. Null entries are skipped, an empty list gives true, and a
// box that is switched on under a hidden parent does not count as shown.
bool PageMainGame::CheckNoMessageShow() const {
  for (const platform::engine::Object* box : listMessageBoxes) {
    if (box && box->ActiveInHierarchy()) return false;
  }
  return true;
}

// ---- preparing a run ----

void PageMainGame::ButtonStopRecord() {
  // The status and the icon change only when the recorder reports that it stopped. With no
  // recorder or a refused stop they stay as they are, which lets ResetGame call this without
  // checking first.
  if (!meta::Recorder::Instance || !meta::Recorder::Instance->StopRecord()) return;
  statusRecord = 0;
  if (imgRecordIcon) imgRecordIcon->SetColor(colorRecordStop);
}

// Returns the page to the menu and prepares the next run. It is used at start-up as well as
// between runs, so it must cope with leftovers of an earlier run and with widgets that are absent.
void PageMainGame::ResetGame() {
  if (meta::ADSController::Instance) meta::ADSController::Instance->RequestInterstitial(false);
  if (Modules::parSpeedFly) Modules::parSpeedFly->Stop();
  SetStatusButShareVideo(butShareVideo);
  ButtonStopRecord();
  // A rival panel still waiting for the last run's list must not open over the menu.
  CancelInvoke(&PageMainGame::CheckAvatarEnemy);
  Runtime = 0;
  // Hidden here even if it was open; CheckTapNow may schedule it again at the end.
  if (rateBox) rateBox->SetActive(false);
  if (containUIMenu) containUIMenu->SetActive(true);
  if (containUIPlay) containUIPlay->SetActive(false);
  if (Modules::textCoinPlay) Modules::textCoinPlay->SetText("0");
  Modules::PlayAudioClipLoop(Modules::audioBackgrond, &GetObject());
  if (auto* animator = GetComponent<platform::animation::Animator>()) {
    // Enabled before the trigger is set, so the reset reaches an animator that is running.
    animator->SetEnabled(true);
    animator->SetTrigger("TriReset");
  }
  if (Modules::containMainGame) Modules::containMainGame->SetActive(true);
  // With the main container switched on above, these five pages are switched off so that none of
  // them covers the menu. ShowRateBox relies on the same container to tell whether the menu is in
  // view.
  for (platform::engine::Object* page : {Modules::containHeroConstruct, Modules::containAchievement, Modules::containShopItem,
                               Modules::containHighScore, Modules::containOpenBox}) {
    if (page) page->SetActive(false);
  }
  // The missions and challenge dialogs refresh their menu state without opening.
  if (auto* missions = GetComponentInChildren<meta::MissionsController>(true)) missions->StartShowMessage(false);
  if (auto* challenge = GetComponentInChildren<meta::ChallengeController>(true)) challenge->StartShowMessage(false);
  if (textTotalSkis) textTotalSkis->SetText(std::to_string(Modules::totalSkis));
  if (textTotalKeys) textTotalKeys->SetText(std::to_string(Modules::totalKey));
  UpdateMenuControls();
  // The class name is needed here: a plain ResetGame() would call this very method again without
  // end. Whatever the call changes in the shared state is in place before the multiplier text, the
  // track and the characters read it.
  Modules::ResetGame();
  // The guide is set up while gameGuide is "YES", which is also what loading gives when nothing is
  // stored.
  if (Modules::panelGameGuide && Modules::gameGuide == "YES") {
    Modules::stepGuide = 0;
    // Switches on every child, including those hidden by an earlier pass. The buy icon is hidden
    // again below, so that step has to stay after this loop.
    for (size_t i = 0; i < Modules::panelGameGuide->ChildCount(); ++i) Modules::panelGameGuide->Child(i)->SetActive(true);
    if (platform::engine::Object* guide = Modules::panelGameGuide->FindChild("TextGuide")) {
      if (auto* text = guide->GetComponent<platform::ui::Text>()) text->SetText("Swipe left");
    }
    // Zero rotation goes with the first instruction, "Swipe left", whatever angle the arrow had
    // before.
    if (platform::engine::Object* arrow = Modules::panelGameGuide->FindChild("ArrowGuide")) arrow->SetLocalEulerAngles({0, 0, 0});
    if (platform::engine::Object* icon = Modules::panelGameGuide->FindChild("IconItemBuy")) icon->SetActive(false);
  }
  if (Modules::textXPointPlay) Modules::textXPointPlay->SetText("x" + std::to_string(Modules::xPointPlayer));
  // Must run before CreateCharacters, which hangs the police car on the first track piece shown.
  if (auto* track = GetComponent<track::TerrainController>()) track->ResetTerrain();
  if (auto* camera = GetComponent<runner::CameraController>()) camera->CallStart();
  if (auto* fog = GetComponent<track::ChangeHeightFog>()) {
    // The values are reset first and the component is then switched off, so the fog begins from
    // its reset state when it is enabled again.
    fog->ResetValue();
    fog->SetEnabled(false);
  }
  CreateCharacters();
  // Kept at the end because it can override the menu set up above: with autoTapPlay it hides the
  // menu and sets "TriPlay" after "TriReset".
  CheckTapNow();
}

// Replaces the figures of the last run with new ones: the hero, the police car and the chaser on
// the left. All are raised by Modules::pointHeroTerrain, so they stand at the ground height of the
// resume point and not at zero.
void PageMainGame::CreateCharacters() {
  platform::engine::Engine& engine = GetObject().GetEngine();
  // Moved only when it is a separate object; otherwise the page itself would be shifted.
  if (parentCam && parentCam != &GetObject()) parentCam->SetPosition({0, Modules::pointHeroTerrain, 0});
  if (Modules::mainCharacter) {
    engine.Destroy(Modules::mainCharacter);
    // Cleared at once, so if no template is found below, the shared pointer is null and does not
    // refer to the destroyed hero.
    Modules::mainCharacter = nullptr;
  }
  // A saved code that no template carries falls back to the first character.
  if (platform::engine::Object* heroTemplate = online::HeroShowcase::HeroInUse()) {
    // Created under the main container, so the hero is hidden and shown together with the main
    // view.
    platform::engine::Object* hero = engine.Instantiate(*heroTemplate, Modules::containMainGame);
    // Placed 0.3 above the ground: with a ground height of 2 the hero starts at 2.3.
    hero->SetPosition({0, Modules::pointHeroTerrain + 0.3f, 0});
    Modules::mainCharacter = hero;
    auto* controller = hero->GetComponent<runner::HeroController>();
    if (controller) {
      controller->PlayClip(controller->aniActionMenu, 1, true);
      // Looks for the board whose id equals the stored code and stops at the first match. Empty
      // entries and objects without a SkisController are passed over. The hero gets a pointer to
      // the shared board, not a copy of it.
      for (platform::engine::Object* board : Modules::listSkisUse) {
        auto* skis = board ? board->GetComponent<meta::SkisController>() : nullptr;
        if (skis && skis->idSkis == Modules::codeSkisUse) {
          controller->mySkis = board;
          break;
        }
      }
      // A stored code that matches no board falls back to the first one, unless the hero already
      // carries a board. That first entry may itself be null, which is why mySkis is tested again
      // before the model is set.
      if (!controller->mySkis && !Modules::listSkisUse.empty()) controller->mySkis = Modules::listSkisUse.front();
      if (controller->mySkis) Modules::SetModelUseItem(hero, controller->codeBody, controller->mySkis, "Skis", true);
    }
  }
  // A HideCarPolice call still pending from the last run would otherwise fire after the new car
  // has been placed.
  CancelInvoke(&PageMainGame::HideCarPolice);
  // The two names are easily confused: policeCar is the template that stays, carPolice the copy
  // made for this run, which is destroyed and made anew each time.
  if (policeCar) {
    if (carPolice) engine.Destroy(carPolice);
    carPolice = nullptr;
    auto* track = GetComponent<track::TerrainController>();
    // The car becomes a child of the first track piece and so moves along with it. The emptiness
    // test has to come before front(), which must not be called on an empty list; with no piece
    // the car gets no parent.
    platform::engine::Object* under = track && !track->listShowTerrain.empty() ? &track->listShowTerrain.front()->GetObject() : nullptr;
    carPolice = engine.Instantiate(*policeCar, under);
    // Set after the car has its parent. Only the height is added: a pointPoliceCar with y 1 and a
    // ground height of 2 gives y 3, with x and z unchanged.
    carPolice->SetPosition(pointPoliceCar + platform::engine::Vector3{0, Modules::pointHeroTerrain, 0});
  }
  // Here createEnemyLeft is the living copy and enemyLeft its template. The old copy is removed
  // even when there is no template, and the pointer is cleared so that it does not refer to a
  // destroyed object.
  if (createEnemyLeft) engine.Destroy(createEnemyLeft);
  createEnemyLeft = nullptr;
  if (enemyLeft) {
    createEnemyLeft = engine.Instantiate(*enemyLeft, Modules::containMainGame);
    createEnemyLeft->SetPosition(pointStartEnemyLeft + platform::engine::Vector3{0, Modules::pointHeroTerrain, 0});
    // A template without an EnemyController still appears, but no menu animation is started for
    // it.
    if (auto* chaser = createEnemyLeft->GetComponent<track::EnemyController>()) chaser->CallAniMenu(chaser->aniIdleStart, 1);
  }
}

// Chooses between going straight into a run and staying in the menu. Only in the menu case can the
// rating box be scheduled, so an automatic start is not interrupted by it.
void PageMainGame::CheckTapNow() {
  if (Modules::autoTapPlay) {
    // The request is used up here. If it stayed set, each later ResetGame would skip the menu too.
    Modules::autoTapPlay = false;
    Modules::PlayAudioClipFree(Modules::audioPoStart, false);
    if (auto* animator = GetComponent<platform::animation::Animator>()) animator->SetTrigger("TriPlay");
    if (rateBox) rateBox->SetActive(false);
    if (containUIMenu) containUIMenu->SetActive(false);
  } else if (Modules::totalUseGame > 2 && Modules::clickRate == 0) {
    // Reached from a totalUseGame of 3 upward while clickRate is still 0; a stored value other
    // than 0 ends the asking. The box is delayed by a second, so ShowRateBox tests again whether
    // the menu is still free.
    Invoke(&PageMainGame::ShowRateBox, 1.0f);
  }
}

// Runs a second after it was scheduled, when the player may already have moved on. It gives up
// unless the game is still in the menu state, and closedThisStart keeps the box from returning
// once that flag is set.
void PageMainGame::ShowRateBox() {
  if (Modules::statusGame != StatusGame::menu || !rateBox || meta::MessageRate::closedThisStart) return;
  // The main container is switched off when it is not the page in view, and the box must not open
  // over another page.
  if (!Modules::containMainGame || !Modules::containMainGame->ActiveInHierarchy()) return;
  // Gives up as well when the menu controls are hidden or one of the listed dialogs is open, so
  // two boxes do not overlap.
  if (!containUIMenu || !containUIMenu->ActiveInHierarchy() || !CheckNoMessageShow()) return;
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // Made active before its message and its opening animation are started, since ResetGame left the
  // box switched off.
  rateBox->SetActive(true);
  if (auto* rate = rateBox->GetComponent<meta::MessageRate>()) rate->StartShowMessage();
  if (auto* animator = rateBox->GetComponent<platform::animation::Animator>()) animator->SetTrigger("TriOpen");
}
}  // namespace core
