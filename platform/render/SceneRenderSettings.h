#pragma once
// The scene's own look, written into the engine's render settings when the scene's object wakes:
// the ambient light and the linear fog. A scene without one keeps the settings it found.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"

namespace platform::render {

class SceneRenderSettings : public engine::Behaviour<SceneRenderSettings> {
 public:
  static constexpr const char* kClassName = "SceneRenderSettings";
  static void Register(engine::ClassBuilder<SceneRenderSettings>& b);

  void Awake() override;
  void Apply();

  engine::Color ambientLight{0.2f, 0.2f, 0.2f, 1};
  bool fog = false;
  engine::Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogStartDistance = 0;
  float fogEndDistance = 300;
};

}  // namespace platform::render
