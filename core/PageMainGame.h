#pragma once
// The main page and the run it starts: preparing a run, the tap to play, the start glide of the
// runner and the chaser into play, the pause dialog and the Escape key; the touch surface of the run
// (one swipe per press, the double tap) and the in-run display (head-start and score-booster buttons,
// "+N" effects, the menu totals, the mission and challenge panels, the rival panel's set-up). It sits
// on the main camera with the track, the follow camera and the height fog.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"

#include <string>
#include <vector>

namespace platform::ui {
class Image;
class Text;
}  // namespace platform::ui
namespace platform::render {
class Sprite;
}  // namespace platform::render

namespace core {
class PageMainGame : public platform::engine::Behaviour<PageMainGame> {
 public:
  static constexpr const char* kClassName = "PageMainGame";
  static void Register(platform::engine::ClassBuilder<PageMainGame>& b);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void ResetGame();                 // prepares a run
  void ButtonStopRecord();          // stops a gameplay recording; when the recorder confirms, the icon shows stopped
  void CreateCharacters();          // the menu scene with the chosen character and board
  void CheckTapNow();               // starts at once when another page asked for it
  void ShowRateBox();
  void ClickPlayGame(bool playAudio);
  void StartMainGame();             // the start animation's cue
  void SetupCharacterPlay();
  void HideCarPolice();
  void ButtonPauseClick();          // the pause button
  bool CheckNoMessageShow() const;  // no dialog is open
  void ChangeAllLanguage();         // the menu texts in the current language

  // ---- the menu's buttons (each plays the button sound first) ----
  void ButtonRankingClick();        // the results page without a run to show
  void ButtonHeroClick();
  void ButtonShopClick();
  void ButtonOnlineClick();
  void ButtonRoomsClick();          // the room list: rooms by name
  void ButtonSkisMenuClick();       // free hoverboards
  void ButtonKeyMenuClick();        // free keys
  void ButtonMissionsClick();
  void ButtonChallengeClick();
  void ButtonSettingClick();        // also the back key in the menu
  void ButtonRateClick();
  void ButtonShareFacebook();
  void ButtonInviteFacebook();
  void ButtonRecord();              // start, pause or resume a gameplay recording
  void ButtonUploadVideo();
  // The record buttons follow the recorder: usable while it can record, disabled with the menu's note
  // "RecordNote" saying why when it cannot, the note telling of a recording that failed; a recording
  // the recorder ended itself leaves the icon stopped.
  void RefreshRecordControls();
  // Shows the menu's buttons whose page or dialog is in this build and hides the others, so that no
  // button does nothing. The buttons are the children of containUIMenu named as below.
  void UpdateMenuControls();
  static bool PageAvailable(platform::engine::Object* page);  // the page's controller (on its "MainCamera") answers CallStart

  // ---- touch (the run's touch surface calls the three Input operations) ----
  void InputButtonDown();           // a finger goes down: maybe a double tap, and a new press
  void InputButtonStay();           // while held: at most one swipe per press
  void InputButtonUp();             // the finger is lifted
  void ResetDoubleTap();            // the first tap of a pair has gone stale
  void InputKeys();                 // in a run, arrows swipe and the space bar rides a hoverboard
  void UpdateValueSensitivity();    // thresholds from the scene's and the settings' sensitivity
  static int SensitivityOffset(int valueSensitivity);  // reference pixels added to the scene thresholds

  // ---- in-run display ----
  void CreateButtonItemBuys();      // the head-start and score-booster buttons of a run
  void ReCreateButtonItemBuys();    // the same after the old buttons are gone (a bonus added some)
  platform::engine::Object* CallButtonItemBuy(float pointX, float pointY, platform::render::Sprite* iconButton, int totalTime,
                                    const std::string& codeItem);  // one button under containButtonBuy
  void CheckAvatarEnemy();          // waits up to maxTime seconds for the rival list, then sets up the panel
  void UpdateAvatarEnemy();         // shows and fills the rival panel
  static const std::string& HighScoreText();  // the rival panel's words for the player's own best
  void ShowMissionsChallenge();     // the mission panel, and the challenge panel for 2 s
  void AudoHideChallenge();
  void ShowChallengeProgress();     // the challenge panel, refreshed, for 2 s
  void EffectAddSkisKeys();         // every 2 s in the menu: "+N" on a changed hoverboard or key total
  void UpdateNewTotalSkis();
  void UpdateNewTotalKey();
  static void SetAllowHoverbike(bool valueSet);  // the head start allowed or locked, with the lock shown
  static void ShowPanelEffectAddPoint(int pointAdd, platform::engine::Vector3 location, platform::engine::Object* parent,
                                      float timeDestroy);  // a "+N" that goes after timeDestroy seconds
  // Hidden "+N" effects under `parent` for ShowPanelEffectAddPoint to show (kEffectAddPointPool of them).
  static void BuildEffectAddPointPool(platform::engine::Object* parent);
  static constexpr int kEffectAddPointPool = 4;
  static void UpdateValueMissions();   // the mission panel's icon and count
  static void UpdateValueChallenge();  // the challenge panel's letters, the collected ones yellow
  static void ShowLetter(platform::engine::Object& letter, size_t index, size_t collected);  // one of them
  static void SetStatusButShareVideo(platform::engine::Object* objButton);  // enabled when a recorded video exists

