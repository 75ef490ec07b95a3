/*
 * Scales the scene's fog distances and the backdrop's opacity by the main character's height
 * during the flyScene state. FixedUpdate recomputes both from the ground values at each step, so
 * nothing accumulates and a descent undoes a climb. The fog settings and the material keep the
 * last values written once that state ends, which is why ResetValue has to put the ground values
 * back.
 */
#include "track/ChangeHeightFog.h"

#include "core/Modules.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialField.h"
#include "platform/render/RenderSettings.h"

#include <algorithm>

namespace track {
void ChangeHeightFog::Register(platform::engine::ClassBuilder<ChangeHeightFog>& b) {
  b.Method("ResetValue", &ChangeHeightFog::ResetValue);
  b.Field("maxHeight", &ChangeHeightFog::maxHeight);
  b.Field("fogOrigin", &ChangeHeightFog::fogOrigin);
  b.Field("fogMinValue", &ChangeHeightFog::fogMinValue);
  b.Field("colorOrigin", &ChangeHeightFog::colorOrigin);
  b.Field("matBGFakeCity", &ChangeHeightFog::matBGFakeCity);
}

void ChangeHeightFog::FixedUpdate() {
  if (!core::Modules::mainCharacter || core::Modules::statusGame != core::StatusGame::flyScene) return;
  // A height of no metres would divide by zero: the effect is then complete at once.
  const float h = maxHeight > 0 ? core::Modules::mainCharacter->Position().y / maxHeight : 1.0f;
  auto& settings = platform::render::RenderSettings::Current();
  // With the defaults, a height of 25 gives h = 0.5 and fog from 35 to 65; at 50 the start reaches
  // 0 and the end is held at 30.
  settings.fogStartDistance = std::max(fogMinValue.x, fogOrigin.x - h * fogOrigin.x);
  settings.fogEndDistance = std::max(fogMinValue.y, fogOrigin.y - h * fogOrigin.y);
  if (matBGFakeCity) {
    platform::engine::Color c = colorOrigin;
    // Heights above maxHeight or below zero would take the alpha out of its 0..1 range.
    c.a = std::clamp(1.0f - h, 0.0f, 1.0f);
    matBGFakeCity->SetMainColor(c);
  }
}

void ChangeHeightFog::ResetValue() {
  auto& settings = platform::render::RenderSettings::Current();
  settings.fogStartDistance = fogOrigin.x;
  settings.fogEndDistance = fogOrigin.y;
  if (matBGFakeCity) matBGFakeCity->SetMainColor(colorOrigin);
}
}  // namespace track
