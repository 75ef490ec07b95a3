#pragma once
// The dialog that opens when the player asks for a continuation without the keys it costs: it shows
// the keys needed and the keys owned; Apply tries to pay again (the player may have got keys since),
// and Cancel, or an Apply that still cannot pay, ends the run as if the offer had run out.

#include "platform/engine/Behaviour.h"

namespace platform::ui {
class Text;
}  // namespace platform::ui

namespace core {
class MessageBuyKeys : public platform::engine::Behaviour<MessageBuyKeys> {
 public:
  static constexpr const char* kClassName = "MessageBuyKeys";
  static void Register(platform::engine::ClassBuilder<MessageBuyKeys>& b);

  void Awake() override;      // the dialog appears in the state dump as "notEnoughKey"
  void OnDestroy() override;

  void StartShowMessage();        // refreshes both texts with the price of the next continuation
  void ButtonApply();
  void ButtonCancel();
  void UpdateNeedKeys(int total);  // "NEED KEYS: 4" in the current language
  void UpdateKeys();               // the keys owned

  platform::ui::Text* textNeedKeys = nullptr;
  platform::ui::Text* textTotalKeySave = nullptr;

 private:
  void EndRun();  // the welcome bonus first, once per installation, else the settlement
};
}  // namespace core
