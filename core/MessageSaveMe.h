#pragma once
// The continuation offer after a crash: for a few seconds of game time (counted in physics steps)
// the player may pay keys, doubling with each continuation of the run, to go on; a touch outside
// the offer or the end of its time settles the run.

#include "platform/engine/Behaviour.h"

namespace platform::ui {
class Image;
class Text;
}  // namespace platform::ui

namespace core {
class MessageSaveMe : public platform::engine::Behaviour<MessageSaveMe> {
 public:
  static constexpr const char* kClassName = "MessageSaveMe";
  static void Register(platform::engine::ClassBuilder<MessageSaveMe>& b);

  void Awake() override;      // the offer appears in the state dump as "saveMe"
  void OnDestroy() override;
  void FixedUpdate() override;

  void StartShowMessage();
  void ButtonSaveMeClick();
  void PanelOutsideClick();
  static int Price();  // 2 to the power of the continuations bought this run

  int timeCooldown = 3;
  int totalTime = 0;
  int tunTime = 0;
  bool mesShow = false;
  platform::ui::Image* iconCooldown = nullptr;
  platform::ui::Text* textKey = nullptr;
  platform::ui::Text* totalTextKey = nullptr;
  platform::ui::Text* textSaveMe = nullptr;
  platform::ui::Text* textButUpVideo = nullptr;
  platform::engine::Object* butShareVideo = nullptr;

 private:
  void EndRun();  // the welcome bonus first, once per installation, else the settlement
};
}  // namespace core
