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
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioSource;
class Engine;

class AudioSystem : public EngineSystem {
 public:
  static constexpr int kDefaultVoices = 32;

  explicit AudioSystem(Engine& owner);
  ~AudioSystem() override;

  void SetMixer(std::unique_ptr<platform::Mixer> mixer);  // owned from now on; playing sounds stop
  void UseMixer(platform::Mixer& mixer);                  // not owned: it must outlive this system
  platform::Mixer& GetMixer() { return *mixer; }
  const platform::Mixer& GetMixer() const { return *mixer; }

  void AddClip(platform::AudioClipPtr clip);              // by its name; replaces one of the same name
  platform::AudioClipPtr FindClip(std::string_view name) const;
  // The registered owner of `clip` when it is registered, else a pointer that does not own it.
  platform::AudioClipPtr ShareClip(const platform::AudioClip* clip) const;

  int BusyVoices() const;                                 // voices playing for a source

  void EndFrame() override;
  void ComponentRemoved(Component* component) override;

 private:
  friend class AudioSource;
  bool Start(AudioSource& source, platform::AudioClipPtr clip);  // false when there is no voice at all
  void Release(AudioSource& source);                             // stops its voice
  void Sync(AudioSource& source);                                // volume and pitch to its voice
  bool Owns(const AudioSource& source) const;
  int PickVoice() const;
  void DropAll();

  Engine& engine;
  std::unique_ptr<platform::Mixer> ownedMixer;            // the mixer when this system owns it
  platform::Mixer* mixer = nullptr;                       // the mixer in use, never null
  std::vector<AudioSource*> owners;                       // per voice: the source playing on it
  std::vector<std::uint64_t> started;                     // per voice: when its sound started (a counter)
  std::uint64_t startCounter = 0;
  std::map<std::string, platform::AudioClipPtr, std::less<>> clips;
};

}  // namespace engine
