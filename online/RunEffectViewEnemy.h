#pragma once
// The live panel of an online race: the opponent's picture and live frames while the race runs, then
// the result ("YOU WIN" / "YOU LOSE") with its animation, the online counters and the win bonuses of
// 3, 10 and 30 wins; at the end of the animation the result scene opens.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"

#include <string>

namespace platform::ui {
class Image;
class RawImage;
class Text;
}  // namespace platform::ui

namespace online {
class RunEffectViewEnemy : public platform::engine::Behaviour<RunEffectViewEnemy> {
 public:
  static constexpr const char* kClassName = "RunEffectViewEnemy";
  static void Register(platform::engine::ClassBuilder<RunEffectViewEnemy>& b);

  // The bonus a win pays: `totalWin` counted after the win, `bonusWin` the stage paid before it.
  struct WinBonus {
    int coins = 0;
    int stage = 0;        // bonusWin afterwards
    int titleNumber = 0;  // 3, 10 or 30; 0 when nothing is due
  };
  static WinBonus BonusFor(int totalWin, int bonusWin);

  void Update() override;      // the loading sign goes once a live frame shows
  void PrepareRace();          // a race starts: the panel is made ready, whoever asks again later
  void ResetView();            // prepares the panel, once per race
  void StartView(bool gameWin);  // the result; only the first call of a race acts
  void HideEffect();           // the end of the result animation: the result scene

  platform::ui::Text* textMessage = nullptr;
  platform::engine::Color colorWin{0, 1, 0, 1};
  platform::engine::Color colorLose{1, 0, 0, 1};
  platform::ui::Image* avatarEnemy = nullptr;
  platform::ui::RawImage* imageCheck = nullptr;   // the opponent's live frames
  platform::engine::Object* imageLoading = nullptr;   // hides itself once imageCheck shows a picture
  bool statusRun = false;                   // a result has been shown
  platform::engine::Object* modelResultOnline = nullptr;
  bool mesWin = true;
  std::string stringTitle;
  int bonusCoins = 0;

 private:
  bool prepared = false;  // ResetView has run for this race
};
}  // namespace online
