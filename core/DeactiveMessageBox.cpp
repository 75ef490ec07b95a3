#include "core/DeactiveMessageBox.h"

#include "core/Modules.h"

void DeactiveMessageBox::Register(engine::ClassBuilder<DeactiveMessageBox>& b) {
  b.Method("DeactiveBox", &DeactiveMessageBox::DeactiveBox);
  b.Method("PlayAudioShow", &DeactiveMessageBox::PlayAudioShow);
}

void DeactiveMessageBox::DeactiveBox() { GetObject().SetActive(false); }

void DeactiveMessageBox::PlayAudioShow() { Modules::PlayAudioClipFree(Modules::audioShowMessage, false); }
