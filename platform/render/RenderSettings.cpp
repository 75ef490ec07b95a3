#include "platform/render/RenderSettings.h"

#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace platform::render {

RenderSettings& RenderSettings::Current() { return engine::Engine::Current().GetSystem<RenderSettings>(); }

float RenderSettings::FogFactor(float distance) const {
  if (!fog) return 1;
  distance = std::max(0.0f, distance);
  float f = 1;
  switch (fogMode) {
    case FogMode::Linear:
      // An end at or before the start is a wall: clear in front of the start, full fog behind it.
      if (fogEndDistance <= fogStartDistance) return distance < fogStartDistance ? 1.0f : 0.0f;
      f = (fogEndDistance - distance) / (fogEndDistance - fogStartDistance);
      break;
    case FogMode::Exponential:
      f = std::exp(-fogDensity * distance);
      break;
    case FogMode::ExponentialSquared: {
      const float d = fogDensity * distance;
      f = std::exp(-d * d);
      break;
    }
  }
  return std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : 0.0f;
}

}  // namespace platform::render
