#pragma once
// The game's side of the device's share sheet, and the rate link. A share's outcome is shown to the
// player: a short notice where the text went ("Copied", "E-mail draft opened"), or, when nothing took
// it, a dialog with the text for the player to copy by hand. Other parts share through ShareText or
// show a share of their own (the social network's) through ShowOutcome; the component in the scene
// holds the notice and the dialog.

#include "platform/device/ShareOutcome.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"

#include <string>

namespace platform::ui {
class Text;
}  // namespace platform::ui

namespace meta {
class ShareAndRate : public platform::engine::Behaviour<ShareAndRate> {
 public:
  static constexpr const char* kClassName = "ShareAndRate";
  static void Register(platform::engine::ClassBuilder<ShareAndRate>& b);

  void Awake() override;
  void OnDestroy() override;

  void OnAndroidTextSharingClick();  // a frame later, shares `subject` and the body through the share sheet
  void OniOSTextSharingClick() {}    // no such platform here
  void RateUs();                     // opens the store page

  // Shares `text` through the device's share sheet; `then` (may be empty) runs with the outcome just
  // before the player is shown it.
  static void ShareText(const std::string& subject, const std::string& text, platform::device::ShareDone then = {});
  // Shows what came of a share: the notice with `message` (in the player's language where it is one
  // of the share sheet's) when it went out, the copy-by-hand dialog with `text` when it did not.
  static void ShowOutcome(bool shared, const std::string& message, const std::string& text);
  // The notice's text for a share that went out with `message`.
  static std::string NoticeText(const std::string& message);

  static inline ShareAndRate* Instance = nullptr;  // the scene's

  std::string subject = "Quorbel";
  std::string body;                                 // "" shares the store page address
  platform::engine::Object* panelNotice = nullptr;  // the notice, shown for `timeNotice`
  platform::ui::Text* textNotice = nullptr;
  platform::engine::Object* copyTextBox = nullptr;  // the copy-by-hand dialog (MessageCopyText)
  float timeNotice = 2;                             // seconds, of the player's time

 private:
  std::string Body() const;
  void ShowNotice(const std::string& text);
  void ShowCopyText(const std::string& text);
  platform::engine::Routine ShareNextFrame();
  platform::engine::Routine HideNoticeLater();

  platform::engine::RoutineId noticeRoutine = 0;
};
}  // namespace meta
