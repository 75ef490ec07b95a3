#pragma once
// The main scene's resource holder: the effect players, the sound clips (made by the game's own
// synthesiser), the icons and the catalogues of mission items, letters and reward icons, registered
// in the state record (the catalogues when it wakes, before any run is prepared; the rest when it starts).

#include "platform/engine/Behaviour.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::audio {
class AudioSource;
class AudioClip;
}  // namespace platform::audio
namespace platform::engine {
class Object;
}  // namespace platform::engine
namespace platform::ui {
class Text;
}  // namespace platform::ui

namespace core {
class ListResourcesGame : public platform::engine::Behaviour<ListResourcesGame> {
 public:
  static constexpr const char* kClassName = "ListResourcesGame";
  static void Register(platform::engine::ClassBuilder<ListResourcesGame>& b);

  void Awake() override;
  void Start() override;

  std::vector<platform::audio::AudioSource*> audioSource;  // the pool of effect players
  platform::ui::Text* textWaitAMoment = nullptr;
  std::vector<std::string> listIconBonus;        // pictures of the reward kinds, by kind (coins, keys, ...)
  std::vector<std::string> listIconMissions;     // pictures of the mission item kinds, by kind
  std::vector<platform::engine::Object*> listModelMissions;   // templates of the mission items, by kind
  std::vector<platform::engine::Object*> listModelChallenge;  // templates of the letters, each named after its letter

 private:
  static void MakeClips();  // once per process: the clips live as long as the record that points at them
  static inline std::vector<std::shared_ptr<const platform::audio::AudioClip>> clips;
  static inline std::vector<std::shared_ptr<const platform::audio::AudioClip>> voices;  // "HeroVoice001" ..., by name
};
}  // namespace core
