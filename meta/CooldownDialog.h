#pragma once
// The free key and free hoverboard dialogs (CooldownKey, CooldownSkis are this with their own texts,
// stored-time prefix and reward). Once secondsCooldown have passed since the last reward was paid, the
// view button asks the advertising part for a rewarded video; only a video watched to its reward pays
// and restarts the cooldown. A video that cannot be had leaves the cooldown as it was and the dialog
// says there is none to watch.
//
// Time is compared as UTC seconds: the stored local date and time with the UTC offset stored beside
// it, against the device's local time with its current offset, so a daylight-saving change or a move
// to another time zone shifts neither side. A stored time still in the future means the clock was
// turned back: the stock of the reward is lost, the cooldown starts again and the dialog closes.

#include "platform/engine/Behaviour.h"

#include <string>
#include <vector>

namespace platform::ui {
class Image;
class Text;
}  // namespace platform::ui

namespace meta {
class CooldownDialog : public platform::engine::Behaviour<CooldownDialog> {
 public:
  static constexpr const char* kClassName = "CooldownDialog";
  static void Register(platform::engine::ClassBuilder<CooldownDialog>& b);

  void Awake() override;       // the dialog appears in the state dump under its own section
  void OnDestroy() override;

  void ShowMessageBox();       // prepares the texts and starts the 1 s tick
  void UpdateTime();
  void ButtonCloseClick();
  void ButtonViewAdsClick();
  void CallReward(bool obj);   // the rewarded video's result: true = watched to its reward

  // Seconds from the moment stored under `prefix` to now (negative when it lies ahead).
  static long long ElapsedSeconds(const std::string& prefix);

  int secondsCooldown = 15;
  platform::ui::Image* runProgress = nullptr;   // fills as the cooldown passes
  platform::ui::Text* textNumMenu = nullptr;    // the menu's counter of the reward
  platform::engine::Object* messageBox = nullptr;   // the dialog
  bool allowClick = false;
  platform::ui::Text *textTitle = nullptr, *textInfo = nullptr, *textStatus = nullptr;

 protected:
  struct Kind {
    const char* prefix;                   // stored-time key prefix
    const char* reward;                   // Modules::itemBonusViewAds while its video runs
    const char* section;                  // state dump section
    const std::vector<std::string>* title;
    const std::vector<std::string>* note;
    int* stock;                           // what a turned-back clock costs
    void (*saveStock)();
  };
  CooldownDialog();
  void SetKind(const Kind& k) { kind = k; }  // the dialog's own texts, prefix and reward

 private:
  void ShowStatus(const std::vector<std::string>& list);
  void Close();

  Kind kind;
  bool waitingForVideo = false;  // a request of this dialog is with the advertising part
  bool videoFailed = false;      // the last request found no video; said until the dialog opens again
  float fill = 0;                // the progress shown
};
}  // namespace meta
