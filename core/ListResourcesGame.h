#pragma once
// The main scene's resource holder: the effect players, the sound clips (made by the game's own
// synthesiser) and the icons, registered in the state record when it starts.

#include "platform/engine/Behaviour.h"

#include <memory>
#include <vector>

namespace platform::audio {
class AudioSource;
class AudioClip;
}  // namespace platform::audio
namespace platform::ui {
class Text;
}  // namespace platform::ui

namespace core {
class ListResourcesGame : public platform::engine::Behaviour<ListResourcesGame> {
 public:
  static constexpr const char* kClassName = "ListResourcesGame";
  static void Register(platform::engine::ClassBuilder<ListResourcesGame>& b);

  void Start() override;

  std::vector<platform::audio::AudioSource*> audioSource;  // the pool of effect players
  platform::ui::Text* textWaitAMoment = nullptr;

 private:
  static void MakeClips();  // once per process: the clips live as long as the record that points at them
  static inline std::vector<std::shared_ptr<const platform::audio::AudioClip>> clips;
};
}  // namespace core
