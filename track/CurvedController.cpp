/*
 * Bends the drawn world by moving four parameters of the CurvedWorld effect a little at each
 * physics step. FixedUpdate passes each parameter to Drift with its own flag, rate and bounds, so
 * the four reach their bounds and turn independently. Start fetches the effect that FixedUpdate
 * depends on; without it nothing moves.
 */
#include "track/CurvedController.h"

#include "core/Modules.h"
#include "platform/engine/Random.h"
#include "platform/render/CurvedWorld.h"

namespace track {
void CurvedController::Register(platform::engine::ClassBuilder<CurvedController>& b) {
  b.Ref("myCurved", &CurvedController::myCurved);
  b.Field("minXBend", &CurvedController::minXBend);
  b.Field("maxXBend", &CurvedController::maxXBend);
  b.Field("minYBend", &CurvedController::minYBend);
  b.Field("maxYBend", &CurvedController::maxYBend);
  b.Field("minXBias", &CurvedController::minXBias);
  b.Field("maxXBias", &CurvedController::maxXBias);
  b.Field("minYBias", &CurvedController::minYBias);
  b.Field("maxYBias", &CurvedController::maxYBias);
  b.Field("speedXBend", &CurvedController::speedXBend);
  b.Field("speedYBend", &CurvedController::speedYBend);
  b.Field("speedXBias", &CurvedController::speedXBias);
  b.Field("speedYBias", &CurvedController::speedYBias);
  b.Field("mesRunXBend", &CurvedController::mesRunXBend);
  b.Field("mesRunYBend", &CurvedController::mesRunYBend);
  b.Field("mesRunXBias", &CurvedController::mesRunXBias);
  b.Field("mesRunYBias", &CurvedController::mesRunYBias);
  b.Field("valueXBend", &CurvedController::valueXBend);
  b.Field("valueYBend", &CurvedController::valueYBend);
  b.Field("valueXBias", &CurvedController::valueXBias);
  b.Field("valueYBias", &CurvedController::valueYBias);
}

void CurvedController::Start() {
  // Hiding the object takes the effect out of the renderer's list: the world is drawn flat until
  // the settings dialog shows the object again.
  if (core::Modules::curvedWorld == 0) GetObject().SetActive(false);
  // Fetched even when the object has just been hidden, so that the drift has its effect once the
  // object is shown again.
  myCurved = GetComponent<platform::render::CurvedWorld>();
}

void CurvedController::FixedUpdate() {
  // Pause (time scale 0) runs no physics steps, and every other state keeps the current shape.
  if (core::Modules::statusGame != core::StatusGame::play || !myCurved) return;
  Drift(myCurved->horizontalBend, mesRunXBend, valueXBend, speedXBend, minXBend, maxXBend);
  Drift(myCurved->verticalBend, mesRunYBend, valueYBend, speedYBend, minYBend, maxYBend);
  Drift(myCurved->horizontalBias, mesRunXBias, valueXBias, speedXBias, minXBias, maxXBias);
  Drift(myCurved->verticalBias, mesRunYBias, valueYBias, speedYBias, minYBias, maxYBias);
}

void CurvedController::Drift(float& parameter, bool& running, float& rate, platform::engine::Vector2 range, float minimum,
                             float maximum) {
  if (!running) {
    // The run speed is read only here: a change of speedGame during a drift takes effect at the
    // next draw. A draw of 0.01 at speed 2 gives 0.02 per step, about 50 steps to cover a distance
    // of 1.
    rate = platform::engine::Random::RangeFloat(range.x, range.y) * core::Modules::speedGame;
    running = true;
    return;
  }
  parameter += rate;
  // Clearing the flag makes the next step draw a new rate. If that rate points outwards again, the
  // parameter is clamped back to the same bound and another is drawn, until one leads inwards.
  if (parameter > maximum) {
    parameter = maximum;
    running = false;
  } else if (parameter < minimum) {
    parameter = minimum;
    running = false;
  }
}
}  // namespace track
