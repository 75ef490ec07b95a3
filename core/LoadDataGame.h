#pragma once
// Counts the starts of the game and loads the profile as soon as the main scene is created, before
// any other component of the scene starts.

#include "platform/engine/Behaviour.h"

class LoadDataGame : public engine::Behaviour<LoadDataGame> {
 public:
  static constexpr const char* kClassName = "LoadDataGame";
  static void Register(engine::ClassBuilder<LoadDataGame>& b);

  void Awake() override;

  static constexpr int kMaxStarts = 1000;  // the count of starts stops here
  engine::Object* listResources = nullptr;  // the scene's resource holder
};
