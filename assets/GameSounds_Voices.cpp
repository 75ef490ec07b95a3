#include "assets/GameSounds.h"

#include "platform/audio/SynthBuffer.h"

#include <cstdio>

namespace assets {
using platform::audio::AudioClipPtr;
using platform::audio::NoiseFilter;
using platform::audio::SynthBuffer;
using platform::audio::SynthWave;

namespace {

// A voiced syllable: a buzzy tone gliding in pitch under a breathy band of noise at the vowel's
// formant, which is what makes a synthesised tone sound sung rather than beeped.
void Syllable(SynthBuffer& b, float start, float duration, float fromHz, float toHz, float formantHz, SynthWave wave) {
  b.AddTone(start, duration, fromHz, toHz, wave, 0.5f, {0.015f, 0, 0.06f});
  b.AddTone(start, duration, fromHz * 2, toHz * 2, SynthWave::Sine, 0.18f, {0.015f, 0, 0.06f});
  b.AddNoise(start, duration * 0.6f, formantHz, formantHz * 0.8f, NoiseFilter::BandPass, 0.12f, {0.005f, 0.08f, 0.04f});
}

AudioClipPtr Ruze() {  // a sharp two-part "ha-i!", a martial-arts shout
  SynthBuffer b(0.5f);
  Syllable(b, 0.0f, 0.14f, 300, 340, 900, SynthWave::Saw);
  Syllable(b, 0.16f, 0.3f, 360, 470, 2200, SynthWave::Saw);
  b.Normalize(0.8f);
  return b.ToClip(GameSounds::HeroVoiceName(1));
}

AudioClipPtr Vedaz() {  // a bright "woo-hoo!"
  SynthBuffer b(0.62f);
  Syllable(b, 0.0f, 0.22f, 380, 520, 700, SynthWave::Triangle);
  Syllable(b, 0.26f, 0.34f, 440, 660, 800, SynthWave::Triangle);
  b.Normalize(0.8f);
  return b.ToClip(GameSounds::HeroVoiceName(2));
}

AudioClipPtr Ridudari() {  // a beatboxed bar: kick, hat, kick, snare
  SynthBuffer b(0.64f);
  for (float t : {0.0f, 0.32f}) b.AddTone(t, 0.14f, 150, 48, SynthWave::Sine, 0.9f, {0.002f, 0.05f, 0.03f});
  b.AddNoise(0.16f, 0.06f, 7000, 7000, NoiseFilter::BandPass, 0.35f, {0.001f, 0.02f, 0.02f});
  b.AddNoise(0.48f, 0.14f, 2200, 1600, NoiseFilter::BandPass, 0.6f, {0.002f, 0.05f, 0.04f});
  b.AddTone(0.48f, 0.1f, 220, 180, SynthWave::Triangle, 0.2f, {0.002f, 0.04f, 0.03f});
  b.Normalize(0.85f);
  return b.ToClip(GameSounds::HeroVoiceName(3));
}

AudioClipPtr Tamsin() {  // a long rising "wheee!" off a wall
  SynthBuffer b(0.7f);
  Syllable(b, 0.0f, 0.66f, 330, 700, 2600, SynthWave::Triangle);
  b.Normalize(0.8f);
  return b.ToClip(GameSounds::HeroVoiceName(4));
}

AudioClipPtr Nox() {  // a deep falling "yeah!"
  SynthBuffer b(0.5f);
  Syllable(b, 0.0f, 0.46f, 190, 135, 650, SynthWave::Square);
  b.Normalize(0.8f);
  return b.ToClip(GameSounds::HeroVoiceName(5));
}

AudioClipPtr Lumi() {  // a three-note giggle
  SynthBuffer b(0.5f);
  const float notes[] = {620, 700, 820};
  for (int i = 0; i < 3; ++i) {
    Syllable(b, 0.14f * static_cast<float>(i), 0.11f, notes[i], notes[i] * 0.94f, 3000, SynthWave::Sine);
  }
  b.Normalize(0.75f);
  return b.ToClip(GameSounds::HeroVoiceName(6));
}

AudioClipPtr Gizmo() {  // "bee-boo-bop" in square waves, with a metallic ring
  SynthBuffer b(0.56f);
  const float notes[] = {880, 587, 1175};
  for (int i = 0; i < 3; ++i) {
    const float t = 0.17f * static_cast<float>(i);
    b.AddTone(t, 0.13f, notes[i], notes[i], SynthWave::Square, 0.35f, {0.002f, 0, 0.02f});
    b.AddTone(t, 0.2f, notes[i] * 2.76f, notes[i] * 2.76f, SynthWave::Sine, 0.12f, {0.002f, 0.06f, 0.03f});
  }
  b.Normalize(0.7f);
  return b.ToClip(GameSounds::HeroVoiceName(7));
}

}  // namespace

std::string GameSounds::HeroVoiceName(int hero) {
  char name[24];
  std::snprintf(name, sizeof name, "HeroVoice%03d", hero);
  return name;
}

AudioClipPtr GameSounds::HeroVoice(int hero) {
  using Maker = AudioClipPtr (*)();
  static constexpr Maker kVoices[kHeroVoices] = {&Ruze, &Vedaz, &Ridudari, &Tamsin, &Nox, &Lumi, &Gizmo};
  if (hero < 1 || hero > kHeroVoices) return nullptr;
  return kVoices[hero - 1]();
}
}  // namespace assets
