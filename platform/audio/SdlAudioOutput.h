#pragma once
// Plays a SoftwareMixer through an SDL2 sound device (44100 Hz, stereo float). The device's callback
// runs on SDL's audio thread and pulls from the mixer while holding SDL's device lock; every call from
// the engine's thread takes the same lock, so the two never touch the voices at once.
// When no device can be opened, Open() says so in one line on stderr and the caller runs silent.

#include "platform/audio/SoftwareMixer.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace platform::audio {

class SdlAudioOutput : public Mixer {
 public:
  explicit SdlAudioOutput(int voiceCount);
  ~SdlAudioOutput() override;  // closes the device
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  bool Open();                     // opens the default device and starts it; false when there is none
  bool IsOpen() const { return device != 0; }
  std::uint64_t FramesPlayed() const { return framesPlayed.load(); }  // frames the device has pulled

  // A device-fed mixer when a device opens, else a SilentMixer with the same number of voices.
  static std::unique_ptr<Mixer> OpenOrSilent(int voiceCount);

  int VoiceCount() const override { return mixer.VoiceCount(); }
  int FindFreeVoice() const override;
  void Play(int voice, AudioClipPtr clip, float volume, float pitch, bool loop) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  void SetVoiceVolume(int voice, float volume) override;
  void SetVoicePitch(int voice, float pitch) override;
  double VoiceTime(int voice) const override;
  void SetMasterVolume(float volume) override;
  float MasterVolume() const override;
  void Render(float* out, int frames) override;  // the device pulls by itself: only fills `out` with silence
  void Advance(double) override {}

 private:
  class Lock;
  static void Pull(void* user, std::uint8_t* stream, int bytes);  // the device's callback

  SoftwareMixer mixer;                       // voices, touched only under the device lock once open
  std::uint32_t device = 0;                  // SDL_AudioDeviceID, 0 while closed
  bool audioSubsystem = false;               // SDL's audio subsystem was started by Open()
  std::atomic<std::uint64_t> framesPlayed{0};  // written by the audio thread
};

}  // namespace platform::audio
