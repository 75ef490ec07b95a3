/*
 * Adds each playing voice into a cleared stereo buffer, then limits the sum. The voice state comes
 * from VoicePool, and both paths through Render move a voice on by the same end and wrap rule.
 */
#include "platform/audio/SoftwareMixer.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {

void SoftwareMixer::Render(float* out, int frames) {
  if (!out || frames <= 0) return;
  std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.0f);
  for (Voice& voice : voices) {
    if (!voice.playing) continue;
    if (voice.volume * masterVolume <= 0) {
      AdvanceVoice(voice, frames);  // an inaudible voice still moves on and ends on time
    } else {
      MixVoice(voice, out, frames);
    }
  }
  // Limited after the sum, since voices that fit alone can pass 1 together: 0.7 + 0.6 gives 1.3,
  // held to 1.
  for (std::size_t i = 0, n = 2 * static_cast<std::size_t>(frames); i < n; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void SoftwareMixer::MixVoice(Voice& voice, float* out, int frames) const {
  const float gain = voice.volume * masterVolume;
  const float* samples = voice.samples;
  const double count = voice.frameCount;
  // Cannot wrap below zero: Play marks a voice as playing only when its clip has frames.
  const auto last = static_cast<std::size_t>(count) - 1;
  double position = voice.position;
  for (int f = 0; f < frames; ++f) {
    const auto index = static_cast<std::size_t>(position);
    const auto fraction = static_cast<float>(position - static_cast<double>(index));
    // Past the last sample a looping clip leads into its first; a clip that ends fades into silence.
    const float next = index < last ? samples[index + 1] : (voice.loop ? samples[0] : 0.0f);
    const float value = (samples[index] + (next - samples[index]) * fraction) * gain;
    out[2 * f] += value;
    out[2 * f + 1] += value;
    position += voice.pitch;
    if (position >= count) {
      if (!voice.loop) {
        voice.playing = false;
        break;
      }
      // One step can pass a short clip several times: with 3 frames and pitch 16, position 2
      // becomes 18, then 0.
      position = std::fmod(position, count);
    }
  }
  voice.position = position;
}

}  // namespace platform::audio
