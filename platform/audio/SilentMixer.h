#pragma once
// The mixer of headless runs: no sound, but its voices run on with the frame loop's time (Advance) or
// with Render, so "is playing", loops and clip ends behave as they would with a sound device.
// Neither allocates.

#include "platform/audio/VoicePool.h"

namespace platform::audio {

class SilentMixer : public VoicePool {
 public:
  explicit SilentMixer(int voiceCount) : VoicePool(voiceCount) {}

  void Render(float* out, int frames) override;  // silence, and the voices move on by `frames`
  void Advance(double seconds) override;         // the voices move on by `seconds`
};

}  // namespace platform::audio
