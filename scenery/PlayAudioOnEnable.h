#pragma once
// Plays the bonus-text sound each time its object is shown.

#include "platform/engine/Behaviour.h"

namespace scenery {
class PlayAudioOnEnable : public platform::engine::Behaviour<PlayAudioOnEnable> {
 public:
  static constexpr const char* kClassName = "PlayAudioOnEnable";

  void OnEnable() override;
};
}  // namespace scenery
