#pragma once
// One row of the language list: choosing it changes the language.

#include "platform/engine/Behaviour.h"

namespace meta {
class ButtonLanguage : public platform::engine::Behaviour<ButtonLanguage> {
 public:
  static constexpr const char* kClassName = "ButtonLanguage";
  static void Register(platform::engine::ClassBuilder<ButtonLanguage>& b);

  void ClickButton();  // sends "ChangeLanguage" with indexLang to the list dialog

  int indexLang = 0;
  platform::engine::Object* listLanguageBox = nullptr;
};
}  // namespace meta
