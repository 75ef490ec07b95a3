/*
 * Turns output frames or seconds into voice movement through AdvanceVoice, writing zeros where a
 * buffer is given.
 */
#include "platform/audio/SilentMixer.h"

#include <algorithm>

namespace platform::audio {

void SilentMixer::Render(float* out, int frames) {
  if (frames <= 0) return;
  if (out) std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.0f);
  for (Voice& voice : voices) AdvanceVoice(voice, frames);
}

void SilentMixer::Advance(double seconds) {
  // Written this way round so NaN is refused too.
  if (!(seconds > 0)) return;
  for (Voice& voice : voices) AdvanceVoice(voice, seconds * kAudioSampleRate);
}

}  // namespace platform::audio
