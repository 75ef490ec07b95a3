#pragma once
// The bend of the rendered world: geometry ahead of the camera is pushed sideways and down by the
// square of its distance beyond a bias. Only the picture bends; physics and game positions stay
// straight. While the component is off (or its object hidden) the world is drawn flat.
//
//   ahead = world z - camera z
//   x += horizontalBend * 0.001 * max(0, ahead - horizontalBias)^2
//   y += verticalBend   * 0.001 * max(0, ahead - verticalBias)^2

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector3.h"
#include "platform/render/SlotList.h"

namespace platform::render {

class CurvedWorld : public engine::Behaviour<CurvedWorld> {
 public:
  static constexpr const char* kClassName = "CurvedWorld";
  static void Register(engine::ClassBuilder<CurvedWorld>& b);

  void OnEnable() override;
  void OnDisable() override;

  engine::Vector3 Bend(engine::Vector3 world, engine::Vector3 cameraPosition) const;  // where the renderer draws a world point

  float horizontalBend = 0;
  float verticalBend = 0;
  float horizontalBias = 0;   // metres ahead of the camera before the sideways bend starts
  float verticalBias = 0;     // metres ahead of the camera before the downward bend starts

  static constexpr float kScale = 0.001f;  // keeps bend values of a few units meaningful at road distances

 private:
  template <class> friend class SlotList;
  friend class RenderRegistry;
  ListSlot registrySlot;      // place in the render registry
};

}  // namespace platform::render
