#pragma once
// The main scene's resource holder: the effect players, the sound clips (made by the game's own
// synthesiser), the icons and the catalogues of mission items, letters and reward icons, registered
// in the state record (the catalogues when it wakes, before any run is prepared; the rest when it starts).

#include "platform/engine/Behaviour.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class Object;
class Text;
}  // namespace engine
namespace platform {
class AudioClip;
}

class ListResourcesGame : public engine::Behaviour<ListResourcesGame> {
 public:
  static constexpr const char* kClassName = "ListResourcesGame";
  static void Register(engine::ClassBuilder<ListResourcesGame>& b);

  void Awake() override;
  void Start() override;

  std::vector<engine::AudioSource*> audioSource;  // the pool of effect players
  engine::Text* textWaitAMoment = nullptr;
  std::vector<std::string> listIconBonus;        // pictures of the reward kinds, by kind (coins, keys, ...)
  std::vector<std::string> listIconMissions;     // pictures of the mission item kinds, by kind
  std::vector<engine::Object*> listModelMissions;   // templates of the mission items, by kind
  std::vector<engine::Object*> listModelChallenge;  // templates of the letters, each named after its letter

 private:
  static void MakeClips();  // once per process: the clips live as long as the record that points at them
  static inline std::vector<std::shared_ptr<const platform::AudioClip>> clips;
  static inline std::vector<std::shared_ptr<const platform::AudioClip>> voices;  // "HeroVoice001" ..., by name
};
