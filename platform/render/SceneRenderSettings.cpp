/*
 * Copies the component's fields into the engine's shared RenderSettings, on Awake and again at
 * each call of Apply. A field changed later has no effect on the picture until Apply runs.
 */
#include "platform/render/SceneRenderSettings.h"

#include "platform/engine/Engine.h"
#include "platform/render/RenderSettings.h"

namespace platform::render {

void SceneRenderSettings::Register(engine::ClassBuilder<SceneRenderSettings>& b) {
  b.Method("Apply", &SceneRenderSettings::Apply);
  b.Field("ambientLight", &SceneRenderSettings::ambientLight);
  b.Field("fog", &SceneRenderSettings::fog);
  b.Field("fogColor", &SceneRenderSettings::fogColor);
  b.Field("fogStartDistance", &SceneRenderSettings::fogStartDistance);
  b.Field("fogEndDistance", &SceneRenderSettings::fogEndDistance);
}

void SceneRenderSettings::Awake() { Apply(); }

void SceneRenderSettings::Apply() {
  RenderSettings& settings = GetObject().GetEngine().GetSystem<RenderSettings>();
  settings.ambientLight = ambientLight;
  settings.fog = fog;
  // The mode is written too, because only linear fog reads the two distances and the shared
  // settings may still hold another mode.
  settings.fogMode = FogMode::Linear;
  settings.fogColor = fogColor;
  settings.fogStartDistance = fogStartDistance;
  settings.fogEndDistance = fogEndDistance;
}

}  // namespace platform::render
