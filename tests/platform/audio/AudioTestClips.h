/*
 * Builds mono test clips and measures what a mixer renders from them. Tests play a clip on a
 * mixer, pull interleaved stereo out with RenderSeconds and pass that to Rms or ZeroCrossingsLeft
 * to judge loudness or pitch.
 */
#pragma once
// Clips and measurements for the mixer tests.

#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace platform::audio::test {

inline AudioClipPtr SineClip(float hz, float seconds, float amplitude = 0.5f) {
  std::vector<float> samples(static_cast<std::size_t>(seconds * kAudioSampleRate));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = amplitude * std::sin(2 * std::numbers::pi_v<float> * hz * static_cast<float>(i) / kAudioSampleRate);
  }
  return std::make_shared<AudioClip>("sine", std::move(samples));
}

// A constant level: linear interpolation keeps it exact, so sums and gains can be compared exactly.
inline AudioClipPtr LevelClip(float level, float seconds) {
  return std::make_shared<AudioClip>("level", std::vector<float>(static_cast<std::size_t>(seconds * kAudioSampleRate), level));
}

// Rounds down to whole frames of two floats each: 0.25 s gives 11025 frames, or 22050 floats.
inline std::vector<float> RenderSeconds(Mixer& mixer, double seconds) {
  std::vector<float> out(2 * static_cast<std::size_t>(seconds * kAudioSampleRate));
  mixer.Render(out.data(), static_cast<int>(out.size() / 2));
  return out;
}

// `first` counts floats, not stereo frames, so skipping n frames takes 2 * n. With nothing left to
// measure the result is 0.
inline double Rms(const std::vector<float>& samples, std::size_t first = 0) {
  double sum = 0;
  for (std::size_t i = first; i < samples.size(); ++i) sum += double(samples[i]) * samples[i];
  return samples.size() > first ? std::sqrt(sum / double(samples.size() - first)) : 0;
}

// Steps by two to stay on the left channel. Zero counts as positive, so touching zero from above
// is no crossing.
inline int ZeroCrossingsLeft(const std::vector<float>& stereo) {
  int crossings = 0;
  for (std::size_t i = 2; i < stereo.size(); i += 2) {
    if ((stereo[i - 2] < 0) != (stereo[i] < 0)) ++crossings;
  }
  return crossings;
}

}  // namespace platform::audio::test
