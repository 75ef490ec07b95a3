/*
 * Shows the price of a rebirth beside the keys held, and turns the player's answer into either a
 * rebirth or the end of the run. StartShowMessage refreshes both texts from current values, so it
 * has to be called whenever the dialog is shown.
 */
#include "core/MessageBuyKeys.h"

#include "core/MessageSaveMe.h"
#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "platform/engine/StateReport.h"
#include "platform/ui/Text.h"

#include <string>

namespace core {
void MessageBuyKeys::Register(platform::engine::ClassBuilder<MessageBuyKeys>& b) {
  b.Method("StartShowMessage", &MessageBuyKeys::StartShowMessage);
  b.Method("ButtonApply", &MessageBuyKeys::ButtonApply);
  b.Method("ButtonCancel", &MessageBuyKeys::ButtonCancel);
  b.Method("UpdateNeedKeys", &MessageBuyKeys::UpdateNeedKeys);
  b.Method("UpdateKeys", &MessageBuyKeys::UpdateKeys);
  b.Ref("textNeedKeys", &MessageBuyKeys::textNeedKeys);
  b.Ref("textTotalKeySave", &MessageBuyKeys::textTotalKeySave);
}

void MessageBuyKeys::Awake() {
  // The callback captures this, so OnDestroy must remove the section before the component is gone.
  platform::engine::StateReport::SetSection("notEnoughKey", [this] {
    return platform::data::Json{{"shown", GetObject().ActiveInHierarchy()},
                          {"textNeedKeys", textNeedKeys ? textNeedKeys->GetText() : std::string()},
                          {"textTotalKeySave", textTotalKeySave ? textTotalKeySave->GetText() : std::string()}};
  });
}

void MessageBuyKeys::OnDestroy() { platform::engine::StateReport::RemoveSection("notEnoughKey"); }

void MessageBuyKeys::StartShowMessage() {
  UpdateNeedKeys(MessageSaveMe::Price());
  UpdateKeys();
}

void MessageBuyKeys::UpdateNeedKeys(int total) {
  if (!textNeedKeys) return;
  // For a price of 4 the text is the phrase in the current language, a space and 4.
  textNeedKeys->SetText(meta::AllLanguages::Pick(meta::AllLanguages::playKeyNeed, Modules::indexLanguage) + " " + std::to_string(total));
}

void MessageBuyKeys::UpdateKeys() {
  if (textTotalKeySave) textTotalKeySave->SetText(std::to_string(Modules::totalKey));
}

void MessageBuyKeys::ButtonApply() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  GetObject().SetActive(false);
  // A rebirth that reports false ends the run just as cancelling does, so the player is not left
  // without a next step.
  if (!Modules::HandleReborn()) EndRun();
}

void MessageBuyKeys::ButtonCancel() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  GetObject().SetActive(false);
  EndRun();
}

void MessageBuyKeys::EndRun() {
  // Until the welcome bonus has been given, its dialog comes first; the run is then settled when
  // that dialog closes, not here.
  if (Modules::bonusFirst < 1) {
    Modules::ShowBonusFirst();
  } else {
    Modules::HandleGameOver();
  }
}
}  // namespace core
