/*
 * Shares the voices of one mixer among the audio sources. The owners table has one entry per voice
 * and mirrors each owning source's voice field, so code that changes one must change the other.
 * Start takes a free voice or cuts off an old sound, and EndFrame frees voices that have played
 * out, sends changed settings and then advances the mixer.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentMixer.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {

AudioSystem::AudioSystem(engine::Engine& owner) : engine(owner) {
  SetMixer(std::make_unique<audio::SilentMixer>(kDefaultVoices));
}

AudioSystem::~AudioSystem() { DropAll(); }

void AudioSystem::SetMixer(std::unique_ptr<audio::Mixer> value) {
  if (!value) value = std::make_unique<audio::SilentMixer>(kDefaultVoices);
  audio::Mixer& next = *value;
  // Comes before the assignment below because UseMixer still stops voices on the old mixer, which
  // ownedMixer keeps alive until then.
  UseMixer(next);
  ownedMixer = std::move(value);
}

// Does not take ownership: the mixer must stay alive until it is replaced or this system is
// destroyed, as DropAll calls it at both points.
void AudioSystem::UseMixer(audio::Mixer& value) {
  if (mixer) DropAll();
  mixer = &value;
  if (ownedMixer.get() != &value) ownedMixer.reset();
  const auto voices = static_cast<size_t>(std::max(0, value.VoiceCount()));
  owners.assign(voices, nullptr);
  started.assign(voices, 0);
}

void AudioSystem::DropAll() {
  for (size_t v = 0; v < owners.size(); ++v) {
    if (!owners[v]) continue;
    mixer->Stop(static_cast<int>(v));
    owners[v]->voice = -1;
    owners[v]->paused = false;
    owners[v] = nullptr;
  }
}

void AudioSystem::AddClip(audio::AudioClipPtr clip) {
  // Null is ignored, and a second clip of the same name replaces the first for later lookups.
  if (clip) clips[clip->Name()] = std::move(clip);
}

audio::AudioClipPtr AudioSystem::FindClip(std::string_view name) const {
  const auto it = clips.find(name);
  return it == clips.end() ? nullptr : it->second;
}

audio::AudioClipPtr AudioSystem::FindNamedClip(std::string_view name) {
  audio::AudioClipPtr clip = FindClip(name);
  // The insert succeeds only the first time, so a missing name asked for every frame is logged
  // once.
  if (!clip && !name.empty() && reportedMissing.insert(std::string(name)).second) {
    base::LogF(base::LogLevel::Error, "sound: no clip is called '%.*s'", static_cast<int>(name.size()), name.data());
  }
  return clip;
}

audio::AudioClipPtr AudioSystem::ShareClip(const audio::AudioClip* clip) const {
  if (!clip) return nullptr;
  // Compares the object, not just the name: a different clip under a registered name is wrapped
  // below instead of being swapped for the registered one.
  if (audio::AudioClipPtr known = FindClip(clip->Name()); known.get() == clip) return known;
  return audio::AudioClipPtr(audio::AudioClipPtr(), clip);  // aliasing: shares no ownership
}

int AudioSystem::BusyVoices() const {
  int busy = 0;
  for (size_t v = 0; v < owners.size(); ++v) {
    if (owners[v] && mixer->IsPlaying(static_cast<int>(v))) ++busy;
  }
  return busy;
}

bool AudioSystem::Owns(const AudioSource& source) const {
  return source.voice >= 0 && static_cast<size_t>(source.voice) < owners.size() &&
         owners[static_cast<size_t>(source.voice)] == &source;
}

int AudioSystem::PickVoice() const {
  const int free = mixer->FindFreeVoice();
  if (free >= 0) return free;
  // Every voice is busy: cut off the oldest sound, sparing loops (music, sirens) while another will do.
  int oldest = -1, oldestLoop = -1;
  for (size_t v = 0; v < owners.size(); ++v) {
    const bool looping = owners[v] && owners[v]->loop;
    int& best = looping ? oldestLoop : oldest;
    // With start numbers 7, 3 and 5 and voice 1 looping, voice 2 is chosen: voice 1 is older, but
    // loops go only when nothing else is left. A mixer without voices gives -1.
    if (best < 0 || started[v] < started[static_cast<size_t>(best)]) best = static_cast<int>(v);
  }
  return oldest >= 0 ? oldest : oldestLoop;
}

bool AudioSystem::Start(AudioSource& source, audio::AudioClipPtr clip) {
  // A source that still holds a voice reuses it, so playing again neither takes a second voice nor
  // cuts off another source.
  int v = Owns(source) ? source.voice : PickVoice();
  if (v < 0) return false;
  const auto slot = static_cast<size_t>(v);
  if (AudioSource* previous = owners[slot]; previous && previous != &source) {
    previous->voice = -1;  // cut off: it no longer plays
    previous->paused = false;
  }
  if (source.voice >= 0 && source.voice != v) Release(source);
  const float volume = source.mute ? 0.0f : source.volume;
  mixer->Play(v, std::move(clip), volume, source.pitch, source.loop);
  owners[slot] = &source;
  // The counter rises with each start, which gives PickVoice the age of each sound.
  started[slot] = ++startCounter;
  source.voice = v;
  source.paused = false;
  source.sentVolume = volume;
  source.sentPitch = source.pitch;
  return true;
}

void AudioSystem::Release(AudioSource& source) {
  // Keeps an outdated voice number from stopping a sound that now belongs to another source.
  if (!Owns(source)) return;
  const auto slot = static_cast<size_t>(source.voice);
  mixer->Stop(source.voice);
  owners[slot] = nullptr;
  source.voice = -1;
  source.paused = false;
}

void AudioSystem::Sync(AudioSource& source) {
  const float volume = source.mute ? 0.0f : source.volume;
  if (volume != source.sentVolume) {
    mixer->SetVoiceVolume(source.voice, volume);
    source.sentVolume = volume;
  }
  if (source.pitch != source.sentPitch) {
    mixer->SetVoicePitch(source.voice, source.pitch);
    source.sentPitch = source.pitch;
  }
}

void AudioSystem::EndFrame() {
  for (size_t v = 0; v < owners.size(); ++v) {
    AudioSource* source = owners[v];
    if (!source) continue;
    // Checked before the Advance below, so a clip that ends in this frame's Advance gives up its
    // voice at the next EndFrame.
    if (!mixer->IsPlaying(static_cast<int>(v))) {
      source->voice = -1;  // played out: the voice is free for the next sound
      owners[v] = nullptr;
    } else if (!source->paused) {
      // Not done while paused, as it would send the real pitch and volume and undo the pause.
      Sync(*source);
    }
  }
  // Sound runs on real time: a pause of the game (time scale 0) does not hold it.
  mixer->Advance(engine.GetTime().unscaledDeltaTime);
}

// Clears the voices of a source that is being removed, so that owners keeps no pointer to it. The
// component may be of another type, so it is only compared by address.
void AudioSystem::ComponentRemoved(engine::Component* component) {
  for (size_t v = 0; v < owners.size(); ++v) {
    if (owners[v] && static_cast<engine::Component*>(owners[v]) == component) {
      mixer->Stop(static_cast<int>(v));
      owners[v]->voice = -1;
      owners[v] = nullptr;
    }
  }
}

}  // namespace platform::audio
