#pragma once
// The "More Keys" button: a tap loads a rewarded ad of the button's own ad unit (never the shared
// video of ADSController, whose request and handler it would take over) and shows it once it has
// loaded; a video watched to its end pays 5 keys. When the ad closes the button works again.

#include "platform/engine/Behaviour.h"

#include <string>

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace platform {
enum class AdEvent;
}

class Reward_Ad : public engine::Behaviour<Reward_Ad> {
 public:
  static constexpr const char* kClassName = "Reward_Ad";
  static void Register(engine::ClassBuilder<Reward_Ad>& b);

  void Awake() override;       // loads an ad ahead
  void OnDestroy() override;   // the service forgets this button's listener

  void OnGetMorePointsClicked();
  void RequestRewardAd();
  void ShowRewardAd();         // only when loaded

  std::string idReward = "plovantix-more-keys";  // ad unit id: a setting of the build
  engine::Button* BtnReward = nullptr;
  engine::Text* TxtPoints = nullptr;             // not written
  bool showWhenLoaded = false;                   // a tap is waiting for the ad

 private:
  void HandleEvent(platform::AdEvent event);
  void SetButton(bool pressable, const char* label);
};
