#pragma once
// The language list dialog: one row per supported language with its flag and its name in its own
// script; choosing one saves it and refreshes the settings dialog, the pause dialog and the main page.

#include "platform/engine/Behaviour.h"

namespace platform::ui {
class Text;
}  // namespace platform::ui

namespace meta {
class MessageListLanguage : public platform::engine::Behaviour<MessageListLanguage> {
 public:
  static constexpr const char* kClassName = "MessageListLanguage";
  static void Register(platform::engine::ClassBuilder<MessageListLanguage>& b);

  void Update() override;  // the back key closes the dialog

  void StartShowMessage();
  void ChangeLanguage(int indexLang);
  void CloseListLanguage();

  platform::engine::Object* settingBox = nullptr;   // the settings dialog
  platform::engine::Object* pauseBox = nullptr;     // the pause dialog
  platform::engine::Object* contentList = nullptr;  // holds the template row "Item"
  platform::engine::Object* pageMain = nullptr;     // the object of the main page (else the main page's container)
  platform::ui::Text* textTitle = nullptr;

 private:
  void Close();
};
}  // namespace meta
