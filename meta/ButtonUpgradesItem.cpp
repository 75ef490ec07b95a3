/*
 * Buys the next level of the upgrade whose row encloses this button. ButtonClick takes the code
 * and the price from the parent UpgradesController, not from its own codeItem, and raises the
 * level through the pointer that LevelOf returns. The note and the progress box take turns:
 * ShowError hides the box and shows the note, and ReturnValueTotal swaps them back.
 */
#include "meta/ButtonUpgradesItem.h"

#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "meta/LanguageText.h"
#include "meta/UpgradesController.h"
#include "platform/ui/Text.h"

namespace meta {
void ButtonUpgradesItem::Register(platform::engine::ClassBuilder<ButtonUpgradesItem>& b) {
  b.Method("ButtonClick", &ButtonUpgradesItem::ButtonClick);
  b.Method("ShowError", &ButtonUpgradesItem::ShowError);
  b.Method("ReturnValueTotal", &ButtonUpgradesItem::ReturnValueTotal);
  b.Field("codeItem", &ButtonUpgradesItem::codeItem);
  b.Ref("progressBox", &ButtonUpgradesItem::progressBox);
  b.Ref("textCost", &ButtonUpgradesItem::textCost);
  b.Ref("textNote", &ButtonUpgradesItem::textNote);
  b.Ref("textCoin", &ButtonUpgradesItem::textCoin);
  b.Field("colorError", &ButtonUpgradesItem::colorError);
  b.Field("originColorNote", &ButtonUpgradesItem::originColorNote);
}

void ButtonUpgradesItem::Awake() {
  // Has to be read while the note still has its own colour, as ReturnValueTotal writes this value
  // back.
  if (textNote) originColorNote = textNote->GetColor();
}

UpgradesController* ButtonUpgradesItem::Row() const { return GetObject().GetComponentInParent<UpgradesController>(); }

void ButtonUpgradesItem::ButtonClick() {
  LanguageText::SetFont(textNote, false, core::Modules::indexLanguage);
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  UpgradesController* row = Row();
  // Without a row, level stays null and price 0, so the check below ends the click before row is
  // used again.
  int* level = row ? UpgradesController::LevelOf(row->codeItem) : nullptr;
  const int price = row ? row->price : 0;
  if (!level || price <= 0) return;  // a row without a sound price sells nothing
  if (price > core::Modules::totalCoin) {
    ShowError(AllLanguages::Pick(AllLanguages::shopNotEnough, core::Modules::indexLanguage));
    return;
  }
  // With a maximum of, say, 6, level 5 still sells and becomes 6, while level 6 is refused.
  if (*level >= core::Modules::maxLevelItem) {
    ShowError(AllLanguages::Pick(AllLanguages::shopMaxLevel, core::Modules::indexLanguage));
    return;
  }
  *level += 1;
  core::Modules::totalCoin -= price;
  core::Modules::SaveCoin();
  if (textCoin) textCoin->SetText(std::to_string(core::Modules::totalCoin));
  UpgradesController::SaveLevel(row->codeItem);
  // Called last, once the level and coins are changed and saved, so the row reloads from the new
  // state.
  row->LoadDataNow();
}

void ButtonUpgradesItem::ShowError(std::string errorData) {
  if (progressBox) progressBox->SetActive(false);
  if (textNote) {
    // ReturnValueTotal switches the note's object off, so it must be active again for the message
    // to show.
    textNote->GetObject().SetActive(true);
    textNote->SetText(std::move(errorData));
    textNote->SetColor(colorError);
  }
  // A second refusal within the second shows for a full second again.
  CancelInvoke("ReturnValueTotal");
  Invoke("ReturnValueTotal", 1.0f);
}

void ButtonUpgradesItem::ReturnValueTotal() {
  if (progressBox) progressBox->SetActive(true);
  if (!textNote) return;
  textNote->GetObject().SetActive(false);
  textNote->SetText("");
  textNote->SetColor(originColorNote);
}
}  // namespace meta
