#include "core/MessageBonusFirst.h"

#include "core/Modules.h"

void MessageBonusFirst::Register(engine::ClassBuilder<MessageBonusFirst>& b) {
  b.Method("ButtonCloseBox", &MessageBonusFirst::ButtonCloseBox);
}

void MessageBonusFirst::ButtonCloseBox() {
  GetObject().SetActive(false);
  Modules::HandleGameOver();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}
