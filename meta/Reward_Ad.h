#pragma once
// The "More Keys" button: a tap loads a rewarded ad of the button's own ad unit (never the shared
// video of ADSController, whose request and handler it would take over) and shows it once it has
// loaded; a video watched to its end pays 5 keys. When the ad closes the button works again.

#include "platform/engine/Behaviour.h"

#include <string>

namespace platform::ui {
class Button;
class Text;
}  // namespace platform::ui

namespace platform::ads {
enum class AdEvent;
}  // namespace platform::ads

namespace meta {
class Reward_Ad : public platform::engine::Behaviour<Reward_Ad> {
 public:
  static constexpr const char* kClassName = "Reward_Ad";
  static void Register(platform::engine::ClassBuilder<Reward_Ad>& b);

  void Awake() override;       // loads an ad ahead
  void OnDestroy() override;   // the service forgets this button's listener

  void OnGetMorePointsClicked();
  void RequestRewardAd();
  void ShowRewardAd();         // only when loaded

  std::string idReward = "plovantix-more-keys";  // ad unit id: a setting of the build
  platform::ui::Button* BtnReward = nullptr;
  platform::ui::Text* TxtPoints = nullptr;             // not written
  bool showWhenLoaded = false;                   // a tap is waiting for the ad

 private:
  void HandleEvent(platform::ads::AdEvent event);
  void SetButton(bool pressable, const char* label);
};
}  // namespace meta
