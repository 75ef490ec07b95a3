/*
 * Sells one consumable for coins and reports the outcome on the row's note. ButtonClick checks
 * price, coins, item kind and stock limit in that order, and changes a counter only once the
 * checks for that kind have passed. The counter, limit and save call for codeItem come from
 * BuyItemController. A refusal goes through ShowError, which leaves a delayed ReturnValueTotal
 * pending.
 */
#include "meta/ButtonBuyItem.h"

#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "meta/BuyItemController.h"
#include "meta/LanguageText.h"
#include "platform/ui/Text.h"

namespace meta {
void ButtonBuyItem::Register(platform::engine::ClassBuilder<ButtonBuyItem>& b) {
  b.Method("ButtonClick", &ButtonBuyItem::ButtonClick);
  b.Method("ReturnValueTotal", &ButtonBuyItem::ReturnValueTotal);
  b.Field("codeItem", &ButtonBuyItem::codeItem);
  b.Field("price", &ButtonBuyItem::price);
  b.Ref("textCost", &ButtonBuyItem::textCost);
  b.Ref("textNote", &ButtonBuyItem::textNote);
  b.Ref("textCoin", &ButtonBuyItem::textCoin);
  b.Field("colorNotCoin", &ButtonBuyItem::colorNotCoin);
  b.Field("originColorNote", &ButtonBuyItem::originColorNote);
}

void ButtonBuyItem::Awake() {
  // Read before a refusal can recolour the note, since ReturnValueTotal paints with this value.
  if (textNote) originColorNote = textNote->GetColor();
  if (textCost) textCost->SetText(std::to_string(price));
}

void ButtonBuyItem::ButtonClick() {
  LanguageText::SetFont(textNote, false, core::Modules::indexLanguage);
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  if (price <= 0) return;
  // A price equal to the coins held passes, so a purchase may leave exactly 0.
  if (price > core::Modules::totalCoin) {
    ShowError(AllLanguages::shopNotEnough);
    return;
  }
  if (codeItem == BuyItemController::kChestBox) {
    OpenChestBox();
    return;
  }
  // Points at the shared counter itself, so the increment below changes the real stock before
  // SaveCount is called.
  int* stock = BuyItemController::CountOf(codeItem);
  const int limit = BuyItemController::LimitOf(codeItem);
  if (!stock || limit <= 0) return;  // coins and keys are not sold for coins
  if (*stock >= limit) {
    ShowError(AllLanguages::shopMaxNumber);
    return;
  }
  *stock += 1;
  core::Modules::totalCoin -= price;
  core::Modules::SaveCoin();
  if (textCoin) textCoin->SetText(std::to_string(core::Modules::totalCoin));
  BuyItemController::SaveCount(codeItem);
  // A refusal less than a second ago may still have its timer running. The note is restored right
  // here, so that call is no longer needed.
  CancelInvoke("ReturnValueTotal");
  if (textNote) {
    textNote->SetColor(originColorNote);
    textNote->SetText(BuyItemController::NormalNote(codeItem));
  }
}

void ButtonBuyItem::OpenChestBox() {
  core::Modules::totalCoin -= price;
  core::Modules::SaveCoin();
  if (textCoin) textCoin->SetText(std::to_string(core::Modules::totalCoin));
  core::Modules::nextPageOpenBox = "ShopItems";
  if (core::Modules::containShopItem) core::Modules::containShopItem->SetActive(false);
  core::Modules::OpenPage(core::Modules::containOpenBox);
}

void ButtonBuyItem::ShowError(const std::vector<std::string>& message) {
  if (textNote) {
    textNote->SetText(AllLanguages::Pick(message, core::Modules::indexLanguage));
    textNote->SetColor(colorNotCoin);
  }
  CancelInvoke("ReturnValueTotal");
  Invoke("ReturnValueTotal", 1.0f);
}

void ButtonBuyItem::ReturnValueTotal() {
  if (!textNote) return;
  textNote->SetText(BuyItemController::NormalNote(codeItem));
  textNote->SetColor(originColorNote);
}
}  // namespace meta
