#pragma once
// Counts the starts of the game and loads the profile as soon as the main scene is created, before
// any other component of the scene starts.

#include "platform/engine/Behaviour.h"

namespace core {
class LoadDataGame : public platform::engine::Behaviour<LoadDataGame> {
 public:
  static constexpr const char* kClassName = "LoadDataGame";
  static void Register(platform::engine::ClassBuilder<LoadDataGame>& b);

  void Awake() override;

  static constexpr int kMaxStarts = 1000;  // the count of starts stops here
  platform::engine::Object* listResources = nullptr;  // the scene's resource holder
};
}  // namespace core
