/*
 * Cycles a lamp's material through a chain of delayed calls. Start takes the renderer and
 * schedules the first change; UpdateNewLight then picks the next colour from two flags, shows it
 * and schedules its own successor, so the light keeps going without a per-frame update.
 */
#include "track/ChangeLightFence.h"

#include "platform/engine/Random.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialField.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>

namespace track {
void ChangeLightFence::Register(platform::engine::ClassBuilder<ChangeLightFence>& b) {
  b.Method("UpdateNewLight", &ChangeLightFence::UpdateNewLight);
  b.Field("lightRed", &ChangeLightFence::lightRed);
  b.Field("lightGreen", &ChangeLightFence::lightGreen);
  b.Field("lightYellow", &ChangeLightFence::lightYellow);
  b.Field("timeChange", &ChangeLightFence::timeChange);
  b.Field("lightRedNow", &ChangeLightFence::lightRedNow);
  b.Field("lightYellowNow", &ChangeLightFence::lightYellowNow);
  b.Ref("myMesh", &ChangeLightFence::myMesh);
}

void ChangeLightFence::Start() {
  myMesh = GetComponent<platform::render::MeshRenderer>();
  // Read before the first Show, while the renderer still carries its own material.
  if (!lightRed && myMesh) lightRed = myMesh->GetMaterialShared();
  lightRedNow = true;
  ScheduleNext();
}

void ChangeLightFence::UpdateNewLight() {
  if (lightRedNow) {
    Show(lightGreen);
    lightRedNow = false;
    lightYellowNow = false;
  } else if (lightYellow && !lightYellowNow) {
    Show(lightYellow);
    lightYellowNow = true;
  } else {
    Show(lightRed);
    lightRedNow = true;
  }
  ScheduleNext();
}

void ChangeLightFence::Show(const std::shared_ptr<platform::render::Material>& material) {
  // A lamp colour the scene did not give leaves the lamp as it is rather than drawing it without one.
  if (myMesh && material) myMesh->SetMaterial(material);
}

void ChangeLightFence::ScheduleNext() {
  const float delay = platform::engine::Random::RangeFloat(timeChange.x, timeChange.y);
  // A negative bound in timeChange could draw a negative delay; it becomes an immediate change.
  Invoke(&ChangeLightFence::UpdateNewLight, std::max(0.0f, delay));
}
}  // namespace track
