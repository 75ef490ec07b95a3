#include "meta/ButtonLanguage.h"

void ButtonLanguage::Register(engine::ClassBuilder<ButtonLanguage>& b) {
  b.Method("ClickButton", &ButtonLanguage::ClickButton);
  b.Field("indexLang", &ButtonLanguage::indexLang);
  b.Ref("listLanguageBox", &ButtonLanguage::listLanguageBox);
}

void ButtonLanguage::ClickButton() {
  if (listLanguageBox) listLanguageBox->SendMessage("ChangeLanguage", engine::Value(indexLang));
}
