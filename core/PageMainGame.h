#pragma once
// The main page and the run it starts: preparing a run, the tap to play, the start glide of the
// runner and the chaser into play, the pause dialog and the Escape key. It sits on the main camera
// with the track, the follow camera and the height fog.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector3.h"

#include <vector>

namespace engine {
class Text;
}

class PageMainGame : public engine::Behaviour<PageMainGame> {
 public:
  static constexpr const char* kClassName = "PageMainGame";
  static void Register(engine::ClassBuilder<PageMainGame>& b);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void ResetGame();                 // prepares a run
  void CreateCharacters();          // the menu scene with the chosen character and board
  void CheckTapNow();               // starts at once when another page asked for it
  void ShowRateBox();
  void ClickPlayGame(bool playAudio);
  void StartMainGame();             // the start animation's cue
  void SetupCharacterPlay();
  void HideCarPolice();
  void CheckAvatarEnemy();          // the rival panel once the run has begun
  void ButtonPauseClick();          // the pause button
  bool CheckNoMessageShow() const;  // no dialog is open
  void ChangeAllLanguage();         // the menu texts in the current language

  // The run start
  engine::Vector3 pointHeroTarget, pointEnemyLeftTarget;
  bool mesAniStart = false;
  float timeAniStart = 1.0f;
  float runTimeAniStart = 0;
  engine::Object* createEnemyLeft = nullptr;
  engine::Object* carPolice = nullptr;
  int Runtime = 0;
  int maxTime = 5;
  engine::Object* enemyLeft = nullptr;       // the chaser template
  engine::Object* policeCar = nullptr;       // the parked police car template
  engine::Vector3 pointPoliceCar;
  engine::Vector3 pointStartEnemyLeft;
  engine::Object* parentCam = nullptr;

  // Display objects
  engine::Text *textSkis = nullptr, *textKey = nullptr, *textTotalSkis = nullptr, *textTotalKeys = nullptr;
  engine::Text *textTapToPlay = nullptr, *textButMission = nullptr, *textButChallenge = nullptr;
  engine::Object *containUIMenu = nullptr, *containUIPlay = nullptr, *buttonPause = nullptr,
                 *butShareVideo = nullptr, *rateBox = nullptr, *countTimeResume = nullptr;
  engine::Object* effectCount = nullptr;     // the count-down's number template
  std::vector<engine::Object*> listMessageBoxes;  // every dialog that counts as open when shown

  // The page's display objects, registered in the state record under the same names when it wakes.
  engine::Object *containMainGame = nullptr, *containHeroConstruct = nullptr, *containAchievement = nullptr,
                 *containShopItem = nullptr, *containHighScore = nullptr, *containOpenBox = nullptr;
  engine::Text *textCoinPlay = nullptr, *textScorePlay = nullptr, *textXPointPlay = nullptr, *textHighScore = nullptr;
  engine::Object *containMesItems = nullptr, *containButtonBuy = nullptr, *containEffectAddPoint = nullptr;
  engine::Object *panelHighScoreNow = nullptr, *panelViewEnemy = nullptr, *panelGameGuide = nullptr,
                 *panelMissions = nullptr, *panelChallenge = nullptr, *panelBonus = nullptr, *panelCrackGlass = nullptr,
                 *panelBGEffectBonus = nullptr, *panelTextEffectBonus = nullptr, *panelTextEffectWinLose = nullptr,
                 *panelFakeCity = nullptr;
  engine::Object *mesPauseGame = nullptr, *mesSaveMeBox = nullptr, *mesNotEnoughKey = nullptr, *bonusFirstBox = nullptr,
                 *resultOnlineBox = nullptr, *parentResultOnline = nullptr;
};
