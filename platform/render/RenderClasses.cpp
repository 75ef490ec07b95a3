#include "platform/render/RenderClasses.h"

#include "platform/render/Camera.h"
#include "platform/render/CurvedWorld.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneRenderSettings.h"

namespace engine {

void RegisterRenderClasses() {
  RegisterClass<Camera>();
  RegisterClass<CurvedWorld>();
  RegisterClass<Light>();
  RegisterClass<MeshRenderer>();
  RegisterClass<SceneRenderSettings>();
}

}  // namespace engine
