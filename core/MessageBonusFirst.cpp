/*
 * Hides the dialog before handing over to Modules to settle the run, then plays the button sound;
 * the button finds the handler by its registered name.
 */
#include "core/MessageBonusFirst.h"

#include "core/Modules.h"

namespace core {
void MessageBonusFirst::Register(platform::engine::ClassBuilder<MessageBonusFirst>& b) {
  b.Method("ButtonCloseBox", &MessageBonusFirst::ButtonCloseBox);
}

void MessageBonusFirst::ButtonCloseBox() {
  GetObject().SetActive(false);
  Modules::HandleGameOver();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}
}  // namespace core
