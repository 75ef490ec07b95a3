/*
 * Synthesises the short sound effects of the game. A method sizes a SynthBuffer in seconds, layers
 * tones and noise bursts into it by start time and length, then normalises the mix and turns it
 * into a named clip. The strengths given to the layers therefore set their balance, while
 * Normalize sets the final level and has to come after the last layer. The layers must fit the
 * buffer's length, so change both together.
 */
#include "assets/GameSounds.h"

#include "platform/audio/SynthBuffer.h"

namespace assets {
using platform::audio::AudioClipPtr;
using platform::audio::NoiseFilter;
using platform::audio::SynthBuffer;
using platform::audio::SynthWave;

AudioClipPtr GameSounds::CoinDing() {
  SynthBuffer b(0.46f);
  b.AddTone(0.0f, 0.08f, 987.77f, 987.77f, SynthWave::Sine, 0.5f, {0.002f, 0.1f, 0.01f});      // B5
  // The second note starts before the first has ended and runs to 0.46, the full buffer.
  b.AddTone(0.06f, 0.4f, 1318.51f, 1318.51f, SynthWave::Sine, 0.6f, {0.002f, 0.12f, 0.05f});   // E6
  // An octave above the second note and much softer, adding shimmer rather than a third note.
  b.AddTone(0.06f, 0.3f, 2637.02f, 2637.02f, SynthWave::Triangle, 0.12f, {0.002f, 0.06f, 0.05f});
  b.Normalize(0.8f);
  return b.ToClip("CoinDing");
}

AudioClipPtr GameSounds::JumpWhoosh() {
  SynthBuffer b(0.34f);
  // The band sweeps upwards along with the quiet tone below; Roll sweeps both downwards instead.
  b.AddNoise(0.0f, 0.34f, 400, 2500, NoiseFilter::BandPass, 1.0f, {0.06f, 0, 0.2f});
  b.AddTone(0.0f, 0.3f, 250, 700, SynthWave::Sine, 0.15f, {0.03f, 0, 0.15f});
  b.Normalize(0.7f);
  return b.ToClip("JumpWhoosh");
}

AudioClipPtr GameSounds::Roll() {
  SynthBuffer b(0.45f);
  b.AddNoise(0.0f, 0.45f, 900, 250, NoiseFilter::BandPass, 1.0f, {0.03f, 0, 0.25f});
  b.AddTone(0.0f, 0.4f, 90, 60, SynthWave::Triangle, 0.2f, {0.02f, 0, 0.2f});
  b.Normalize(0.7f);
  return b.ToClip("Roll");
}

AudioClipPtr GameSounds::LandThud() {
  SynthBuffer b(0.25f);
  b.AddTone(0.0f, 0.25f, 160, 45, SynthWave::Sine, 0.9f, {0.002f, 0.07f, 0.03f});
  // The noise lasts about half as long as the tone, so it colours only the impact.
  b.AddNoise(0.0f, 0.12f, 600, 200, NoiseFilter::LowPass, 0.4f, {0.001f, 0.03f, 0.02f});
  b.Normalize(0.85f);
  return b.ToClip("LandThud");
}

AudioClipPtr GameSounds::Crash() {
  SynthBuffer b(0.9f);
  b.AddNoise(0.0f, 0.9f, 6000, 300, NoiseFilter::LowPass, 1.0f, {0.002f, 0.25f, 0.2f});
  b.AddNoise(0.0f, 0.6f, 3200, 2600, NoiseFilter::BandPass, 0.35f, {0.002f, 0.15f, 0.1f});
  b.AddTone(0.0f, 0.4f, 110, 35, SynthWave::Sine, 0.7f, {0.002f, 0.12f, 0.05f});
  b.AddTone(0.01f, 0.3f, 220, 180, SynthWave::Square, 0.12f, {0.002f, 0.1f, 0.05f});
  b.Normalize(0.9f);
  return b.ToClip("Crash");
}

AudioClipPtr GameSounds::Stumble() {
  SynthBuffer b(0.36f);
  b.AddTone(0.0f, 0.12f, 180, 70, SynthWave::Sine, 0.6f, {0.002f, 0.05f, 0.02f});
  // The second knock is slightly lower and softer, and overlaps the first by 0.02 s.
  b.AddTone(0.1f, 0.12f, 170, 65, SynthWave::Sine, 0.45f, {0.002f, 0.05f, 0.02f});
  b.AddTone(0.05f, 0.25f, 420, 210, SynthWave::Square, 0.2f, {0.004f, 0.08f, 0.05f});
  b.Normalize(0.8f);
  return b.ToClip("Stumble");
}

AudioClipPtr GameSounds::PowerUp() {
  SynthBuffer b(0.66f);
  const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f, 1318.51f};  // C5 E5 G5 C6 E6
  for (int i = 0; i < 5; ++i) {
    // Notes start every 0.06 s but last 0.09 s, so neighbours overlap by 0.03 s and the run has no
    // gaps.
    b.AddTone(0.06f * static_cast<float>(i), 0.09f, notes[i], notes[i], SynthWave::Square, 0.25f,
              {0.003f, 0, 0.03f});
  }
  // Enters as the last note fades (0.24 + 0.09 = 0.33) and glides up one octave to the buffer's
  // end at 0.66.
  b.AddTone(0.3f, 0.36f, 523.25f, 1046.5f, SynthWave::Triangle, 0.3f, {0.01f, 0.15f, 0.1f});
  b.Normalize(0.75f);
  return b.ToClip("PowerUp");
}

