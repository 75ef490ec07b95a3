#pragma once
// The new-best-score page, shown when a run beat the best score: the new best counting up, and a tap
// anywhere (or the device's back key) to go on, to the mystery-box page when boxes were picked up,
// to the results page otherwise. The character in use runs onto the page's stage meanwhile.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector3.h"

namespace platform::ui {
class Text;
}  // namespace platform::ui

namespace online {
class PageHighScore : public platform::engine::Behaviour<PageHighScore> {
 public:
  static constexpr const char* kClassName = "PageHighScore";
  static void Register(platform::engine::ClassBuilder<PageHighScore>& b);

  void Awake() override;      // the page appears in the state dump as "highScore"
  void OnDestroy() override;
  void Update() override;     // the back key; the character runs on towards its place

  void CallStart();           // labels in the current language and the count-up of the best score
  void TapContinue();

  platform::ui::Text* textHighScore = nullptr;       // the best score (counts up when it has an EffectUpScore)
  platform::ui::Text* textTitleHighScore = nullptr;  // "NEW HIGH SCORE"
  platform::ui::Text* textTapToContinue = nullptr;   // "Tap to continue"
  platform::engine::Object* stageHero = nullptr;         // the page's HeroShowcase
  platform::engine::Vector3 pointBeginHero, angleBeginHero, pointShowHero;  // where the run starts, its turn, where it stops
  float speedMove = 1;                         // metres per second on the stage
  platform::engine::Object* myHero = nullptr;            // the copy shown
};
}  // namespace online
