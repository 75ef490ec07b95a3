/*
 * Keeps a two-seat room dialog current by polling instead of reacting to events. CallStart
 * prepares the labels and starts the repeating UpdateStatus, which reads the shared name list and
 * the room service and falls back to ResetStatus while the pair is incomplete. Kicking and
 * starting go through the NetworkMagnager, and their effect on the display arrives with a later
 * refresh.
 */
#include "online/MessageRoom.h"

#include "core/ButtonStatus.h"
#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "meta/LanguageText.h"
#include "online/NetworkMagnager.h"
#include "platform/ui/Text.h"

#include <string>

namespace online {
namespace {
// Passes over a null button or one without ButtonStatus, so callers need no checks of their own.
void SetLook(platform::engine::Object* button, bool enabled) {
  auto* status = button ? button->GetComponent<core::ButtonStatus>() : nullptr;
  if (!status) return;
  if (enabled) status->Enable();
  else status->Disable();
}

// Gives an empty string without a service or a current room, so the title then shows the seat
// count alone.
std::string RoomName() {
  platform::rooms::RoomService* service = NetworkMagnager::Service();
  const auto room = service ? service->CurrentRoom() : std::nullopt;
  return room ? NetworkMagnager::CleanName(room->name) : std::string();
}
}  // namespace

void MessageRoom::Register(platform::engine::ClassBuilder<MessageRoom>& b) {
  b.Method("CallStart", &MessageRoom::CallStart);
  b.Method("UpdateStatus", &MessageRoom::UpdateStatus);
  b.Method("ButtonKick", &MessageRoom::ButtonKick);
  b.Method("ButtonStart", &MessageRoom::ButtonStart);
  b.Method("ButtonClose", &MessageRoom::ButtonClose);
  b.Ref("textTitleMessage", &MessageRoom::textTitleMessage);
  b.Ref("nameCompetitor", &MessageRoom::nameCompetitor);
  b.Ref("butKick", &MessageRoom::butKick);
  b.Ref("butStart", &MessageRoom::butStart);
  b.Ref("textKick", &MessageRoom::textKick);
  b.Ref("textStart", &MessageRoom::textStart);
}

// Looked up afresh at each use, because the manager clears the shared pointer when it is
// destroyed; callers check for null.
NetworkMagnager* MessageRoom::Manager() {
  return core::Modules::networkManager ? core::Modules::networkManager->GetComponent<NetworkMagnager>() : nullptr;
}

void MessageRoom::OnDisable() { CancelInvoke(); }

void MessageRoom::CallStart() {
  meta::LanguageText::Set(textKick, meta::AllLanguages::roomKick, true);
  meta::LanguageText::Set(textStart, meta::AllLanguages::roomStart, true);
  meta::LanguageText::SetFont(textTitleMessage, true, core::Modules::indexLanguage);
  meta::LanguageText::SetFont(nameCompetitor, true, core::Modules::indexLanguage);
  pictureSent = false;
  ResetStatus();
  // Ends an earlier repeat first, so that a second CallStart does not leave two refreshes running.
  CancelInvoke();
  InvokeRepeating(&MessageRoom::UpdateStatus, kRefreshSeconds, kRefreshSeconds);
}

void MessageRoom::ResetStatus() {
  if (textTitleMessage) textTitleMessage->SetText(RoomName() + " (1/2)");
  if (nameCompetitor) nameCompetitor->SetText(meta::AllLanguages::Pick(meta::AllLanguages::roomCompetitor, core::Modules::indexLanguage));
  SetLook(butKick, false);
  SetLook(butStart, false);
}

void MessageRoom::UpdateStatus() {
  const auto& names = core::Modules::listNamePlayer;
  platform::rooms::RoomService* service = NetworkMagnager::Service();
  if (names.size() < 2 || !service || !service->InRoom()) {
    pictureSent = false;  // the next competitor gets the picture again
    ResetStatus();
    return;
  }
  if (!pictureSent) {
    // The flag limits the picture to one sending per competitor; without it SyncAvatar would run
    // at every refresh, four times a second.
    pictureSent = true;
    if (NetworkMagnager* manager = Manager()) manager->SyncAvatar();
  }
  if (textTitleMessage) textTitleMessage->SetText(RoomName() + " (2/2)");
  const bool creator = service->IsMaster();
  // The creator's own name is entry 0, put there by OnCreatedRoom, and the joiner's is entry 1.
  // Each side therefore shows the entry that is not its own.
  if (nameCompetitor) nameCompetitor->SetText(creator ? names[1] : names[0]);
  SetLook(butKick, creator);
  SetLook(butStart, creator);
}

void MessageRoom::ButtonKick() {
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  if (NetworkMagnager* manager = Manager()) manager->KickPlayer();
}

void MessageRoom::ButtonStart() {
  if (NetworkMagnager* manager = Manager()) manager->StartGame();  // acts only on the room's creator
}

void MessageRoom::ButtonClose() {
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  platform::rooms::RoomService* service = NetworkMagnager::Service();
  // Stopped before leaving, so that no refresh redraws the dialog while the service is still
  // getting out of the room.
  CancelInvoke();
  if (service && service->InRoom()) service->LeaveRoom();  // the room list takes over when the service confirms
  else GetObject().SetActive(false);
}
}  // namespace online
