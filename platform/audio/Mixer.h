#pragma once
// The engine's sound mixer: a fixed set of voices, each playing one clip at a time with its own volume,
// pitch (playback speed; 2 plays an octave higher in half the time) and looping. Which voice a sound
// goes to is the caller's choice: the effect pool takes the first free voice and, when every voice is
// busy, cuts one off by playing on it. All calls come from the engine's thread.

#include "platform/audio/AudioClip.h"

namespace platform::audio {

class Mixer {
 public:
  virtual ~Mixer() = default;

  virtual int VoiceCount() const = 0;
  virtual int FindFreeVoice() const = 0;                          // first voice not playing, -1 when all are busy
  // Starts `clip` from its beginning on `voice`, replacing whatever the voice played.
  virtual void Play(int voice, AudioClipPtr clip, float volume, float pitch, bool loop) = 0;
  virtual void Stop(int voice) = 0;
  virtual bool IsPlaying(int voice) const = 0;
  virtual void SetVoiceVolume(int voice, float volume) = 0;       // 0..1, takes effect at once
  virtual void SetVoicePitch(int voice, float pitch) = 0;         // 0..16
  virtual double VoiceTime(int voice) const = 0;                  // seconds into the voice's clip
  virtual void SetMasterVolume(float volume) = 0;                 // 0..1 over every voice
  virtual float MasterVolume() const = 0;
  // Mixes `frames` frames of interleaved stereo float into `out` (2 x frames values), moving the voices on.
  virtual void Render(float* out, int frames) = 0;
  // Called by the frame loop with the frame's real time: moves the voices of a mixer no device pulls
  // from (headless runs); a mixer fed by a device or by Render ignores it.
  virtual void Advance(double seconds) = 0;
};

}  // namespace platform::audio
