#pragma once
// The find-opponent dialog: connects to the room service, joins a random room or makes one, shows
// both players' pictures once paired, counts 3-2-1 and hands over to the match manager. Both phones
// start counting when the room is full (the joiner entering it, the master seeing the joiner come),
// so their countdowns run together; a lost or refused connection is tried again at each room check.

#include "platform/engine/Behaviour.h"
#include "platform/rooms/RoomService.h"

namespace platform::ui {
class Image;
class Text;
}  // namespace platform::ui

namespace online {
class MessageFindOpponent : public platform::engine::Behaviour<MessageFindOpponent>, public platform::rooms::RoomServiceListener {
 public:
  static constexpr const char* kClassName = "MessageFindOpponent";
  static void Register(platform::engine::ClassBuilder<MessageFindOpponent>& b);

  MessageFindOpponent() = default;
  MessageFindOpponent(const MessageFindOpponent& other);

  void Start() override;      // listens to the room service
  void OnDestroy() override;

  void CallStart();           // automatic matching starts (the menu's online button)
  void CheckRooms();          // every 1 s while matching
  void RunCountTime();        // every 1 s of the countdown
  void ButtonCloseBox();      // stops matching and leaves any room
  void UpdateAvatarEnemy();   // the opponent's picture, or the placeholder

  void OnJoinRandomFailed(std::string_view reason) override;
  void OnCreatedRoom() override;
  void OnJoinedRoom() override;
  void OnPlayerEnteredRoom(const platform::rooms::RoomPlayerInfo& player) override;
  void OnLeftRoom() override;

  platform::ui::Image* myAvatar = nullptr;
  platform::ui::Image* enemyAvatar = nullptr;
  platform::engine::Object* iconLoading = nullptr;  // the spinner while matching
  platform::ui::Text* numLoading = nullptr;     // the countdown
  bool randomRoom = false;                // a random join has been asked
  int countTime = 3;
  bool isClose = true;                    // the dialog was closed (or never opened)

 private:
  void StartCountdown();
  void Listen();                             // starts listening to the service, once
  platform::rooms::RoomService* service = nullptr;  // the one it listens to
  bool counting = false;                     // the countdown runs
  bool askedRoom = false;                    // a room of its own is being made for the matching
};
}  // namespace online
