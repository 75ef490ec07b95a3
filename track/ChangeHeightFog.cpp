#include "track/ChangeHeightFog.h"

#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

void ChangeHeightFog::Register(engine::ClassBuilder<ChangeHeightFog>& b) {
  b.Method("ResetValue", &ChangeHeightFog::ResetValue);
  b.Field("maxHeight", &ChangeHeightFog::maxHeight);
  b.Field("fogOrigin", &ChangeHeightFog::fogOrigin);
  b.Field("fogMinValue", &ChangeHeightFog::fogMinValue);
  b.Field("colorOrigin", &ChangeHeightFog::colorOrigin);
}

void ChangeHeightFog::ResetValue() {
  auto& settings = engine::RenderSettings::Current();
  settings.fogStartDistance = fogOrigin.x;
  settings.fogEndDistance = fogOrigin.y;
  if (matBGFakeCity) matBGFakeCity->SetColor("_Color", colorOrigin);
}
