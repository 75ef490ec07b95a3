#pragma once
// The scene-wide look: ambient light, fog and the sky. One per engine (engine.GetSystem<RenderSettings>()),
// kept across scene loads; the game's fog effect writes the linear fog distances while flying.

#include "platform/engine/Color.h"
#include "platform/engine/EngineSystem.h"

#include <memory>

namespace platform::engine {
class Engine;
}  // namespace platform::engine
namespace platform::render {
class Material;

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

class RenderSettings : public engine::EngineSystem {
 public:
  explicit RenderSettings(engine::Engine&) {}

  static RenderSettings& Current();      // of the current engine

  // How much of a surface's own colour is left at `distance` from the camera: 1 without fog or in
  // front of the fog, 0 where the fog is complete. The renderer blends towards fogColor by 1 - factor.
  float FogFactor(float distance) const;

  engine::Color ambientLight{0.2f, 0.2f, 0.2f, 1};
  bool fog = false;
  FogMode fogMode = FogMode::Linear;
  engine::Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogStartDistance = 0;            // linear fog
  float fogEndDistance = 300;
  float fogDensity = 0.01f;              // exponential fogs
  std::shared_ptr<Material> skybox;      // the sky's material; none: cameras clear to their colour
};
}  // namespace platform::render

