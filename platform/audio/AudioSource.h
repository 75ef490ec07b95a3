#pragma once
// A sound player on a scene object: a clip (given directly or by name from the AudioSystem's clips),
// volume, pitch, looping, mute, and Play / Stop / Pause. Playing takes a voice of the engine's mixer
// through the AudioSystem; a clip that plays once keeps IsPlaying true until it has played out, a loop
// until it is stopped. Sound goes on while the time scale is 0, as the game pauses only what it means to.
// Disabling the source (or hiding its object) stops it; with playOnAwake it starts again when enabled.

#include "platform/audio/AudioClip.h"
#include "platform/engine/Behaviour.h"

#include <string>

namespace platform::audio {

class AudioSystem;

class AudioSource : public engine::Behaviour<AudioSource> {
 public:
  static constexpr const char* kClassName = "AudioSource";
  static void Register(engine::ClassBuilder<AudioSource>& b);

  AudioSource() = default;
  AudioSource(const AudioSource& other);  // settings only: a copy is silent until it plays

  // Gives the source a clip that the caller keeps alive while it may play (the game's clips live for
  // the whole process); a clip registered with the AudioSystem is shared instead. nullptr clears it.
  void SetClip(const audio::AudioClip* value);
  const audio::AudioClip* Clip() const { return clip.get(); }

  void Play();                  // from the start, replacing what this source plays
  void Stop();
  void Pause();                 // keeps the place in the clip; IsPlaying is false while paused
  void UnPause();
  bool IsPlaying() const;
  bool IsPaused() const { return paused && voice >= 0; }
  float Time() const;           // seconds into the clip, 0 when not playing
  int Voice() const { return voice; }  // the mixer voice in use, -1 when none

 public:
  void OnEnable() override;
  void OnDisable() override;  // also runs when the source is destroyed while shown

  audio::AudioClipPtr clip;  // the sound; when empty, `clipName` is looked up on Play
  std::string clipName;         // a clip registered with the AudioSystem
  float volume = 1;             // 0..1
  float pitch = 1;              // playback speed (2: an octave up)
  bool loop = false;            // read when playing starts
  bool playOnAwake = true;      // plays when enabled
  bool mute = false;            // plays on, silently

 private:
  friend class AudioSystem;
  AudioSystem* System() const;

  int voice = -1;               // owned voice of the mixer, -1 when none
  bool paused = false;          // the voice is held (pitch and volume 0)
  float sentVolume = -1;        // what the voice was last given, to send only changes
  float sentPitch = -1;
};

}  // namespace platform::audio
