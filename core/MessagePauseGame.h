#pragma once
// The pause dialog: time stands still while it is open; closing it counts down 3-2-1 before the run
// goes on; the home button leaves the run and banks its coins.

#include "platform/engine/Behaviour.h"

namespace engine {
class Text;
}

class MessagePauseGame : public engine::Behaviour<MessagePauseGame> {
 public:
  static constexpr const char* kClassName = "MessagePauseGame";
  static void Register(engine::ClassBuilder<MessagePauseGame>& b);

  void Awake() override;
  void Update() override;  // the back key closes it

  void ShowMessageBox();
  void ButtonCloseClick();
  void ButtonHomeClick();
  // A run left for the menu: the interstitial check, the track's resume point, a new best score and
  // the run's coins saved (the online race's result box goes home the same way).
  static void SettleRunForHome();
  void UpdateLanguages();

  engine::Text* textSetting = nullptr;
  engine::Text* textGoHome = nullptr;
  engine::Text* textUpVideo = nullptr;
  engine::Object* countTimeResume = nullptr;  // the count-down object
  engine::Object* effectCount = nullptr;      // its number template
  engine::Object* pageMain = nullptr;         // the object of the main page
};
