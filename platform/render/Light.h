#pragma once
// A light on its object; a directional light shines along the object's forward axis.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/engine/Layers.h"
#include "platform/render/SlotList.h"

namespace platform::render {

enum class LightType { Directional = 0, Point = 1, Spot = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public engine::Behaviour<Light> {
 public:
  static constexpr const char* kClassName = "Light";
  static void Register(engine::ClassBuilder<Light>& b);

  void OnEnable() override;
  void OnDisable() override;

  LightType type = LightType::Directional;
  engine::Color color = engine::Color::White();
  float intensity = 1;
  float range = 10;                                 // point and spot lights, metres
  float spotAngle = 30;                             // degrees
  LightShadows shadows = LightShadows::None;
  float shadowStrength = 1;
  std::uint32_t cullingMask = engine::Layers::kEverything;  // layers it lights

 private:
  template <class> friend class SlotList;
  friend class RenderRegistry;
  ListSlot registrySlot;                            // place in the render registry
};

}  // namespace platform::render
