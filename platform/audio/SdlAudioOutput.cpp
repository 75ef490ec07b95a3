/*
 * Puts one mixer between two threads: the engine's calls pass through Lock to the voices, while
 * SDL's callback, Pull, renders those same voices into the device's buffer. Open records what it
 * started in device and audioSubsystem, so the destructor undoes just that much. Before Open, or
 * after it fails, calls still reach the mixer, but nothing pulls from it and its voices stand
 * still.
 */
#include "platform/audio/SdlAudioOutput.h"

#include "platform/audio/SilentMixer.h"
#include "platform/base/Log.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace platform::audio {

// Holds SDL's device lock for one call from the engine's thread (no-op while no device is open).
class SdlAudioOutput::Lock {
 public:
  // Keeps its own copy of the handle, so the unlock goes to the same device as the lock.
  explicit Lock(const SdlAudioOutput& output) : device(output.device) {
    if (device) SDL_LockAudioDevice(device);
  }
  ~Lock() {
    if (device) SDL_UnlockAudioDevice(device);
  }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  std::uint32_t device = 0;  // the device locked
};

SdlAudioOutput::SdlAudioOutput(int voiceCount) : mixer(voiceCount) {}

SdlAudioOutput::~SdlAudioOutput() {
  // Pull reaches the mixer through this object, so the device closes in the body, before the
  // members are destroyed.
  if (device) SDL_CloseAudioDevice(device);
  if (audioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioOutput::Open() {
  if (device) return true;
  if (!audioSubsystem) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      base::LogF(base::LogLevel::Warning, "sound: no audio driver (%s); running silent", SDL_GetError());
      return false;
    }
    audioSubsystem = true;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kAudioSampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = 1024;  // about 23 ms per pull
  wanted.callback = &SdlAudioOutput::Pull;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // No changes allowed: SDL converts to whatever the hardware wants, so Pull always sees this format.
  device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (!device) {
    base::LogF(base::LogLevel::Warning, "sound: no audio device could be opened (%s); running silent", SDL_GetError());
    // Undoes the start above, so a later Open begins afresh and the destructor does not quit the
    // subsystem a second time.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioSubsystem = false;
    return false;
  }
  // SDL opens a device paused; the pulls begin after this call.
  SDL_PauseAudioDevice(device, 0);
  return true;
}

std::unique_ptr<Mixer> SdlAudioOutput::OpenOrSilent(int voiceCount) {
  auto output = std::make_unique<SdlAudioOutput>(voiceCount);
  if (output->Open()) return output;
  return std::make_unique<SilentMixer>(voiceCount);
}

void SdlAudioOutput::Pull(void* user, std::uint8_t* stream, int bytes) {
  auto* self = static_cast<SdlAudioOutput*>(user);
  // A stereo float frame is 8 bytes, so a pull of 8192 bytes is 1024 frames.
  const int frames = bytes / static_cast<int>(2 * sizeof(float));
  // SDL holds the device lock around this callback.
  self->mixer.Render(reinterpret_cast<float*>(stream), frames);
  // Relaxed order is enough because the count publishes no other data to its reader.
  self->framesPlayed.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
}

int SdlAudioOutput::FindFreeVoice() const {
  Lock lock(*this);
  return mixer.FindFreeVoice();
}

void SdlAudioOutput::Play(int voice, AudioClipPtr clip, float volume, float pitch, bool loop) {
  // The voice's previous clip is released here, on the engine's thread; the audio thread never frees one.
  Lock lock(*this);
  mixer.Play(voice, std::move(clip), volume, pitch, loop);
}

void SdlAudioOutput::Stop(int voice) {
  Lock lock(*this);
  mixer.Stop(voice);
}

bool SdlAudioOutput::IsPlaying(int voice) const {
  Lock lock(*this);
  return mixer.IsPlaying(voice);
}

void SdlAudioOutput::SetVoiceVolume(int voice, float volume) {
  Lock lock(*this);
  mixer.SetVoiceVolume(voice, volume);
}

void SdlAudioOutput::SetVoicePitch(int voice, float pitch) {
  Lock lock(*this);
  mixer.SetVoicePitch(voice, pitch);
}

double SdlAudioOutput::VoiceTime(int voice) const {
  Lock lock(*this);
  return mixer.VoiceTime(voice);
}

void SdlAudioOutput::SetMasterVolume(float volume) {
  Lock lock(*this);
  mixer.SetMasterVolume(volume);
}

float SdlAudioOutput::MasterVolume() const {
  Lock lock(*this);
  return mixer.MasterVolume();
}

void SdlAudioOutput::Render(float* out, int frames) {
  // The mixer is left alone: rendering it here would move the voices on and take that stretch of
  // sound from the device.
  if (out && frames > 0) std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.0f);
}

}  // namespace platform::audio
