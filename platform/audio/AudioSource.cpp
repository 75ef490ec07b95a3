/*
 * Turns a source's settings into a voice of the mixer: Play finds a clip and has the AudioSystem
 * start it, and Stop gives the voice back. The system can hand the voice to another source, so
 * IsPlaying and Time ask Owns before they use the number. Volume and pitch changed during play are
 * sent by the system's Sync, at the end of the frame or on UnPause.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

namespace platform::audio {

void AudioSource::Register(engine::ClassBuilder<AudioSource>& b) {
  b.Method("Play", &AudioSource::Play);
  b.Method("Stop", &AudioSource::Stop);
  b.Method("Pause", &AudioSource::Pause);
  b.Method("UnPause", &AudioSource::UnPause);
  b.Field("clipName", &AudioSource::clipName);
  b.Field("volume", &AudioSource::volume);
  b.Field("pitch", &AudioSource::pitch);
  b.Field("loop", &AudioSource::loop);
  b.Field("playOnAwake", &AudioSource::playOnAwake);
  b.Field("mute", &AudioSource::mute);
}

AudioSource::AudioSource(const AudioSource& other)
    : engine::Behaviour<AudioSource>(other),
      clip(other.clip),
      clipName(other.clipName),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      mute(other.mute) {}

AudioSystem* AudioSource::System() const { return &GetObject().GetEngine().GetSystem<AudioSystem>(); }

// A sound already playing keeps its old clip; the new one is heard from the next Play.
void AudioSource::SetClip(const audio::AudioClip* value) { clip = System()->ShareClip(value); }

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) return;  // a hidden or disabled source stays silent
  AudioSystem* system = System();
  // A clip found by name is not stored in the field, so a changed clipName takes effect on the
  // next Play.
  audio::AudioClipPtr sound = clip;
  if (!sound && !clipName.empty()) {
    sound = system->FindClip(clipName);
    if (!sound) {
      base::LogF(base::LogLevel::Error, "sound on %s: no clip %s", GetObject().Name().c_str(),
                     clipName.c_str());
    }
  }
  // Without a clip, whatever this source already plays goes on.
  if (!sound) return;
  system->Start(*this, std::move(sound));
}

void AudioSource::Stop() {
  if (voice < 0) return;
  if (AudioSystem* system = GetObject().GetEngine().FindSystem<AudioSystem>()) system->Release(*this);
  // Release resets these only for a voice that this source owns, so they are cleared here for the
  // other cases.
  voice = -1;
  paused = false;
}

void AudioSource::Pause() {
  if (!IsPlaying()) return;
  AudioSystem* system = System();
  // The mixer has no pause: a voice with pitch 0 stands still at its place, and volume 0 keeps it quiet.
  system->GetMixer().SetVoicePitch(voice, 0);
  system->GetMixer().SetVoiceVolume(voice, 0);
  paused = true;
  // Forgets what was last sent, so that the Sync in UnPause sends the real volume and pitch again.
  sentVolume = sentPitch = -1;
}

void AudioSource::UnPause() {
  if (!paused || voice < 0) return;
  paused = false;
  System()->Sync(*this);
}

bool AudioSource::IsPlaying() const {
  if (voice < 0 || paused) return false;
  const AudioSystem* system = GetObject().GetEngine().FindSystem<AudioSystem>();
  return system && system->Owns(*this) && system->GetMixer().IsPlaying(voice);
}

float AudioSource::Time() const {
  if (voice < 0) return 0;
  AudioSystem* system = GetObject().GetEngine().FindSystem<AudioSystem>();
  if (!system || !system->Owns(*this)) return 0;
  return static_cast<float>(system->GetMixer().VoiceTime(voice));
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace platform::audio
