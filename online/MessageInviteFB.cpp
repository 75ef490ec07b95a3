/*
 * Fills the invite dialog in the current language, sends the app request and turns its answer into
 * coins, and redeems a friend's code. The player's code and the result of adding a friend arrive
 * later; both callbacks look the dialog up again through Self(), so a dialog destroyed meanwhile
 * is skipped. The invite's answer needs no dialog: the static SendInvite passes it to the static
 * RewardInviteFB, which works on the coin counters in core::Modules. Closing sets an animator
 * trigger, whether it comes from the invite button, the close button or Escape.
 */
#include "online/MessageInviteFB.h"

#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "meta/LanguageText.h"
#include "online/FacebookController.h"
#include "platform/animation/Animator.h"
#include "platform/data/Json.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/social/SocialNetwork.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace online {
namespace {
using meta::AllLanguages;

// The language is read at each call, so an answer that arrives after a language change is shown in
// the new one.
const std::string& Pick(const AllLanguages::TextList& list) { return AllLanguages::Pick(list, core::Modules::indexLanguage); }

// The blank test comes first because substr throws when its start is npos. For " AB " the first
// kept index is 1 and the last is 2, so the length is 2 - 1 + 1 = 2.
std::string Trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

void ButtonSound() { core::Modules::PlayAudioClipFree(core::Modules::audioButton, false); }

}  // namespace

void MessageInviteFB::Register(platform::engine::ClassBuilder<MessageInviteFB>& b) {
  b.Method("StartShowMessage", &MessageInviteFB::StartShowMessage);
  b.Method("ButtonInviteClick", &MessageInviteFB::ButtonInviteClick);
  b.Method("ButtonAddFriendClick", &MessageInviteFB::ButtonAddFriendClick);
  b.Method("ButtonCloseClick", &MessageInviteFB::ButtonCloseClick);
  b.Ref("textTitle", &MessageInviteFB::textTitle);
  b.Ref("textNote", &MessageInviteFB::textNote);
  b.Ref("textButton", &MessageInviteFB::textButton);
  b.Ref("textCode", &MessageInviteFB::textCode);
  b.Ref("inputCode", &MessageInviteFB::inputCode);
  b.Ref("textInputHint", &MessageInviteFB::textInputHint);
  b.Ref("textAddFriend", &MessageInviteFB::textAddFriend);
  b.Ref("textResult", &MessageInviteFB::textResult);
  b.Field("inviteCode", &MessageInviteFB::inviteCode);
}

void MessageInviteFB::StartShowMessage() {
  meta::LanguageText::Set(textTitle, AllLanguages::menuInvite, true);
  meta::LanguageText::Set(textNote, AllLanguages::menuNoteInvite, false);
  meta::LanguageText::Set(textButton, AllLanguages::menuButtonInvite, true);
  meta::LanguageText::Set(textInputHint, AllLanguages::menuFriendCode, true);
  meta::LanguageText::Set(textAddFriend, AllLanguages::menuAddFriend, true);
  if (textResult) textResult->SetText("");
  // Shows what is known before the request goes out: a code kept from an earlier opening, or the
  // hint to log in. The answer then replaces it.
  ShowCode();
  FacebookController* social = FacebookController::Instance;
  if (!social) return;
  social->RequestInviteCode([self = Self()](const std::string& code) {
    if (MessageInviteFB* dialog = self()) {
      dialog->inviteCode = code;
      dialog->ShowCode();
    }
  });
}

void MessageInviteFB::ShowCode() {
  if (!textCode) return;
  textCode->SetText(inviteCode.empty() ? Pick(AllLanguages::menuLogInFirst) : Pick(AllLanguages::menuYourCode) + " " + inviteCode);
  meta::LanguageText::SetFont(textCode, true, core::Modules::indexLanguage);
}

void MessageInviteFB::ButtonInviteClick() {
  ButtonSound();
  // The allowance is tested again when the answer comes, so two invites under way together cannot
  // pay more than it.
  SendInvite(core::Modules::coinMaxInvite >= 1);
  Close();
}

