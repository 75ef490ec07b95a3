#pragma once
// The hooks a dialog's animations call: the closing animation hides the dialog at its end, the
// opening one plays the dialog sound.

#include "platform/engine/Behaviour.h"

namespace core {
class DeactiveMessageBox : public platform::engine::Behaviour<DeactiveMessageBox> {
 public:
  static constexpr const char* kClassName = "DeactiveMessageBox";
  static void Register(platform::engine::ClassBuilder<DeactiveMessageBox>& b);

  void DeactiveBox();    // hides the dialog
  void PlayAudioShow();  // plays audioShowMessage as an effect
};
}  // namespace core
