/*
 * Runs the dialog that pairs two players and counts down to their game. CallStart resets the state
 * and starts CheckRooms, which repeats every second: it reconnects if needed, asks for a random
 * room and looks for a second player. When no room can be joined, OnJoinRandomFailed creates one
 * for two. Both the check and the room callbacks can reach StartCountdown, so counting lets only
 * the first through; RunCountTime then ticks down to StartGame. isClose ends the matching.
 */
#include "online/MessageFindOpponent.h"

#include "core/Modules.h"
#include "online/NetworkMagnager.h"
#include "platform/animation/Animator.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <memory>
#include <string>

namespace online {
namespace {

// Pictures the dialog shows but does not own: the profile's and the placeholder icon.
void ShowPicture(platform::ui::Image* image, platform::render::Texture2D* texture) {
  if (!image) return;
  // The empty deleters keep a sprite from freeing a picture it only borrows, so the picture must
  // outlive the sprite. With neither a texture nor a placeholder the image keeps what it showed.
  if (texture) {
    image->SetSprite(platform::render::Sprite::Create(std::shared_ptr<platform::render::Texture2D>(texture, [](platform::render::Texture2D*) {})));
  } else if (core::Modules::iconAvatarNull) {
    image->SetSprite(std::shared_ptr<platform::render::Sprite>(core::Modules::iconAvatarNull, [](platform::render::Sprite*) {}));
  }
}

}  // namespace

void MessageFindOpponent::Register(platform::engine::ClassBuilder<MessageFindOpponent>& b) {
  b.Method("CallStart", &MessageFindOpponent::CallStart);
  b.Method("CheckRooms", &MessageFindOpponent::CheckRooms);
  b.Method("RunCountTime", &MessageFindOpponent::RunCountTime);
  b.Method("ButtonCloseBox", &MessageFindOpponent::ButtonCloseBox);
  b.Ref("myAvatar", &MessageFindOpponent::myAvatar);
  b.Ref("enemyAvatar", &MessageFindOpponent::enemyAvatar);
  b.Ref("iconLoading", &MessageFindOpponent::iconLoading);
  b.Ref("numLoading", &MessageFindOpponent::numLoading);
  b.ReportedField("countTime", &MessageFindOpponent::countTime);
  b.ReportedField("randomRoom", &MessageFindOpponent::randomRoom);
  b.ReportedField("isClose", &MessageFindOpponent::isClose);
}

// service is not copied: with it set, Listen would return at once and the copy would not be
// registered as a listener.
MessageFindOpponent::MessageFindOpponent(const MessageFindOpponent& other)
    : platform::engine::Behaviour<MessageFindOpponent>(other),
      platform::rooms::RoomServiceListener(other),
      myAvatar(other.myAvatar),
      enemyAvatar(other.enemyAvatar),
      iconLoading(other.iconLoading),
      numLoading(other.numLoading),
      countTime(other.countTime) {}

void MessageFindOpponent::Start() { Listen(); }

void MessageFindOpponent::Listen() {
  // Both Start and CallStart come here; the first test keeps the listener from being added twice,
  // the second leaves a missing service for a later call.
  if (service || !NetworkMagnager::Service()) return;
  service = NetworkMagnager::Service();
  service->AddListener(this);
}

void MessageFindOpponent::OnDestroy() {
  // The service holds a pointer to this object and could otherwise call it after it is gone.
  if (service) service->RemoveListener(this);
  service = nullptr;
}

void MessageFindOpponent::CallStart() {
  Listen();  // the dialog is asked before its first frame
  if (!service) return;
  service->ForgetBestRegion();
  if (!service->IsConnected()) service->Connect(NetworkMagnager::kGameVersion);
  // Cleared first so that UpdateAvatarEnemy shows the placeholder, not the previous opponent.
  core::Modules::fbEnemyAvatar = nullptr;
  ShowPicture(myAvatar, core::Modules::fbMyAvatar);
  UpdateAvatarEnemy();
  if (iconLoading) iconLoading->SetActive(true);
  if (numLoading) numLoading->GetObject().SetActive(false);
  randomRoom = false;
  isClose = false;
  counting = false;
  countTime = 3;
  // Drops a check or tick left from an earlier opening, which would otherwise run beside the new
  // chain. The flags above must be reset before CheckRooms, as it returns at once while isClose or
  // counting is set.
  CancelInvoke();
  CheckRooms();
}

void MessageFindOpponent::CheckRooms() {
  if (isClose || counting || !service) return;
  if (service->InRoom() && service->Players().size() == 2) {
    StartCountdown();
    return;
  }
  if (service->InLobby() && !randomRoom) {
    // A false result leaves randomRoom clear, so the next check asks again.
    randomRoom = service->JoinRandomRoom();
  } else if (!service->IsConnected()) {
    // The relay did not answer (or went): try again at the next check rather than wait for ever.
    randomRoom = false;
    service->Connect(NetworkMagnager::kGameVersion);
  }
  Invoke(&MessageFindOpponent::CheckRooms, 1.0f);
}

void MessageFindOpponent::StartCountdown() {
  if (counting) return;
  // Drops the pending check; from here only RunCountTime is scheduled.
  CancelInvoke();
  counting = true;
  if (core::Modules::networkManager) {
    if (auto* manager = core::Modules::networkManager->GetComponent<NetworkMagnager>()) {
      manager->countdownStartedMs = NetworkMagnager::WallClockMs();
      manager->SyncAvatar();
    }
  }
  if (iconLoading) iconLoading->SetActive(false);
  if (numLoading) {
    numLoading->GetObject().SetActive(true);
    numLoading->SetText(std::to_string(countTime));
  }
  Invoke(&MessageFindOpponent::RunCountTime, 1.0f);
}

void MessageFindOpponent::RunCountTime() {
  // From 3 the text goes to 2, 1 and 0 in one-second steps, and the game starts at 0, about three
  // seconds after StartCountdown.
  --countTime;
  if (numLoading) numLoading->SetText(std::to_string(countTime));
  if (countTime > 0) {
    Invoke(&MessageFindOpponent::RunCountTime, 1.0f);
    return;
  }
  CancelInvoke();
  if (core::Modules::networkManager) {
    if (auto* manager = core::Modules::networkManager->GetComponent<NetworkMagnager>()) manager->StartGame();
  }
}

void MessageFindOpponent::ButtonCloseBox() {
  CancelInvoke();
  if (auto* animator = GetComponent<platform::animation::Animator>()) animator->SetTrigger("TriClose");
  if (service && service->InRoom()) service->LeaveRoom();
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  // From here a failed join creates no room, and one still being made is left in OnCreatedRoom.
  isClose = true;
  counting = false;
}

void MessageFindOpponent::UpdateAvatarEnemy() { ShowPicture(enemyAvatar, core::Modules::fbEnemyAvatar); }

void MessageFindOpponent::OnJoinRandomFailed(std::string_view) {
  if (isClose || !service) return;
  askedRoom = service->CreateRoom("", 2);  // the relay names it; this player waits there for the next one
}

void MessageFindOpponent::OnCreatedRoom() {
  if (!askedRoom) return;  // a room made from the room list
  askedRoom = false;
  if (isClose && service) service->LeaveRoom();  // the dialog was closed while the room was being made
}

void MessageFindOpponent::OnJoinedRoom() {
  // A player alone in a newly created room counts 1 here and goes on waiting for
  // OnPlayerEnteredRoom.
  if (!isClose && service->Players().size() == 2) StartCountdown();  // the joiner: the room is full now
}

void MessageFindOpponent::OnPlayerEnteredRoom(const platform::rooms::RoomPlayerInfo&) {
  if (!isClose && service->Players().size() == 2) StartCountdown();  // the master: its joiner is here
}

void MessageFindOpponent::OnLeftRoom() {
  // Whoever left (this phone, or it followed the opponent out), matching is over.
  CancelInvoke();
  counting = false;
  isClose = true;
}
}  // namespace online
