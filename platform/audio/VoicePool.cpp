/*
 * Keeps the state that a derived mixer's rendering reads and moves on. Play fills a voice in and
 * decides whether it runs, the setters change it midway, and it ends through Stop or by reaching
 * its clip's end. Nothing here locks, so a caller with two threads must do so itself.
 */
#include "platform/audio/VoicePool.h"

#include "platform/base/Log.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::audio {
namespace {
constexpr float kMaxPitch = 16;

// A value that is not a number becomes `fallback`: silence for volumes, normal speed for pitch.
float Clamped(float value, float low, float high, float fallback) {
  // Infinity counts as unusable too: an infinite pitch becomes 1, not 16.
  if (!std::isfinite(value)) return fallback;
  return std::clamp(value, low, high);
}
}  // namespace

// A negative count makes no voices, and FindFreeVoice then gives -1.
VoicePool::VoicePool(int voiceCount) : voices(static_cast<std::size_t>(std::max(voiceCount, 0))) {}

bool VoicePool::IsValidVoice(int voice) const { return voice >= 0 && voice < VoiceCount(); }

int VoicePool::FindFreeVoice() const {
  for (int i = 0; i < VoiceCount(); ++i) {
    if (!voices[static_cast<std::size_t>(i)].playing) return i;
  }
  return -1;
}

void VoicePool::Play(int voice, AudioClipPtr clip, float volume, float pitch, bool loop) {
  PV_CHECK(IsValidVoice(voice));
  Voice& v = voices[static_cast<std::size_t>(voice)];
  v.clip = std::move(clip);
  // This raw pointer is good only while v.clip holds the clip, so the two are set together.
  v.samples = v.clip ? v.clip->Samples().data() : nullptr;
  v.frameCount = v.clip ? static_cast<double>(v.clip->FrameCount()) : 0;
  v.position = 0;
  v.volume = Clamped(volume, 0, 1, 0);
  v.pitch = Clamped(pitch, 0, kMaxPitch, 1);
  v.loop = loop;
  v.playing = v.frameCount > 0;  // an empty clip ends at once, like a clip that has played out
}

void VoicePool::Stop(int voice) {
  PV_CHECK(IsValidVoice(voice));
  // Clip and position stay, so VoiceTime still tells where the sound stopped.
  voices[static_cast<std::size_t>(voice)].playing = false;
}

bool VoicePool::IsPlaying(int voice) const {
  return IsValidVoice(voice) && voices[static_cast<std::size_t>(voice)].playing;
}

void VoicePool::SetVoiceVolume(int voice, float volume) {
  PV_CHECK(IsValidVoice(voice));
  voices[static_cast<std::size_t>(voice)].volume = Clamped(volume, 0, 1, 0);
}

void VoicePool::SetVoicePitch(int voice, float pitch) {
  PV_CHECK(IsValidVoice(voice));
  voices[static_cast<std::size_t>(voice)].pitch = Clamped(pitch, 0, kMaxPitch, 1);
}

double VoicePool::VoiceTime(int voice) const {
  if (!IsValidVoice(voice)) return 0;
  // Measured in the clip's own time: after one second at pitch 2 this gives 2.
  return voices[static_cast<std::size_t>(voice)].position / kAudioSampleRate;
}

void VoicePool::SetMasterVolume(float volume) { masterVolume = Clamped(volume, 0, 1, 0); }

void VoicePool::AdvanceVoice(Voice& voice, double outputFrames) {
  if (!voice.playing) return;
  voice.position += outputFrames * voice.pitch;
  if (voice.position < voice.frameCount) return;
  if (voice.loop) {
    // Keeps the overshoot so loops stay in time: position 250 in a 100-frame clip becomes 50.
    voice.position = std::fmod(voice.position, voice.frameCount);
  } else {
    voice.playing = false;
  }
}

}  // namespace platform::audio
