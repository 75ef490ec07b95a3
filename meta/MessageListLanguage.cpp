#include "meta/MessageListLanguage.h"

#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "meta/ButtonLanguage.h"
#include "meta/LanguageText.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void MessageListLanguage::Register(engine::ClassBuilder<MessageListLanguage>& b) {
  b.Method("StartShowMessage", &MessageListLanguage::StartShowMessage);
  b.Method("ChangeLanguage", &MessageListLanguage::ChangeLanguage);
  b.Method("CloseListLanguage", &MessageListLanguage::CloseListLanguage);
  b.Ref("settingBox", &MessageListLanguage::settingBox);
  b.Ref("pauseBox", &MessageListLanguage::pauseBox);
  b.Ref("contentList", &MessageListLanguage::contentList);
  b.Ref("pageMain", &MessageListLanguage::pageMain);
  b.Ref("textTitle", &MessageListLanguage::textTitle);
}

void MessageListLanguage::StartShowMessage() {
  LanguageText::Set(textTitle, AllLanguages::menuLanguage, true);
  if (!contentList) return;
  engine::Engine& engine = GetObject().GetEngine();
  engine::Object* item = contentList->FindChild("Item");
  for (size_t i = 0; i < contentList->ChildCount(); ++i) {
    engine::Object* child = contentList->Child(i);
    if (child != item) engine.Destroy(child);
  }
  if (!item) return;
  bool first = true;
  for (int i = 0; i < static_cast<int>(AllLanguages::listSupport.size()); ++i) {
    if (!AllLanguages::listSupport[static_cast<size_t>(i)]) continue;
    engine::Object* row = first ? item : engine.Instantiate(*item, contentList);
    first = false;
    if (engine::Object* avatar = row->FindChild("Avatar")) {
      if (auto* image = avatar->GetComponent<engine::Image>()) {
        if (auto flag = LanguageText::Flag(i)) image->SetSprite(flag);
      }
    }
    if (engine::Object* name = row->FindChild("Name")) {
      if (auto* text = name->GetComponent<engine::Text>()) {
        LanguageText::SetFont(text, true, i);
        text->SetText(AllLanguages::listLanguage[static_cast<size_t>(i)]);
      }
    }
    if (auto* button = row->GetComponent<ButtonLanguage>()) {
      button->indexLang = i;
      button->listLanguageBox = &GetObject();
    }
  }
}

void MessageListLanguage::ChangeLanguage(int indexLang) {
  if (indexLang < 0 || indexLang >= static_cast<int>(AllLanguages::listSupport.size()) ||
      !AllLanguages::listSupport[static_cast<size_t>(indexLang)]) {
    return;  // a row can only name a language of the list
  }
  Modules::indexLanguage = indexLang;
  Modules::SaveSettingValue();
  if (settingBox) settingBox->SendMessage("StartShowMessage");
  if (pauseBox) pauseBox->SendMessage("UpdateLanguages");
  if (engine::Object* page = pageMain ? pageMain : Modules::containMainGame) page->SendMessage("ChangeAllLanguage");
  Close();
}

void MessageListLanguage::CloseListLanguage() { Close(); }

void MessageListLanguage::Close() {
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("TriClose");
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessageListLanguage::Update() {
  if (engine::Input::Current().KeyDown(engine::KeyCode::Escape)) CloseListLanguage();
}
