#pragma once
// The room-list dialog: the player's online name and a room name to type, the open rooms of the room
// service (refreshed every 3 s, the first 10 in the service's order), and the requests to create a
// named room, join a random one or join one of the list. A room entered from here opens the room
// dialog (`MessageRoom`); leaving it comes back to the list.
//
// The service answers a request later, by callback. A refusal is shown only for the request this
// dialog is still waiting for: one that arrives after the dialog closed, switched tab or made another
// request, or that belongs to the find dialog's matching, shows nothing here.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/rooms/RoomService.h"

#include <string>

namespace platform::ui {
class InputField;
class Text;
}  // namespace platform::ui

namespace online {
class MessageNetwork : public platform::engine::Behaviour<MessageNetwork>, public platform::rooms::RoomServiceListener {
 public:
  static constexpr const char* kClassName = "MessageNetwork";
  static void Register(platform::engine::ClassBuilder<MessageNetwork>& b);
  static constexpr int kMaxListedRooms = 10;
  static constexpr float kRefreshSeconds = 3.0f;
  static constexpr float kQuickMessageSeconds = 1.0f;

  MessageNetwork() = default;
  MessageNetwork(const MessageNetwork& other);  // the scene's settings; a copy waits for nothing

  void Start() override;      // listens to the room service
  void OnDestroy() override;
  void OnDisable() override;  // the refresh and a pending message stop with the dialog

  void CallStart();           // the dialog opens: names, loading text, the list now and every 3 s
  void UpdateRooms();         // the list from the service's (only while connected and not in a room)
  void ButtonCreateRoom();
  void ButtonJoinRandom();
  void ButtonJoinSelect(std::string nameRoom);
  void ButtonCloseBox();
  void ButtonNetwork();       // the room tab
  void ButtonRanking();       // the ranking tab
  bool CheckAndSavePlay();    // the online name is not blank: kept and saved; else the input turns red for 1 s
  bool CheckAndSaveRoom();
  void ShowQuickMessage(std::string messageInput, float timeHide);
  void HideQuickMessage();
  void ReturnColorPlay();
  void ReturnColorRoom();
  void UpdateLanguage();      // the dialog's labels in the current language
  void CloseForRace();        // the race starts: the list and the room dialog go

  // Room service callbacks.
  void OnCreateRoomFailed(std::string_view reason) override;
  void OnJoinRoomFailed(std::string_view reason) override;
  void OnJoinRandomFailed(std::string_view reason) override;
  void OnJoinedRoom() override;
  void OnLeftRoom() override;
  void OnRoomListUpdated() override;

  // What the dialog asked the service and still waits to hear about.
  enum class Request { None, Create, JoinRandom, JoinSelect };
  Request Waiting() const { return waiting; }

  platform::engine::Object* panelNetwork = nullptr;     // the room tab
  platform::engine::Object* panelRanking = nullptr;     // the ranking tab
  platform::engine::Object* contentFullA = nullptr;     // the room list, once it has been refreshed
  platform::engine::Object* loadingTextA = nullptr;     // shown until then
  platform::ui::InputField* inputNamePlay = nullptr;
  platform::ui::InputField* inputNameRoom = nullptr;
  platform::engine::Color originColorPlay = platform::engine::Color::Black();  // the inputs' text colours
  platform::engine::Color originColorRoom = platform::engine::Color::Black();
  platform::engine::Object* contentListRoom = nullptr;  // the entries; its child "Item" is the template
  platform::engine::Object* quickMessageBox = nullptr;
  platform::ui::Text* textContentMessage = nullptr;
  platform::engine::Object* messageRoomBox = nullptr;   // the room dialog
  platform::ui::Text* textTitle = nullptr;              // labels set in the current language
  platform::ui::Text* textCreate = nullptr;
  platform::ui::Text* textJoinRandom = nullptr;
  platform::ui::Text* textHintPlay = nullptr;
  platform::ui::Text* textHintRoom = nullptr;
  platform::engine::Color colorBlank{1, 0.15f, 0.15f, 1};  // a blank name's input

 private:
  void Listen();                        // starts listening to the service, once
  bool Showing() const;                 // the dialog is open on its room tab
  void Refused(const std::vector<std::string>& text);
  // The cleaned text of `input` into `kept` unless blank; a blank one turns red until `returnColor`.
  bool CheckAndSave(platform::ui::InputField* input, std::string& kept, void (MessageNetwork::*returnColor)());  // the request is over; its message shows if the list does
  void OpenRoomDialog();
  platform::rooms::RoomService* service = nullptr;
  Request waiting = Request::None;
  bool roomFromHere = false;            // the room was entered from this dialog
  bool closing = false;                 // closed (its closing animation may still play)
  int listedRooms = 0;                  // entries built at the last refresh
};
}  // namespace online
