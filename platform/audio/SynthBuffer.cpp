/*
 * Builds a sound by adding layers into one buffer of samples. AddTone and AddNoise each step
 * through their stretch, shaping a wave or filtered noise with Envelope and gliding its frequency
 * by the factor from GlideStep. Layers overlap freely and may sum past 1, so Normalize belongs
 * after the last of them and before ToClip. The noise state carries on from one AddNoise to the
 * next, so the order of those calls changes the samples.
 */
#include "platform/audio/SynthBuffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::audio {
namespace {
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// Square and triangle begin at 1 and saw at -1, so without an attack they start with a jump; sine
// begins at 0.
float Wave(SynthWave wave, float phase) {  // phase in cycles, 0..1
  switch (wave) {
    case SynthWave::Sine: return std::sin(kTwoPi * phase);
    case SynthWave::Square: return phase < 0.5f ? 1.0f : -1.0f;
    case SynthWave::Triangle: return 4 * std::abs(phase - 0.5f) - 1;
    case SynthWave::Saw: return 2 * phase - 1;
  }
  return 0;
}

// Per-sample factor of an exponential glide from `fromHz` to `toHz` over `count` samples.
double GlideStep(float fromHz, float toHz, std::size_t count) {
  // Gliding from 440 to 880 Hz over 2 samples gives a factor of about 1.414, applied once per
  // sample.
  return count > 0 ? std::pow(static_cast<double>(toHz) / fromHz, 1.0 / static_cast<double>(count)) : 1.0;
}
}  // namespace

SynthBuffer::SynthBuffer(float seconds)
    : samples(static_cast<std::size_t>(std::max(seconds, 0.0f) * kAudioSampleRate), 0.0f) {}

float SynthBuffer::Envelope(const SynthEnvelope& envelope, float t, float duration) const {
  float level = envelope.attack > 0 ? std::min(1.0f, t / envelope.attack) : 1.0f;
  if (envelope.decay > 0 && t > envelope.attack) level *= std::exp(-(t - envelope.attack) / envelope.decay);
  const float left = duration - t;
  if (envelope.release > 0 && left < envelope.release) level *= std::max(0.0f, left / envelope.release);
  return level;
}

void SynthBuffer::AddTone(float start, float duration, float fromHz, float toHz, SynthWave wave, float amplitude,
                          SynthEnvelope envelope) {
  const auto first = static_cast<std::size_t>(start * kAudioSampleRate);
  const auto count = static_cast<std::size_t>(duration * kAudioSampleRate);
  const double step = GlideStep(fromHz, toHz, count);
  double hz = fromHz;
  double phase = 0;
  // A layer that runs past the buffer's end is cut there; the buffer never grows.
  for (std::size_t i = 0; i < count && first + i < samples.size(); ++i) {
    const float t = static_cast<float>(i) / kAudioSampleRate;
    samples[first + i] += amplitude * Envelope(envelope, t, duration) * Wave(wave, static_cast<float>(phase));
    // Phase is summed step by step, so the wave stays continuous while the frequency changes.
    phase += hz / kAudioSampleRate;
    phase -= std::floor(phase);
    hz *= step;
  }
}

void SynthBuffer::AddNoise(float start, float duration, float fromHz, float toHz, NoiseFilter filter,
                           float amplitude, SynthEnvelope envelope) {
  const auto first = static_cast<std::size_t>(start * kAudioSampleRate);
  const auto count = static_cast<std::size_t>(duration * kAudioSampleRate);
  // Chamberlin state-variable filter: stable while the cutoff stays well below a sixth of the rate.
  float low = 0, band = 0, f = 0;
  constexpr float kDamping = 0.7f;
  const double step = GlideStep(fromHz, toHz, count);
  double hz = fromHz;
  for (std::size_t i = 0; i < count && first + i < samples.size(); ++i, hz *= step) {
    const float t = static_cast<float>(i) / kAudioSampleRate;
    if (i % 16 == 0) {  // the cutoff moves slowly: its coefficient is renewed every 16 samples
      // At 44100 Hz the cap is 7350 Hz, where the coefficient f reaches 1.
      const double cutoff = std::min(hz, kAudioSampleRate / 6.0);
      f = static_cast<float>(2 * std::sin(std::numbers::pi * cutoff / kAudioSampleRate));
    }
    const float high = NextNoise() - low - kDamping * band;
    // The order matters: low is built from the band value just updated.
    band += f * high;
    low += f * band;
    const float value = filter == NoiseFilter::LowPass ? low : band;
    samples[first + i] += amplitude * Envelope(envelope, t, duration) * value;
  }
}

void SynthBuffer::Normalize(float peak) {
  float loudest = 0;
  for (float s : samples) loudest = std::max(loudest, std::abs(s));
  // A silent buffer stays as it is; scaling it would divide by zero.
  if (loudest <= 0) return;
  const float scale = peak / loudest;
  for (float& s : samples) s *= scale;
}

AudioClipPtr SynthBuffer::ToClip(const std::string& name) const { return std::make_shared<AudioClip>(name, samples); }

float SynthBuffer::NextNoise() {
  // These steps never turn a nonzero state into zero, which would repeat forever.
  noiseState ^= noiseState << 13;
  noiseState ^= noiseState >> 17;
  noiseState ^= noiseState << 5;
  // Maps the 32-bit state to about -1..1: 3221225472 gives 1.5 - 1 = 0.5.
  return static_cast<float>(noiseState) / 2147483648.0f - 1.0f;
}

}  // namespace platform::audio