AudioClipPtr GameSounds::ButtonClick() {
  SynthBuffer b(0.05f);
  b.AddTone(0.0f, 0.05f, 1800, 1500, SynthWave::Sine, 0.6f, {0.001f, 0.008f, 0.01f});
  b.AddNoise(0.0f, 0.012f, 4000, 4000, NoiseFilter::BandPass, 0.3f, {0.0005f, 0.003f, 0.004f});
  b.Normalize(0.7f);
  return b.ToClip("ButtonClick");
}

AudioClipPtr GameSounds::CountdownBeep() {
  SynthBuffer b(0.18f);
  b.AddTone(0.0f, 0.18f, 880, 880, SynthWave::Sine, 0.3f, {0.004f, 0, 0.04f});
  // The same pitch as the sine: the faint square only adds overtones for an edge.
  b.AddTone(0.0f, 0.18f, 880, 880, SynthWave::Square, 0.08f, {0.004f, 0, 0.04f});
  b.Normalize(0.7f);
  return b.ToClip("CountdownBeep");
}

AudioClipPtr GameSounds::PoliceSiren() {
  constexpr float kHalf = 0.45f;  // one tone of the hi-lo pair
  SynthBuffer b(4 * kHalf);
  for (int i = 0; i < 4; ++i) {
    // The order is high, low, high, low. An even number of tones ends on the low one, so a looped
    // clip goes on alternating.
    const float hz = i % 2 == 0 ? 960.0f : 770.0f;
    const float start = kHalf * static_cast<float>(i);
    b.AddTone(start, kHalf, hz, hz, SynthWave::Triangle, 0.3f, {0.01f, 0, 0.01f});
    b.AddTone(start, kHalf, hz, hz, SynthWave::Square, 0.06f, {0.01f, 0, 0.01f});
  }
  b.Normalize(0.6f);
  return b.ToClip("PoliceSiren");
}

AudioClipPtr GameSounds::TrainHorn() {
  SynthBuffer b(1.3f);
  const float chord[] = {220.0f, 277.18f, 329.63f};  // A3 C#4 E4, a little flat at the start like an air horn
  for (float hz : chord) {
    // Each chord note glides up from 3% flat, for example from 213.4 to 220 Hz.
    b.AddTone(0.0f, 1.3f, hz * 0.97f, hz, SynthWave::Saw, 0.22f, {0.06f, 0, 0.25f});
    b.AddTone(0.0f, 1.3f, hz * 0.97f, hz, SynthWave::Square, 0.05f, {0.06f, 0, 0.25f});
  }
  b.Normalize(0.7f);
  return b.ToClip("TrainHorn");
}
}  // namespace assets

