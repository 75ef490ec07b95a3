#pragma once
// The new-best-score page, shown when a run beat the best score: the new best counting up, and a tap
// anywhere (or the device's back key) to go on, to the mystery-box page when boxes were picked up,
// to the results page otherwise. The character in use runs onto the page's stage meanwhile.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector3.h"

namespace engine {
class Text;
}

class PageHighScore : public engine::Behaviour<PageHighScore> {
 public:
  static constexpr const char* kClassName = "PageHighScore";
  static void Register(engine::ClassBuilder<PageHighScore>& b);

  void Awake() override;      // the page appears in the state dump as "highScore"
  void OnDestroy() override;
  void Update() override;     // the back key; the character runs on towards its place

  void CallStart();           // labels in the current language and the count-up of the best score
  void TapContinue();

  engine::Text* textHighScore = nullptr;       // the best score (counts up when it has an EffectUpScore)
  engine::Text* textTitleHighScore = nullptr;  // "NEW HIGH SCORE"
  engine::Text* textTapToContinue = nullptr;   // "Tap to continue"
  engine::Object* stageHero = nullptr;         // the page's HeroShowcase
  engine::Vector3 pointBeginHero, angleBeginHero, pointShowHero;  // where the run starts, its turn, where it stops
  float speedMove = 1;                         // metres per second on the stage
  engine::Object* myHero = nullptr;            // the copy shown
};
