/*
 * Builds a list of the supported languages from one template row and applies the one chosen.
 * StartShowMessage rebuilds the rows on each opening and gives each row's ButtonLanguage its
 * language index and this dialog's object. ChangeLanguage takes such an index, stores it in the
 * shared settings, tells the open dialogs and the main page to refresh, and closes the list.
 */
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

namespace meta {
void MessageListLanguage::Register(platform::engine::ClassBuilder<MessageListLanguage>& b) {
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
  platform::engine::Engine& engine = GetObject().GetEngine();
  platform::engine::Object* item = contentList->FindChild("Item");
  for (size_t i = 0; i < contentList->ChildCount(); ++i) {
    platform::engine::Object* child = contentList->Child(i);
    // Rows from an earlier opening go, so that languages are not listed twice; the template stays
    // because the new rows are made from it.
    if (child != item) engine.Destroy(child);
  }
  if (!item) return;
  bool first = true;
  for (int i = 0; i < static_cast<int>(AllLanguages::listSupport.size()); ++i) {
    if (!AllLanguages::listSupport[static_cast<size_t>(i)]) continue;
    // The template itself serves as the first row and the rest are copies of it. With languages 0,
    // 2 and 5 supported, the template shows 0 and two copies show 2 and 5.
    platform::engine::Object* row = first ? item : engine.Instantiate(*item, contentList);
    first = false;
    if (platform::engine::Object* avatar = row->FindChild("Avatar")) {
      if (auto* image = avatar->GetComponent<platform::ui::Image>()) {
        if (auto flag = LanguageText::Flag(i)) image->SetSprite(flag);
      }
    }
    if (platform::engine::Object* name = row->FindChild("Name")) {
      if (auto* text = name->GetComponent<platform::ui::Text>()) {
        // The font follows the row's language, not the current one, because each name is written
        // in its own script.
        LanguageText::SetFont(text, true, i);
        text->SetText(AllLanguages::listLanguage[static_cast<size_t>(i)]);
      }
    }
    if (auto* button = row->GetComponent<ButtonLanguage>()) {
      // This is the index in the language tables, not the row's position, which differs as soon as
      // an unsupported language is skipped.
      button->indexLang = i;
      button->listLanguageBox = &GetObject();
    }
  }
}

void MessageListLanguage::ChangeLanguage(int indexLang) {
  // The range is tested first, so the lookup in listSupport happens only with a valid index.
  if (indexLang < 0 || indexLang >= static_cast<int>(AllLanguages::listSupport.size()) ||
      !AllLanguages::listSupport[static_cast<size_t>(indexLang)]) {
    return;  // a row can only name a language of the list
  }
  // The index must be set before the messages below go out: the settings dialog, for one, reads it
  // to choose its texts and flag.
  core::Modules::indexLanguage = indexLang;
  core::Modules::SaveSettingValue();
  if (settingBox) settingBox->SendMessage("StartShowMessage");
  if (pauseBox) pauseBox->SendMessage("UpdateLanguages");
  if (platform::engine::Object* page = pageMain ? pageMain : core::Modules::containMainGame) page->SendMessage("ChangeAllLanguage");
  Close();
}

void MessageListLanguage::CloseListLanguage() { Close(); }

void MessageListLanguage::Close() {
  // Both ways out, choosing a language and closing without a choice, end here, so each plays the
  // button sound once.
  if (auto* animator = GetComponent<platform::animation::Animator>()) animator->SetTrigger("TriClose");
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
}

void MessageListLanguage::Update() {
  if (platform::engine::Input::Current().KeyDown(platform::engine::KeyCode::Escape)) CloseListLanguage();
}
}  // namespace meta
