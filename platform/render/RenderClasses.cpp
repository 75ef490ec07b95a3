/*
 * Registers the component classes of the renderer; a new one gets its line here so that scene data
 * can name it before any instance exists.
 */
#include "platform/render/RenderClasses.h"

#include "platform/render/Camera.h"
#include "platform/render/CurvedWorld.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneRenderSettings.h"

namespace platform::render {

void RegisterRenderClasses() {
  engine::RegisterClass<Camera>();
  engine::RegisterClass<CurvedWorld>();
  engine::RegisterClass<Light>();
  engine::RegisterClass<MeshRenderer>();
  engine::RegisterClass<SceneRenderSettings>();
}

}  // namespace platform::render
