/*
 * Fills a shop row's labels from the language tables whenever the row is enabled, so a change of
 * language shows at the next enabling. OnEnable reads the shared language index once and uses it
 * for both the title and the description, text and font alike. UpdateData does nothing, and a
 * click only plays the button sound.
 */
#include "meta/ProductButton.h"

#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "meta/LanguageText.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace meta {
void ProductButton::Register(platform::engine::ClassBuilder<ProductButton>& b) {
  b.Method("UpdateData", &ProductButton::UpdateData);
  b.Method("ButtonClick", &ProductButton::ButtonClick);
  b.Field("Name", &ProductButton::Name);
  b.Field("productID", &ProductButton::productID);
  b.Ref("title", &ProductButton::title);
  b.Ref("description", &ProductButton::description);
  b.Ref("price", &ProductButton::price);
  b.Ref("modification", &ProductButton::modification);
  b.Ref("textButton", &ProductButton::textButton);
  b.Ref("image", &ProductButton::image);
  b.Ref("iconSale", &ProductButton::iconSale);
  b.Field("packageIndex", &ProductButton::packageIndex);
  b.Field("amount", &ProductButton::amount);
}

void ProductButton::OnEnable() {
  const int language = core::Modules::indexLanguage;
  const auto& packages = AllLanguages::shopPackage;
  if (title) {
    // packageIndex is a registered field, so it is checked before use: with 4 names, 0 to 3 pick a
    // name, while -1 or 4 shows Name instead.
    const bool known = packageIndex >= 0 && packageIndex < static_cast<int>(packages.size());
    title->SetText(known ? AllLanguages::Pick(packages[static_cast<size_t>(packageIndex)], language) : Name);
    LanguageText::SetFont(title, true, language);
  }
  if (description) {
    // Only an exact match selects the key wording; any other productID, an empty one included,
    // reads as coins.
    const bool keys = productID == "ProductKeyA";
    description->SetText(AllLanguages::Pick(AllLanguages::shopStartPurchase, language) + " " + std::to_string(amount) +
                         " " + AllLanguages::Pick(keys ? AllLanguages::shopEndKeysPurchase : AllLanguages::shopEndCoinPurchase, language));
    LanguageText::SetFont(description, false, language);
  }
  LanguageText::Set(textButton, AllLanguages::shopNotOnSale, true);
}

void ProductButton::UpdateData(std::string) {}

void ProductButton::ButtonClick() { core::Modules::PlayAudioClipFree(core::Modules::audioButton, false); }
}  // namespace meta
