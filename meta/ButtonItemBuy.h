#pragma once
// A head-start or score-booster button of the run display: a press spends one from stock and starts
// the effect on the runner; the head-start button also ends the first-run guide at its last step.

#include "platform/engine/Behaviour.h"

#include <string>

namespace meta {
class ButtonItemBuy : public platform::engine::Behaviour<ButtonItemBuy> {
 public:
  static constexpr const char* kClassName = "ButtonItemBuy";
  static void Register(platform::engine::ClassBuilder<ButtonItemBuy>& b);

  void ClickButton();
  void RemoveGuide();  // the guide's panel goes, the mission and challenge panels show

  std::string codeItem;  // "headStart" or "scoreBooster"

 private:
  void ShowCount(int count);
};
}  // namespace meta
