#include "meta/ButtonItemBuy.h"

#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "meta/LanguageText.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Object.h"
#include "platform/ui/Text.h"
#include "runner/HeroController.h"

#include <string>

void ButtonItemBuy::Register(engine::ClassBuilder<ButtonItemBuy>& b) {
  b.Method("ClickButton", &ButtonItemBuy::ClickButton);
  b.Method("RemoveGuide", &ButtonItemBuy::RemoveGuide);
  b.Field("codeItem", &ButtonItemBuy::codeItem);
}

void ButtonItemBuy::ClickButton() {
  if (Modules::statusGame != StatusGame::play) return;
  auto* runner = Modules::mainCharacter ? Modules::mainCharacter->GetComponent<HeroController>() : nullptr;
  int left = 0;
  if (codeItem == "headStart") {
    if (!Modules::allowUseHoverbike) return;
    if (Modules::gameGuide == "YES") {
      if (Modules::stepGuide != 5) return;  // the guide takes the press only at its last step
      Modules::stepGuide = 6;
      if (engine::Object* panel = Modules::panelGameGuide) {
        if (engine::Object* guide = panel->FindChild("TextGuide")) {
          LanguageText::Set(guide->GetComponent<engine::Text>(), AllLanguages::playBeginMove, true);
        }
        if (engine::Object* icon = panel->FindChild("IconItemBuy")) icon->SetActive(false);
      }
      Modules::gameGuide = "NO";
      Modules::SaveGameGuide();
      // On the runner, which outlives this button when the last head start closes it.
      if (runner) runner->Invoke(&HeroController::RemoveGuide, 1.0f);
    }
    if (Modules::totalHeadStart < 1) return;
    left = --Modules::totalHeadStart;
    Modules::SaveHeadStart();
    ShowCount(left);
    if (runner) runner->RunFunctionItem(TypeItems::hoverbike, 0, true);
  } else if (codeItem == "scoreBooster") {
    if (Modules::gameGuide == "YES" || Modules::totalScoreBooster < 1) return;
    left = --Modules::totalScoreBooster;
    Modules::SaveScoreBooster();
    ShowCount(left);
    if (runner) runner->RunFunctionItem(TypeItems::scoreBooster, 0, true);
  } else {
    return;
  }
  if (left <= 0) {
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("TriClose");
  }
}

void ButtonItemBuy::RemoveGuide() {
  if (auto* runner = Modules::mainCharacter ? Modules::mainCharacter->GetComponent<HeroController>() : nullptr) {
    runner->RemoveGuide();
  }
}

void ButtonItemBuy::ShowCount(int count) {
  if (engine::Object* number = GetObject().FindChild("Number")) {
    if (auto* text = number->GetComponent<engine::Text>()) text->SetText(std::to_string(count));
  }
}
