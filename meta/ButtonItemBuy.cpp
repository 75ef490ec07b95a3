/*
 * Spends one stocked head start or score booster during a run and hands the effect to the
 * HeroController on the main character. ClickButton branches on codeItem, and either branch makes
 * its checks before it takes one from the counter, saves and shows the number left. The stock
 * lives in core::Modules, so the button keeps no count of its own.
 */
#include "meta/ButtonItemBuy.h"

#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "meta/LanguageText.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Object.h"
#include "platform/ui/Text.h"
#include "runner/HeroController.h"

#include <string>

namespace meta {
void ButtonItemBuy::Register(platform::engine::ClassBuilder<ButtonItemBuy>& b) {
  b.Method("ClickButton", &ButtonItemBuy::ClickButton);
  b.Method("RemoveGuide", &ButtonItemBuy::RemoveGuide);
  b.Field("codeItem", &ButtonItemBuy::codeItem);
}

void ButtonItemBuy::ClickButton() {
  if (core::Modules::statusGame != core::StatusGame::play) return;
  auto* runner = core::Modules::mainCharacter ? core::Modules::mainCharacter->GetComponent<runner::HeroController>() : nullptr;
  int left = 0;
  if (codeItem == "headStart") {
    if (!core::Modules::allowUseHoverbike) return;
    if (core::Modules::gameGuide == "YES") {
      if (core::Modules::stepGuide != 5) return;  // the guide takes the press only at its last step
      // Moving past step 5, together with gameGuide set to "NO" below, keeps later presses out of
      // this block; they go straight to the stock check.
      core::Modules::stepGuide = 6;
      if (platform::engine::Object* panel = core::Modules::panelGameGuide) {
        if (platform::engine::Object* guide = panel->FindChild("TextGuide")) {
          LanguageText::Set(guide->GetComponent<platform::ui::Text>(), AllLanguages::playBeginMove, true);
        }
        if (platform::engine::Object* icon = panel->FindChild("IconItemBuy")) icon->SetActive(false);
      }
      core::Modules::gameGuide = "NO";
      core::Modules::SaveGameGuide();
      // On the runner, which outlives this button when the last head start closes it.
      if (runner) runner->Invoke(&runner::HeroController::RemoveGuide, 1.0f);
    }
    if (core::Modules::totalHeadStart < 1) return;
    // left is the count after this use: a stock of 3 shows 2, while a stock of 1 gives 0 and fires
    // the close trigger at the end.
    left = --core::Modules::totalHeadStart;
    core::Modules::SaveHeadStart();
    ShowCount(left);
    if (runner) runner->RunFunctionItem(core::TypeItems::hoverbike, 0, true);
  } else if (codeItem == "scoreBooster") {
    if (core::Modules::gameGuide == "YES" || core::Modules::totalScoreBooster < 1) return;
    left = --core::Modules::totalScoreBooster;
    core::Modules::SaveScoreBooster();
    ShowCount(left);
    if (runner) runner->RunFunctionItem(core::TypeItems::scoreBooster, 0, true);
  } else {
    // An unknown code has to leave here, because left is still 0 and would otherwise fire the
    // close trigger.
    return;
  }
  if (left <= 0) {
    if (auto* animator = GetComponent<platform::animation::Animator>()) animator->SetTrigger("TriClose");
  }
}

void ButtonItemBuy::RemoveGuide() {
  // Forwards to the runner method that ClickButton's delayed call also uses, so both ways of
  // ending the guide meet there.
  if (auto* runner = core::Modules::mainCharacter ? core::Modules::mainCharacter->GetComponent<runner::HeroController>() : nullptr) {
    runner->RemoveGuide();
  }
}

void ButtonItemBuy::ShowCount(int count) {
  if (platform::engine::Object* number = GetObject().FindChild("Number")) {
    if (auto* text = number->GetComponent<platform::ui::Text>()) text->SetText(std::to_string(count));
  }
}
}  // namespace meta
