/*
 * Computes where a world point is drawn once the world is bent, and keeps the render registry
 * informed of whether the component is enabled.
 */
#include "platform/render/CurvedWorld.h"

#include "platform/engine/Engine.h"
#include "platform/render/RenderRegistry.h"

#include <algorithm>

namespace platform::render {

void CurvedWorld::Register(engine::ClassBuilder<CurvedWorld>& b) {
  b.Field("horizontalBend", &CurvedWorld::horizontalBend);
  b.Field("verticalBend", &CurvedWorld::verticalBend);
  b.Field("horizontalBias", &CurvedWorld::horizontalBias);
  b.Field("verticalBias", &CurvedWorld::verticalBias);
}

void CurvedWorld::OnEnable() { GetObject().GetEngine().GetSystem<RenderRegistry>().AddCurvedWorld(this); }

void CurvedWorld::OnDisable() { GetObject().GetEngine().GetSystem<RenderRegistry>().RemoveCurvedWorld(this); }

engine::Vector3 CurvedWorld::Bend(engine::Vector3 world, engine::Vector3 cameraPosition) const {
  const float ahead = world.z - cameraPosition.z;
  // Points behind the bias clamp to zero and stay straight. With bias 10 and bend 2, a point 110
  // ahead gives h = 100 and shifts by 2 * 0.001 * 10000 = 20.
  const float h = std::max(0.0f, ahead - horizontalBias);
  const float v = std::max(0.0f, ahead - verticalBias);
  return {world.x + horizontalBend * kScale * h * h, world.y + verticalBend * kScale * v * v, world.z};
}

}  // namespace platform::render
