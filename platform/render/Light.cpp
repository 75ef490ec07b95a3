/*
 * Makes a light known to the render registry while it is enabled: OnEnable hands over a bare
 * pointer to the component and OnDisable asks for its removal, while Register binds fields to
 * names.
 */
#include "platform/render/Light.h"

#include "platform/engine/Engine.h"
#include "platform/render/RenderRegistry.h"

namespace platform::render {

void Light::Register(engine::ClassBuilder<Light>& b) {
  b.Field("type", &Light::type);
  b.Field("color", &Light::color);
  b.Field("intensity", &Light::intensity);
  b.Field("range", &Light::range);
  b.Field("shadows", &Light::shadows);
  b.Field("cullingMask", &Light::cullingMask);
}

void Light::OnEnable() { GetObject().GetEngine().GetSystem<RenderRegistry>().AddLight(this); }

void Light::OnDisable() { GetObject().GetEngine().GetSystem<RenderRegistry>().RemoveLight(this); }

}  // namespace platform::render
