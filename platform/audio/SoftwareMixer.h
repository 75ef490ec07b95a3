#pragma once
// The audible mixer: sums its voices into interleaved stereo float, resampling each clip by its pitch
// with linear interpolation. Time runs with Render (the sound device pulls it); Advance does nothing.
// Rendering allocates nothing and frees nothing.

#include "platform/audio/VoicePool.h"

namespace platform::audio {

class SoftwareMixer : public VoicePool {
 public:
  explicit SoftwareMixer(int voiceCount) : VoicePool(voiceCount) {}

  void Render(float* out, int frames) override;
  void Advance(double) override {}

 private:
  void MixVoice(Voice& voice, float* out, int frames) const;
};

}  // namespace platform::audio
