#pragma once
// The pause dialog: time stands still while it is open; closing it counts down 3-2-1 before the run
// goes on; the home button leaves the run and banks its coins.

#include "platform/engine/Behaviour.h"

namespace platform::ui {
class Text;
}  // namespace platform::ui

namespace core {
class MessagePauseGame : public platform::engine::Behaviour<MessagePauseGame> {
 public:
  static constexpr const char* kClassName = "MessagePauseGame";
  static void Register(platform::engine::ClassBuilder<MessagePauseGame>& b);

  void Awake() override;
  void Update() override;  // the back key closes it

  void ShowMessageBox();
  void ButtonCloseClick();
  void ButtonHomeClick();
  // A run left for the menu: the interstitial check, the track's resume point, a new best score and
  // the run's coins saved (the online race's result box goes home the same way).
  static void SettleRunForHome();
  void UpdateLanguages();

  platform::ui::Text* textSetting = nullptr;
  platform::ui::Text* textGoHome = nullptr;
  platform::ui::Text* textUpVideo = nullptr;
  platform::engine::Object* countTimeResume = nullptr;  // the count-down object
  platform::engine::Object* effectCount = nullptr;      // its number template
  platform::engine::Object* pageMain = nullptr;         // the object of the main page
};
}  // namespace core
