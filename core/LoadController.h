#pragma once
// The loading scene's sequence: builds the track pool behind a progress bar whose colour blends from
// the start colour to the end colour, closes the overlay and loads the main scene.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"

#include <string>

namespace platform::ui {
class Image;
}  // namespace platform::ui

namespace core {
class LoadController : public platform::engine::Behaviour<LoadController> {
 public:
  static constexpr const char* kClassName = "LoadController";
  static void Register(platform::engine::ClassBuilder<LoadController>& b);

  void Start() override;
  void CallStart();      // the loading scene is shown
  void CallRun();        // starts building the pools
  void CheckProgress();  // the bar follows the pool, then the scene changes
  void NextScene();

  std::string nameSceneLoad = "MainGame";
  platform::engine::Object* poolTerrains = nullptr;
  platform::engine::Object* poolOthers = nullptr;
  platform::ui::Image* imgProgress = nullptr;
  platform::engine::Color colorStart{1, 0.55f, 0.1f, 1};
  platform::engine::Color colorEnd{0.2f, 0.85f, 0.3f, 1};
  platform::engine::Object* effectPanel = nullptr;
  bool startOnShow = true;  // the loading scene starts the sequence as soon as it is shown
};
}  // namespace core