  // ---- touch state ----
  platform::engine::Vector2 startPos;                       // where the current press began
  platform::engine::Vector2 oldTap{-1000, -1000};           // the last single press; (-1000, -1000): none
  bool firstSwipe = false;                        // a press is under way and has not swiped yet
  std::string oldSwipe;                           // the current press's swipe: "left", "right", "up", "down" or ""
  float minSwipeDistX = 50, minSwipeDistY = 50;   // thresholds in reference pixels, sensitivity applied
  float originSwipeDistX = 50, originSwipeDistY = 50;  // the scene's thresholds
  int oldValueSkis = 0, oldValueKeys = 0;         // menu totals shown last
  int countDoubleTap = 0;                         // double taps handed to the runner (for the state dump)

  // The run start
  platform::engine::Vector3 pointHeroTarget, pointEnemyLeftTarget;
  bool mesAniStart = false;
  float timeAniStart = 1.0f;
  float runTimeAniStart = 0;
  platform::engine::Object* createEnemyLeft = nullptr;
  platform::engine::Object* carPolice = nullptr;
  int Runtime = 0;
  int maxTime = 5;
  platform::engine::Object* enemyLeft = nullptr;       // the chaser template
  platform::engine::Object* policeCar = nullptr;       // the parked police car template
  platform::engine::Vector3 pointPoliceCar;
  platform::engine::Vector3 pointStartEnemyLeft;
  platform::engine::Object* parentCam = nullptr;

  // Display objects
  platform::ui::Text *textSkis = nullptr, *textKey = nullptr, *textTotalSkis = nullptr, *textTotalKeys = nullptr;
  platform::ui::Text *textTapToPlay = nullptr, *textButMission = nullptr, *textButChallenge = nullptr;
  platform::ui::Text *textButTopRun = nullptr, *textButHero = nullptr, *textButShop = nullptr, *textButOnline = nullptr,
               *textButApply = nullptr, *textButCancel = nullptr, *textButUpVideo = nullptr,
               *textFindOpponents = nullptr, *textTitleBonusFirst = nullptr, *textContentBonusFirst = nullptr,
               *textButtonBonusFirst = nullptr, *textNoteGetFree = nullptr, *textNeedKeys = nullptr;
  // Labels of the buttons that lead to dialogs of their own.
  platform::ui::Text *textButRate = nullptr, *textButShare = nullptr, *textButInvite = nullptr, *textButGetSkis = nullptr,
               *textButGetKeys = nullptr;
  platform::ui::Text* textButRooms = nullptr;
  // The dialogs the menu opens (a missing one hides its button).
  platform::engine::Object* networkBox = nullptr;  // the room list
  platform::engine::Object *findOpponentsBox = nullptr, *getSkisBox = nullptr, *getKeysBox = nullptr, *missionsBox = nullptr,
                 *challengeBox = nullptr, *mesSetting = nullptr, *shareFBBox = nullptr, *inviteFBBox = nullptr;
  platform::engine::Object *containUIMenu = nullptr, *containUIPlay = nullptr, *buttonPause = nullptr,
                 *butShareVideo = nullptr, *rateBox = nullptr, *countTimeResume = nullptr;
  platform::engine::Object* effectCount = nullptr;     // the count-down's number template
  platform::engine::Object *parentSkis = nullptr, *parentKey = nullptr;  // where the menu totals' "+N" appear
  platform::engine::Object* panelShowBuyItems = nullptr;  // template of a head-start or score-booster button
  platform::engine::Object* panelEffectAddPoint = nullptr;  // template of a "+N", registered in the state record
  std::vector<platform::engine::Object*> listMessageBoxes;  // every dialog that counts as open when shown

  // The page's display objects, registered in the state record under the same names when it wakes.
  platform::engine::Object *containMainGame = nullptr, *containHeroConstruct = nullptr, *containAchievement = nullptr,
                 *containShopItem = nullptr, *containHighScore = nullptr, *containOpenBox = nullptr;
  platform::ui::Text *textCoinPlay = nullptr, *textScorePlay = nullptr, *textXPointPlay = nullptr, *textHighScore = nullptr;
  platform::engine::Object *containMesItems = nullptr, *containButtonBuy = nullptr, *containEffectAddPoint = nullptr;
  platform::engine::Object *panelHighScoreNow = nullptr, *panelViewEnemy = nullptr, *panelGameGuide = nullptr,
                 *panelMissions = nullptr, *panelChallenge = nullptr, *panelBonus = nullptr, *panelCrackGlass = nullptr,
                 *panelBGEffectBonus = nullptr, *panelTextEffectBonus = nullptr, *panelTextEffectWinLose = nullptr,
                 *panelFakeCity = nullptr;
  platform::engine::Object *mesPauseGame = nullptr, *mesSaveMeBox = nullptr, *mesNotEnoughKey = nullptr, *bonusFirstBox = nullptr,
                 *resultOnlineBox = nullptr, *parentResultOnline = nullptr;

  // The gameplay recording: 0 none, 1 recording, 2 paused; the record icon's colours.
  int statusRecord = 0;
  platform::ui::Image* imgRecordIcon = nullptr;
  platform::engine::Color colorRecordStart{1, 0.2f, 0.2f, 1};
  platform::engine::Color colorRecordStop{1, 1, 1, 1};

 private:
  static inline PageMainGame* reportedPage = nullptr;  // the page whose touch state the "page" dump shows
  void FollowRecorder();                 // once a frame: refreshes the record buttons after the recorder's events
  int recorderChangesSeen = -1;          // the recorder's event count at the last refresh
};
}  // namespace core
