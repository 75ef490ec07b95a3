/*
 * Passes a tap on a room entry to the MessageNetwork component found on networkManagerBox; without
 * that object or component the tap does nothing.
 */
#include "online/ButtonRoom.h"

#include "online/MessageNetwork.h"

namespace online {
void ButtonRoom::Register(platform::engine::ClassBuilder<ButtonRoom>& b) {
  b.Method("ClickButton", &ButtonRoom::ClickButton);
  b.ReportedField("nameRoom", &ButtonRoom::nameRoom);
  b.Ref("networkManagerBox", &ButtonRoom::networkManagerBox);
}

void ButtonRoom::ClickButton() {
  auto* dialog = networkManagerBox ? networkManagerBox->GetComponent<MessageNetwork>() : nullptr;
  if (dialog) dialog->ButtonJoinSelect(nameRoom);
}
}  // namespace online
