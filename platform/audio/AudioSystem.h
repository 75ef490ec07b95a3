#pragma once
// The engine's sound: owns the mixer in use (a silent one by default, for headless runs and tests;
// the desktop hands over its SDL output), gives voices to playing AudioSources, moves a silent mixer
// on with each frame's real time, sends volume and pitch changes, and frees a source's voice when it
// stops, ends or goes away. When every voice is busy a new sound cuts off the oldest one, preferring
// one that is not looping. Also keeps the game's clips by name.

#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"
#include "platform/engine/EngineSystem.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform::audio {
class AudioSource;
}  // namespace platform::audio
namespace platform::engine {
class Engine;
}  // namespace platform::engine

namespace platform::audio {
class AudioSystem : public engine::EngineSystem {
 public:
  static constexpr int kDefaultVoices = 32;

  explicit AudioSystem(engine::Engine& owner);
  ~AudioSystem() override;

  void SetMixer(std::unique_ptr<audio::Mixer> mixer);  // owned from now on; playing sounds stop
  void UseMixer(audio::Mixer& mixer);                  // not owned: it must outlive this system
  audio::Mixer& GetMixer() { return *mixer; }
  const audio::Mixer& GetMixer() const { return *mixer; }

  void AddClip(audio::AudioClipPtr clip);              // by its name; replaces one of the same name
  audio::AudioClipPtr FindClip(std::string_view name) const;
  // FindClip for a name that data gives (a scene, a template): a name no clip has is logged as an
  // error the first time it is asked for, so a sound that never plays is noticed once, not every time.
  audio::AudioClipPtr FindNamedClip(std::string_view name);
  // The registered owner of `clip` when it is registered, else a pointer that does not own it.
  audio::AudioClipPtr ShareClip(const audio::AudioClip* clip) const;

  int BusyVoices() const;                                 // voices playing for a source

  void EndFrame() override;
  void ComponentRemoved(engine::Component* component) override;

 private:
  friend class AudioSource;
  bool Start(AudioSource& source, audio::AudioClipPtr clip);  // false when there is no voice at all
  void Release(AudioSource& source);                             // stops its voice
  void Sync(AudioSource& source);                                // volume and pitch to its voice
  bool Owns(const AudioSource& source) const;
  int PickVoice() const;
  void DropAll();

  engine::Engine& engine;
  std::unique_ptr<audio::Mixer> ownedMixer;            // the mixer when this system owns it
  audio::Mixer* mixer = nullptr;                       // the mixer in use, never null
  std::vector<AudioSource*> owners;                       // per voice: the source playing on it
  std::vector<std::uint64_t> started;                     // per voice: when its sound started (a counter)
  std::uint64_t startCounter = 0;
  std::map<std::string, audio::AudioClipPtr, std::less<>> clips;
  std::set<std::string, std::less<>> reportedMissing;     // names FindNamedClip has logged
};
}  // namespace platform::audio

