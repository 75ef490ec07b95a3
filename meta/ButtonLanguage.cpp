/*
 * Passes a row's language index to the list dialog by message name; with no dialog set, a click
 * does nothing.
 */
#include "meta/ButtonLanguage.h"

namespace meta {
void ButtonLanguage::Register(platform::engine::ClassBuilder<ButtonLanguage>& b) {
  b.Method("ClickButton", &ButtonLanguage::ClickButton);
  b.Field("indexLang", &ButtonLanguage::indexLang);
  b.Ref("listLanguageBox", &ButtonLanguage::listLanguageBox);
}

void ButtonLanguage::ClickButton() {
  if (listLanguageBox) listLanguageBox->SendMessage("ChangeLanguage", platform::engine::Value(indexLang));
}
}  // namespace meta
