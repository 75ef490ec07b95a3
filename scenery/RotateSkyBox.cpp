/*
 * Computes the sky's angle from the total game time instead of adding up steps, so the frame rate
 * does not affect it.
 */
#include "scenery/RotateSkyBox.h"

#include "core/Modules.h"
#include "platform/engine/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialField.h"
#include "platform/render/MeshRenderer.h"

namespace scenery {
void RotateSkyBox::Register(platform::engine::ClassBuilder<RotateSkyBox>& b) {
  b.Field("myMatSky", &RotateSkyBox::myMatSky);
  b.Field("speed", &RotateSkyBox::speed);
}

void RotateSkyBox::Start() {
  if (myMatSky) return;
  if (auto* renderer = GetComponent<platform::render::MeshRenderer>()) myMatSky = renderer->GetMaterialShared();
}

void RotateSkyBox::Update() {
  // Skipped frames are not made up gradually: when updates resume, the angle jumps to the one for
  // the current time.
  if (core::Modules::reducedEffect >= 2 || !myMatSky) return;
  myMatSky->SetFloat("_Rotation", static_cast<float>(platform::engine::Time::GameTime()) * speed);
}
}  // namespace scenery
