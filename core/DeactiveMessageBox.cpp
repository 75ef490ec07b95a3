/*
 * Exposes two methods by name for animations to call; hiding acts on the object that carries this
 * component, so the component goes inactive with it.
 */
#include "core/DeactiveMessageBox.h"

#include "core/Modules.h"

namespace core {
void DeactiveMessageBox::Register(platform::engine::ClassBuilder<DeactiveMessageBox>& b) {
  b.Method("DeactiveBox", &DeactiveMessageBox::DeactiveBox);
  b.Method("PlayAudioShow", &DeactiveMessageBox::PlayAudioShow);
}

void DeactiveMessageBox::DeactiveBox() { GetObject().SetActive(false); }

void DeactiveMessageBox::PlayAudioShow() { Modules::PlayAudioClipFree(Modules::audioShowMessage, false); }
}  // namespace core