void MessageInviteFB::SendInvite(bool reward) {
  platform::social::AppRequestParams params;
  params.message = Pick(AllLanguages::menuMessageInvite);
  params.maxRecipients = 100;
  params.title = Pick(AllLanguages::menuTitleInvite);
  // The std::function type is spelled out so that both arms of the conditional have one type;
  // nullptr becomes an empty callback.
  core::Modules::SocialNetworkInUse().AppRequest(
      params, reward ? std::function<void(const platform::social::GraphResult&)>(
                           [](const platform::social::GraphResult& result) { RewardInviteFB(result); })
                     : nullptr);
}

int MessageInviteFB::RewardInviteFB(const platform::social::GraphResult& result) {
  // A failed, cancelled or malformed answer returns before any counter is changed or saved.
  if (!result.error.empty() || result.cancelled) return 0;
  const auto json = platform::data::ParseJson(result.rawResult);
  if (!json || !json->is_object()) return 0;
  const auto to = json->find("to");
  if (to == json->end() || !to->is_string()) return 0;
  // The same friend named twice, or an empty place between two commas, is not another friend.
  std::set<std::string> ids;
  std::istringstream list(to->get<std::string>());
  for (std::string id; std::getline(list, id, ',');) {
    // Trimming comes before the set, so "12, 15,,12" gives the two ids 12 and 15.
    if (id = Trimmed(id); !id.empty()) ids.insert(id);
  }
  if (ids.empty()) return 0;
  // Multiplied as long long, as the product could overflow an int. With a bonus of 50, three ids
  // and 120 left, 150 is earned, 120 is paid and 0 is left. A negative bonus or allowance counts
  // as 0, so coins are not taken away.
  const long long earned = static_cast<long long>(std::max(0, core::Modules::coinBonusInvite)) * static_cast<long long>(ids.size());
  const int coins = static_cast<int>(std::min<long long>(earned, std::max(0, core::Modules::coinMaxInvite)));
  core::Modules::totalCoin += coins;
  core::Modules::SaveCoin();
  core::Modules::coinMaxInvite -= coins;
  core::Modules::SaveCheckInviteFB();
  return coins;
}

void MessageInviteFB::ButtonAddFriendClick() {
  ButtonSound();
  FacebookController* social = FacebookController::Instance;
  // A missing or blank field gives "", which returns before the result text is touched.
  const std::string code = inputCode ? Trimmed(inputCode->GetText()) : "";
  if (!social || code.empty()) return;
  if (textResult) textResult->SetText(Pick(AllLanguages::menuPleaseWait));
  social->RedeemInviteCode(code, [self = Self()](bool added, const std::string& name) {
    MessageInviteFB* dialog = self();
    if (!dialog || !dialog->textResult) return;
    dialog->textResult->SetText(added ? Pick(AllLanguages::menuFriendAdded) + " " + name : Pick(AllLanguages::menuCodeRefused));
    meta::LanguageText::SetFont(dialog->textResult, false, core::Modules::indexLanguage);
    if (added && dialog->inputCode) dialog->inputCode->SetText("");
  });
}

// This dialog found again when an answer arrives (nullptr once it is gone); the engine outlives the
// social controller, whose answers stop with it.
std::function<MessageInviteFB*()> MessageInviteFB::Self() {
  return [engine = &GetObject().GetEngine(), id = GetObject().InstanceId()]() -> MessageInviteFB* {
    platform::engine::Object* box = engine->FindObjectById(id);
    return box ? box->GetComponent<MessageInviteFB>() : nullptr;
  };
}

void MessageInviteFB::ButtonCloseClick() {
  ButtonSound();
  Close();
}

void MessageInviteFB::Close() {
  // Without an Animator this does nothing; the object is not deactivated here.
  if (auto* animator = GetComponent<platform::animation::Animator>()) animator->SetTrigger("TriClose");
}

void MessageInviteFB::Update() {
  if (platform::engine::Input::Current().KeyDown(platform::engine::KeyCode::Escape)) ButtonCloseClick();
}
}  // namespace online
