#include "assets/GameSounds.h"

#include "platform/audio/SynthBuffer.h"

#include <cmath>

namespace assets {
using platform::audio::AudioClipPtr;
using platform::audio::NoiseFilter;
using platform::audio::SynthBuffer;
using platform::audio::SynthWave;

namespace {
constexpr float kBeat = 0.5f;  // 120 beats per minute
constexpr int kBars = 4;
constexpr int kBeatsPerBar = 4;

float NoteHz(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

struct Note {
  float beat;   // start, in beats from the loop's start
  float beats;  // length in beats
  int midi;     // pitch
};

// A minor, F, C, G: one chord per bar.
constexpr int kChordRoots[kBars] = {45, 41, 48, 43};            // A2 F2 C3 G2
constexpr int kChordThirds[kBars] = {3, 4, 4, 4};               // minor third on A, major elsewhere
constexpr Note kMelody[] = {
    {0, 1, 76},  {1, 0.5f, 74},  {1.5f, 0.5f, 72},  {2, 1, 69},     {3, 1, 72},
    {4, 1, 72},  {5, 0.5f, 74},  {5.5f, 0.5f, 76},  {6, 1.5f, 77},  {7.5f, 0.5f, 76},
    {8, 1, 79},  {9, 0.5f, 76},  {9.5f, 0.5f, 74},  {10, 1, 72},    {11, 1, 76},
    {12, 1, 74}, {13, 0.5f, 71}, {13.5f, 0.5f, 74}, {14, 1.5f, 79}, {15.5f, 0.5f, 76},
};
}  // namespace

AudioClipPtr GameSounds::MusicLoop() {
  // Every note ends inside the loop, so the end runs into the start without a click.
  SynthBuffer b(kBeat * kBeatsPerBar * kBars);
  for (int bar = 0; bar < kBars; ++bar) {
    const float barStart = kBeat * kBeatsPerBar * static_cast<float>(bar);
    const int root = kChordRoots[bar];
    for (int eighth = 0; eighth < 2 * kBeatsPerBar; ++eighth) {  // bass: root and octave in eighths
      const float hz = NoteHz(root + (eighth % 2 == 0 ? 0 : 12));
      const float start = barStart + kBeat / 2 * static_cast<float>(eighth);
      b.AddTone(start, 0.22f, hz, hz, SynthWave::Triangle, 0.35f, {0.004f, 0.15f, 0.03f});
      b.AddTone(start, 0.22f, hz, hz, SynthWave::Square, 0.06f, {0.004f, 0.1f, 0.03f});
      // Hi-hat on every eighth.
      b.AddNoise(start, 0.05f, 8000, 7000, NoiseFilter::BandPass, 0.08f, {0.001f, 0.015f, 0.01f});
    }
    for (int interval : {12, 12 + kChordThirds[bar], 19}) {  // a soft chord pad an octave up
      const float hz = NoteHz(root + interval);
      b.AddTone(barStart, kBeat * kBeatsPerBar - 0.02f, hz, hz, SynthWave::Sine, 0.05f, {0.08f, 0, 0.3f});
    }
    for (int beat = 0; beat < kBeatsPerBar; ++beat) {
      const float start = barStart + kBeat * static_cast<float>(beat);
      if (beat % 2 == 0) {  // kick
        b.AddTone(start, 0.16f, 150, 45, SynthWave::Sine, 0.6f, {0.002f, 0.08f, 0.03f});
      } else {  // snare
        b.AddNoise(start, 0.15f, 1800, 1500, NoiseFilter::BandPass, 0.45f, {0.001f, 0.06f, 0.03f});
        b.AddTone(start, 0.08f, 210, 180, SynthWave::Triangle, 0.12f, {0.001f, 0.03f, 0.02f});
      }
    }
  }
  for (const Note& note : kMelody) {
    const float hz = NoteHz(note.midi);
    b.AddTone(note.beat * kBeat, note.beats * kBeat - 0.02f, hz, hz, SynthWave::Square, 0.1f,
              {0.005f, 0.35f, 0.06f});
    b.AddTone(note.beat * kBeat, note.beats * kBeat - 0.02f, hz * 2, hz * 2, SynthWave::Sine, 0.05f,
              {0.005f, 0.2f, 0.06f});
  }
  b.Normalize(0.7f);
  return b.ToClip("MusicLoop");
}
}  // namespace assets

