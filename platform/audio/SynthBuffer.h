#pragma once
// A small additive synthesiser for the game's own sounds: tones that glide in pitch and filtered noise,
// each under an attack / decay / release envelope, summed into one mono buffer at the mixer's rate.
// Deterministic: the same calls always give the same samples.

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::audio {

enum class SynthWave { Sine, Square, Triangle, Saw };
enum class NoiseFilter { LowPass, BandPass };

struct SynthEnvelope {
  float attack = 0.005f;  // seconds of linear rise
  float decay = 0;        // time constant of an exponential fall after the attack; 0 holds the level
  float release = 0.02f;  // seconds of linear fade at the end of the sound
};

class SynthBuffer {
 public:
  explicit SynthBuffer(float seconds);  // silence of that length

  // A tone from `start` for `duration` seconds whose frequency glides exponentially from `fromHz` to `toHz`.
  void AddTone(float start, float duration, float fromHz, float toHz, SynthWave wave, float amplitude,
               SynthEnvelope envelope);
  // White noise through a resonant filter whose cutoff (or centre) glides from `fromHz` to `toHz`.
  void AddNoise(float start, float duration, float fromHz, float toHz, NoiseFilter filter, float amplitude,
                SynthEnvelope envelope);
  void Normalize(float peak);  // scales so the loudest sample is `peak`
  AudioClipPtr ToClip(const std::string& name) const;

 private:
  float Envelope(const SynthEnvelope& envelope, float t, float duration) const;
  float NextNoise();

  std::vector<float> samples;       // the mix so far
  std::uint32_t noiseState = 2463;  // xorshift state of the noise source
};

}  // namespace platform::audio
