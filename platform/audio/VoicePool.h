#pragma once
// The voice bookkeeping shared by the mixers (play, stop, volumes, positions, clip ends), so the
// silent mixer's voices end and loop exactly when the audible mixer's would.

#include "platform/audio/Mixer.h"

#include <vector>

namespace platform::audio {

class VoicePool : public Mixer {
 public:
  explicit VoicePool(int voiceCount);  // the voices are made here, never while playing

  int VoiceCount() const override { return static_cast<int>(voices.size()); }
  int FindFreeVoice() const override;
  void Play(int voice, AudioClipPtr clip, float volume, float pitch, bool loop) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  void SetVoiceVolume(int voice, float volume) override;
  void SetVoicePitch(int voice, float pitch) override;
  double VoiceTime(int voice) const override;
  void SetMasterVolume(float volume) override;
  float MasterVolume() const override { return masterVolume; }

 protected:
  struct Voice {
    AudioClipPtr clip;              // held until the voice plays something else, so rendering never frees it
    const float* samples = nullptr; // the clip's samples
    double frameCount = 0;          // the clip's length in frames
    double position = 0;            // read position in frames, fractional with pitch
    float volume = 1;               // 0..1
    float pitch = 1;                // frames of clip per output frame
    bool loop = false;              // wraps at the end instead of stopping
    bool playing = false;           // sounding (or, silently, running)
  };

  // Moves a voice on by `outputFrames` frames without producing sound: the same end and wrap rule as
  // rendering, in constant time.
  static void AdvanceVoice(Voice& voice, double outputFrames);
  bool IsValidVoice(int voice) const;

  std::vector<Voice> voices;  // fixed at construction
  float masterVolume = 1;     // applied over every voice
};

}  // namespace platform::audio
