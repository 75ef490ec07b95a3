/*
 * Runs the room list: typed names are checked and saved, a request goes to the room service, and
 * its outcome comes back later through a listener callback. `waiting` links the two: a button sets
 * it when the service accepts the call, and the join and refusal callbacks ignore answers it does
 * not match. OnJoinedRoom turns it into `roomFromHere`, by which OnLeftRoom and ButtonCloseBox
 * know that the room belongs to this dialog. `closing` covers the time after the close button
 * while the object is still active. Each opening has to go through CallStart, which clears
 * `closing` and starts the repeating UpdateRooms.
 */
#include "online/MessageNetwork.h"

#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "meta/LanguageText.h"
#include "online/ButtonRoom.h"
#include "online/MessageRoom.h"
#include "online/NetworkMagnager.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

#include <string>
#include <utility>
#include <vector>

namespace online {
namespace {
constexpr const char* kTemplateName = "Item";
constexpr float kKickedMessageSeconds = 3.0f;  // longer than a refusal: the room dialog has just gone

// The text of `input` as the other phone may show it; "" when blank.
std::string Cleaned(const platform::ui::InputField* input) {
  return input ? NetworkMagnager::CleanName(input->GetText()) : std::string();
}

void SetTextColor(platform::ui::InputField* input, platform::engine::Color color) {
  if (input && input->textComponent) input->textComponent->SetColor(color);
}

// The fallback is used when the input or its text component is missing, so CallStart then keeps
// the colour it already had.
platform::engine::Color TextColor(const platform::ui::InputField* input, platform::engine::Color fallback) {
  return input && input->textComponent ? input->textComponent->GetColor() : fallback;
}

void SetChildText(platform::engine::Object& entry, const char* child, std::string text) {
  platform::engine::Object* o = entry.FindChild(child);
  if (auto* label = o ? o->GetComponent<platform::ui::Text>() : nullptr) label->SetText(std::move(text));
}

}  // namespace

void MessageNetwork::Register(platform::engine::ClassBuilder<MessageNetwork>& b) {
  b.Method("CallStart", &MessageNetwork::CallStart);
  b.Method("UpdateRooms", &MessageNetwork::UpdateRooms);
  b.Method("ButtonCreateRoom", &MessageNetwork::ButtonCreateRoom);
  b.Method("ButtonJoinRandom", &MessageNetwork::ButtonJoinRandom);
  b.Method("ButtonJoinSelect", &MessageNetwork::ButtonJoinSelect);
  b.Method("ButtonCloseBox", &MessageNetwork::ButtonCloseBox);
  b.Method("ButtonNetwork", &MessageNetwork::ButtonNetwork);
  b.Method("ButtonRanking", &MessageNetwork::ButtonRanking);
  b.Method("HideQuickMessage", &MessageNetwork::HideQuickMessage);
  b.Method("ReturnColorPlay", &MessageNetwork::ReturnColorPlay);
  b.Method("ReturnColorRoom", &MessageNetwork::ReturnColorRoom);
  b.Method("UpdateLanguage", &MessageNetwork::UpdateLanguage);
  b.Ref("panelNetwork", &MessageNetwork::panelNetwork);
  b.Ref("panelRanking", &MessageNetwork::panelRanking);
  b.Ref("contentFullA", &MessageNetwork::contentFullA);
  b.Ref("loadingTextA", &MessageNetwork::loadingTextA);
  b.Ref("inputNamePlay", &MessageNetwork::inputNamePlay);
  b.Ref("inputNameRoom", &MessageNetwork::inputNameRoom);
  b.Ref("contentListRoom", &MessageNetwork::contentListRoom);
  b.Ref("quickMessageBox", &MessageNetwork::quickMessageBox);
  b.Ref("textContentMessage", &MessageNetwork::textContentMessage);
  b.Ref("messageRoomBox", &MessageNetwork::messageRoomBox);
  b.Ref("textTitle", &MessageNetwork::textTitle);
  b.Ref("textCreate", &MessageNetwork::textCreate);
  b.Ref("textJoinRandom", &MessageNetwork::textJoinRandom);
  b.Ref("textHintPlay", &MessageNetwork::textHintPlay);
  b.Ref("textHintRoom", &MessageNetwork::textHintRoom);
  b.Field("colorBlank", &MessageNetwork::colorBlank);
  b.ReportedField("listedRooms", &MessageNetwork::listedRooms);
}

// `service`, `waiting`, `roomFromHere`, `closing` and `listedRooms` are left out and take their
// defaults. A copied `service` would make Listen() return early, and the copy would not be
// registered as a listener. A new scene setting has to be added to this list by hand.
MessageNetwork::MessageNetwork(const MessageNetwork& other)
    : platform::engine::Behaviour<MessageNetwork>(other),
      platform::rooms::RoomServiceListener(other),
      panelNetwork(other.panelNetwork),
      panelRanking(other.panelRanking),
      contentFullA(other.contentFullA),
      loadingTextA(other.loadingTextA),
      inputNamePlay(other.inputNamePlay),
      inputNameRoom(other.inputNameRoom),
      originColorPlay(other.originColorPlay),
      originColorRoom(other.originColorRoom),
      contentListRoom(other.contentListRoom),
      quickMessageBox(other.quickMessageBox),
      textContentMessage(other.textContentMessage),
      messageRoomBox(other.messageRoomBox),
      textTitle(other.textTitle),
      textCreate(other.textCreate),
      textJoinRandom(other.textJoinRandom),
      textHintPlay(other.textHintPlay),
      textHintRoom(other.textHintRoom),
      colorBlank(other.colorBlank) {}

void MessageNetwork::Start() { Listen(); }

// `service` doubles as the mark that this object is registered, so calls from both Start and
// CallStart add it once. If the service does not exist yet, nothing is recorded and a later call
// tries again.
void MessageNetwork::Listen() {
  if (service || !NetworkMagnager::Service()) return;
  service = NetworkMagnager::Service();
  service->AddListener(this);
}

// Unregisters from the service that was joined in Listen(), whatever NetworkMagnager::Service()
// returns by now.
void MessageNetwork::OnDestroy() {
  if (service) service->RemoveListener(this);
  service = nullptr;
}

// CancelInvoke also drops the timer that would have hidden the quick message, so the box is hidden
// directly.
void MessageNetwork::OnDisable() {
  CancelInvoke();
  HideQuickMessage();
}

// A dialog without a panelNetwork counts as being on its room tab.
bool MessageNetwork::Showing() const {
  return GetObject().ActiveInHierarchy() && !closing && (!panelNetwork || panelNetwork->ActiveSelf());
}

void MessageNetwork::CallStart() {
  Listen();  // the dialog is asked before its first frame
  UpdateLanguage();
  if (inputNamePlay) inputNamePlay->SetText(core::Modules::namePlayOnline);
  if (inputNameRoom) inputNameRoom->SetText(core::Modules::nameRoomOnline);
  originColorPlay = TextColor(inputNamePlay, originColorPlay);
  originColorRoom = TextColor(inputNameRoom, originColorRoom);
  if (panelNetwork) panelNetwork->SetActive(true);
  if (panelRanking) panelRanking->SetActive(false);
  if (quickMessageBox) quickMessageBox->SetActive(false);
  if (contentFullA) contentFullA->SetActive(false);
  if (loadingTextA) {
    loadingTextA->SetActive(true);
    loadingTextA->SendMessage("CallStart", {}, false);
  }
  closing = false;
  // Opening again without a disable in between would otherwise leave two refresh timers running.
  CancelInvoke();
  // The list needs a connection; the find dialog makes one when it opens, and so does this dialog,
  // so that it is not left on its loading text when the player comes here first.
  if (service && !service->IsConnected()) service->Connect(NetworkMagnager::kGameVersion);
  UpdateRooms();
  InvokeRepeating(&MessageNetwork::UpdateRooms, kRefreshSeconds, kRefreshSeconds);
}

void MessageNetwork::UpdateRooms() {
  if (!service) return;
  if (!service->IsConnected()) {
    service->Connect(NetworkMagnager::kGameVersion);  // the relay went or did not answer: try again
    return;
  }
  // The swap from loading text to list comes before the room test below, so it happens on the
  // first connected refresh even if the entries are not rebuilt then.
  if (loadingTextA && loadingTextA->ActiveSelf()) {
    loadingTextA->SetActive(false);
    if (contentFullA) contentFullA->SetActive(true);
  }
  if (service->InRoom() || !contentListRoom) return;
  platform::engine::Object* item = contentListRoom->FindChild(kTemplateName);
  if (!item) return;
  // The template is active while it is copied and switched off again at the end, so it does not
  // show as an entry of its own.
  item->SetActive(true);
  platform::engine::Engine& engine = GetObject().GetEngine();
  for (std::size_t i = 0; i < contentListRoom->ChildCount(); ++i) {
    platform::engine::Object* child = contentListRoom->Child(i);
    // The template is spared because the copies below are made from it. A child destroyed by an
    // earlier refresh may still be listed, hence the second test.
    if (child != item && !child->IsDestroyed()) engine.Destroy(child);
  }
  listedRooms = 0;
  for (const platform::rooms::RoomListInfo& room : service->RoomList()) {
    // Tested before an entry is made: with 14 rooms, ten entries are built and listedRooms ends at
    // 10.
    if (listedRooms == kMaxListedRooms) break;
    platform::engine::Object* entry = engine.Instantiate(*item, contentListRoom);
    const std::string name = NetworkMagnager::CleanName(room.name);
    SetChildText(*entry, "Member", std::to_string(room.playerCount) + "/" + std::to_string(room.maxPlayers));
    SetChildText(*entry, "Name", name);
    if (auto* button = entry->GetComponent<ButtonRoom>()) {
      button->nameRoom = room.name;  // joined by the name the relay knows it by
      button->networkManagerBox = &GetObject();
    }
    ++listedRooms;
  }
  item->SetActive(false);
}

// UpdateRooms hides the loading text, so after the first refresh this test fails and later updates
// wait for the timer.
void MessageNetwork::OnRoomListUpdated() {
  // The first list after opening shows at once instead of at the next refresh.
  if (GetObject().ActiveInHierarchy() && loadingTextA && loadingTextA->ActiveSelf()) UpdateRooms();
}

bool MessageNetwork::CheckAndSavePlay() {
  if (!CheckAndSave(inputNamePlay, core::Modules::namePlayOnline, &MessageNetwork::ReturnColorPlay)) return false;
  core::Modules::SaveNetworkNamePlay();
  return true;
}

bool MessageNetwork::CheckAndSaveRoom() {
  if (!CheckAndSave(inputNameRoom, core::Modules::nameRoomOnline, &MessageNetwork::ReturnColorRoom)) return false;
  core::Modules::SaveNetworkNameRoom();
  return true;
}

// Shared by both name inputs: `kept` is the stored name to overwrite and `returnColor` the method
// that restores that input's colour. A blank name leaves `kept` as it was, so the last good name
// survives. A missing input counts as blank.
bool MessageNetwork::CheckAndSave(platform::ui::InputField* input, std::string& kept, void (MessageNetwork::*returnColor)()) {
  const std::string name = Cleaned(input);
  if (name.empty()) {
    SetTextColor(input, colorBlank);
    Invoke(returnColor, kQuickMessageSeconds);
    return false;
  }
  // The cleaned name is written back, so the player sees exactly what is kept.
  if (input) input->SetText(name);
  kept = name;
  return true;
}

// One method for each input, since the delayed call takes a member function without arguments.
void MessageNetwork::ReturnColorPlay() { SetTextColor(inputNamePlay, originColorPlay); }
void MessageNetwork::ReturnColorRoom() { SetTextColor(inputNameRoom, originColorRoom); }

void MessageNetwork::ButtonCreateRoom() {
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  // The player's name is checked first and a blank one ends the test, so one press turns one input
  // red. A good player name is saved even when the room name then proves blank.
  if (!CheckAndSavePlay() || !CheckAndSaveRoom()) return;
  // The room is made under the cleaned name: the relay would trim and clean it the same way, and
  // what the list shows is then what was typed.
  if (service && service->CreateRoom(core::Modules::nameRoomOnline, 2)) {
    // Acceptance means that the request is under way; the outcome comes through OnJoinedRoom or
    // OnCreateRoomFailed.
    waiting = Request::Create;
    return;
  }
  // Reached at once when there is no service or it turns the call down; a later failure shows the
  // same text through OnCreateRoomFailed.
  Refused(meta::AllLanguages::roomNameExists);
}

void MessageNetwork::ButtonJoinRandom() {
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  if (!CheckAndSavePlay()) return;
  if (service && service->JoinRandomRoom()) {
    waiting = Request::JoinRandom;
    return;
  }
  Refused(meta::AllLanguages::roomNoRoomFound);
}

// `nameRoom` goes to the service unchanged. It must be the room's own name and not the cleaned one
// shown in the list, as the two can differ.
void MessageNetwork::ButtonJoinSelect(std::string nameRoom) {
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  if (!CheckAndSavePlay()) return;
  if (service && service->JoinRoom(nameRoom)) {
    waiting = Request::JoinSelect;
    return;
  }
  Refused(meta::AllLanguages::roomRaceStarted);
}

// The request is ended before the visibility test, so a refusal that reaches a closed dialog still
// clears `waiting`.
void MessageNetwork::Refused(const std::vector<std::string>& text) {
  waiting = Request::None;
  if (Showing()) ShowQuickMessage(meta::AllLanguages::Pick(text, core::Modules::indexLanguage), kQuickMessageSeconds);
}

// The reason is ignored; what counts is whether this dialog asked. A failure that belongs to
// another request leaves `waiting` alone.
void MessageNetwork::OnCreateRoomFailed(std::string_view) {
  if (waiting == Request::Create) Refused(meta::AllLanguages::roomNameExists);
}

void MessageNetwork::OnJoinRandomFailed(std::string_view) {
  if (waiting == Request::JoinRandom) Refused(meta::AllLanguages::roomNoRoomFound);
}

void MessageNetwork::OnJoinRoomFailed(std::string_view) {
  if (waiting == Request::JoinSelect) Refused(meta::AllLanguages::roomRaceStarted);
}

// Creating, joining at random and joining from the list all end here when they succeed.
void MessageNetwork::OnJoinedRoom() {
  if (waiting == Request::None) return;  // the find dialog's room, or a request of a dialog since closed
  waiting = Request::None;
  // Set before the closed test, so that the leave below is handled by OnLeftRoom like that of any
  // room entered from here, which clears the flag again.
  roomFromHere = true;
  if (closing || !GetObject().ActiveInHierarchy()) {
    // `service` cannot be null here: `waiting` is set only after a call on it has succeeded, and
    // OnDestroy unregisters before clearing it.
    service->LeaveRoom();  // the dialog was closed while the request was under way
    return;
  }
  OpenRoomDialog();
}

// The refresh timer keeps running behind the room dialog, but UpdateRooms leaves the entries alone
// while the service is in a room.
void MessageNetwork::OpenRoomDialog() {
  HideQuickMessage();
  CancelInvoke(&MessageNetwork::HideQuickMessage);
  if (!messageRoomBox) return;
  messageRoomBox->SetActive(true);
  if (auto* room = messageRoomBox->GetComponent<MessageRoom>()) room->CallStart();
  if (auto* animator = messageRoomBox->GetComponent<platform::animation::Animator>()) animator->SetTrigger("TriOpen");
}

// Rooms entered by other dialogs are ignored. The room box is hidden even if this dialog has
// closed; the message and the refresh need it open.
void MessageNetwork::OnLeftRoom() {
  if (!roomFromHere) return;
  roomFromHere = false;
  if (messageRoomBox) messageRoomBox->SetActive(false);
  if (closing || !GetObject().ActiveInHierarchy()) return;
  auto* manager = core::Modules::networkManager ? core::Modules::networkManager->GetComponent<NetworkMagnager>() : nullptr;
  if (manager && manager->WasKicked()) ShowQuickMessage(meta::AllLanguages::Pick(meta::AllLanguages::roomKicked, core::Modules::indexLanguage), kKickedMessageSeconds);
  // Refreshes now, as the entries may date from before the room was entered.
  UpdateRooms();
}

// The old timer goes first. If a 1 s refusal is followed 0.8 s later by the 3 s kicked message,
// the first timer would hide the second message after 0.2 s.
void MessageNetwork::ShowQuickMessage(std::string messageInput, float timeHide) {
  CancelInvoke(&MessageNetwork::HideQuickMessage);
  if (textContentMessage) textContentMessage->SetText(std::move(messageInput));
  if (quickMessageBox) quickMessageBox->SetActive(true);
  Invoke(&MessageNetwork::HideQuickMessage, timeHide);
}

void MessageNetwork::HideQuickMessage() {
  if (quickMessageBox) quickMessageBox->SetActive(false);
}

// `waiting` is kept on purpose: a room that arrives after closing is recognised by it in
// OnJoinedRoom and left. `closing` is set before LeaveRoom, so OnLeftRoom finds the dialog closed
// and neither shows a message nor refreshes.
void MessageNetwork::ButtonCloseBox() {
  CancelInvoke(&MessageNetwork::UpdateRooms);
  CancelInvoke(&MessageNetwork::HideQuickMessage);
  HideQuickMessage();
  closing = true;  // a refusal still on its way shows nowhere; a room still on its way is left
  if (roomFromHere && service && service->InRoom()) service->LeaveRoom();
  if (auto* animator = GetComponent<platform::animation::Animator>()) animator->SetTrigger("TriClose");
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
}

void MessageNetwork::ButtonNetwork() {
  if (panelNetwork) panelNetwork->SetActive(true);
  if (panelRanking) panelRanking->SetActive(false);
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
}

// A request under way is not dropped by the switch. With panelNetwork hidden, Showing() is false
// and a refusal stays silent, but a room that is joined still opens its dialog.
void MessageNetwork::ButtonRanking() {
  if (panelRanking) panelRanking->SetActive(true);
  if (panelNetwork) panelNetwork->SetActive(false);
  HideQuickMessage();
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
}

// Does not leave the room. Clearing `roomFromHere` makes a later OnLeftRoom do nothing here, and
// clearing `waiting` does the same for late answers. The object is deactivated at once, without
// the closing animation.
void MessageNetwork::CloseForRace() {
  CancelInvoke();
  waiting = Request::None;
  roomFromHere = false;
  if (messageRoomBox) messageRoomBox->SetActive(false);
  GetObject().SetActive(false);
}

void MessageNetwork::UpdateLanguage() {
  meta::LanguageText::Set(textTitle, meta::AllLanguages::roomTitle, true);
  meta::LanguageText::Set(textCreate, meta::AllLanguages::roomCreate, true);
  meta::LanguageText::Set(textJoinRandom, meta::AllLanguages::roomJoinRandom, true);
  meta::LanguageText::Set(textHintPlay, meta::AllLanguages::roomNamePlay, true);
  meta::LanguageText::Set(textHintRoom, meta::AllLanguages::roomNameRoom, true);
  // Only the font is set, because ShowQuickMessage supplies the text each time.
  meta::LanguageText::SetFont(textContentMessage, false, core::Modules::indexLanguage);
}
}  // namespace online
