#pragma once
// One entry of the room list: a tap asks the room-list dialog to join the room of its name.

#include "platform/engine/Behaviour.h"

#include <string>

namespace online {
class ButtonRoom : public platform::engine::Behaviour<ButtonRoom> {
 public:
  static constexpr const char* kClassName = "ButtonRoom";
  static void Register(platform::engine::ClassBuilder<ButtonRoom>& b);

  void ClickButton();

  std::string nameRoom = "Room1";                          // the room's name as the service lists it
  platform::engine::Object* networkManagerBox = nullptr;   // the room-list dialog
};
}  // namespace online
