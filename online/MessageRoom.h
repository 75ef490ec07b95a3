#pragma once
// The room dialog of a room entered from the room list: the room's name with its seats taken, the
// competitor's name, and for the room's creator the buttons that send the competitor away and start
// the race (both only with two players). It refreshes itself while it is open, and sends the own
// picture once when a competitor is there, as the find dialog does when it pairs.

#include "platform/engine/Behaviour.h"

namespace platform::ui {
class Text;
}  // namespace platform::ui

namespace online {
class NetworkMagnager;

class MessageRoom : public platform::engine::Behaviour<MessageRoom> {
 public:
  static constexpr const char* kClassName = "MessageRoom";
  static void Register(platform::engine::ClassBuilder<MessageRoom>& b);
  static constexpr float kRefreshSeconds = 0.25f;

  void OnDisable() override;  // the refresh stops with the dialog
  void CallStart();           // the reset state, then a refresh every 0.25 s
  void UpdateStatus();        // the title, the competitor and the creator's buttons from the names in the room
  void ButtonKick();
  void ButtonStart();
  void ButtonClose();         // leaves the room; the room list comes back

  platform::ui::Text* textTitleMessage = nullptr;
  platform::ui::Text* nameCompetitor = nullptr;
  platform::engine::Object* butKick = nullptr;    // with ButtonStatus
  platform::engine::Object* butStart = nullptr;   // with ButtonStatus
  platform::ui::Text* textKick = nullptr;         // the buttons' labels, in the current language
  platform::ui::Text* textStart = nullptr;

 private:
  void ResetStatus();
  static NetworkMagnager* Manager();
  bool pictureSent = false;   // the own picture went to this competitor
};
}  // namespace online
