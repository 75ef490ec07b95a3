#pragma once
// The main scene's resource holder: the effect players, the sound clips (made by the game's own
// synthesiser) and the icons, registered in the state record when it starts.

#include "platform/engine/Behaviour.h"

#include <memory>
#include <vector>

namespace engine {
class AudioSource;
class Text;
}  // namespace engine
namespace platform {
class AudioClip;
}

class ListResourcesGame : public engine::Behaviour<ListResourcesGame> {
 public:
  static constexpr const char* kClassName = "ListResourcesGame";
  static void Register(engine::ClassBuilder<ListResourcesGame>& b);

  void Start() override;

  std::vector<engine::AudioSource*> audioSource;  // the pool of effect players
  engine::Text* textWaitAMoment = nullptr;

 private:
  static void MakeClips();  // once per process: the clips live as long as the record that points at them
  static inline std::vector<std::shared_ptr<const platform::AudioClip>> clips;
  static inline std::vector<std::shared_ptr<const platform::AudioClip>> voices;  // "HeroVoice001" ..., by name
};
