/*
 * Springs a road tile as a chain of timed moves, with one flag marking the phase under way.
 * OnCollisionEnter starts the sink; Update advances one phase per frame through RunPhase and hands
 * over from sink to rise, then leaves the drop to a delayed StartTrap. The phases share
 * parentTran's local height, so each starts where the previous one left it. OnEnable clears the
 * whole chain and restores the remembered place for the next pass.
 */
#include "track/BonusRoadDown.h"

#include "platform/engine/Layers.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collision.h"

#include <algorithm>

namespace track {
namespace {
constexpr float kRoundingSeconds = 1e-4f;
}  // namespace

void BonusRoadDown::Register(platform::engine::ClassBuilder<BonusRoadDown>& b) {
  b.Method("StartTrap", &BonusRoadDown::StartTrap);
  b.Ref("parentTran", &BonusRoadDown::parentTran);
  b.Field("timeFall", &BonusRoadDown::timeFall);
  b.Field("timeDownStart", &BonusRoadDown::timeDownStart);
  b.Field("timeDownEnd", &BonusRoadDown::timeDownEnd);
  b.Field("timeDownTrap", &BonusRoadDown::timeDownTrap);
  b.Field("speedDownStart", &BonusRoadDown::speedDownStart);
  b.Field("speedDownEnd", &BonusRoadDown::speedDownEnd);
  b.Field("speedDownTrap", &BonusRoadDown::speedDownTrap);
  b.Field("statusRun", &BonusRoadDown::statusRun);
  b.Field("runStart", &BonusRoadDown::runStart);
  b.Field("runEnd", &BonusRoadDown::runEnd);
  b.Field("runTrap", &BonusRoadDown::runTrap);
  b.Field("startRunStart", &BonusRoadDown::startRunStart);
  b.Field("startRunEnd", &BonusRoadDown::startRunEnd);
  b.Field("startRunTrap", &BonusRoadDown::startRunTrap);
  b.Field("percentPlay", &BonusRoadDown::percentPlay);
}

void BonusRoadDown::OnEnable() {
  statusRun = false;
  // A drop still pending from the previous pass would otherwise fire on the freshly restored tile.
  CancelInvoke(&BonusRoadDown::StartTrap);
  startRunStart = startRunEnd = startRunTrap = false;
  runStart = runEnd = runTrap = 0;
  // A tile that dropped on an earlier pass of its pooled segment would leave a hole in the road.
  if (parentTran && haveOrigin) parentTran->SetLocalPosition(originPoint);
  KeepOrigin();
}

void BonusRoadDown::KeepOrigin() {
  // Taken once only: a later call could find the tile sunk or dropped and would record that as its
  // place.
  if (haveOrigin || !parentTran) return;
  originPoint = parentTran->LocalPosition();
  haveOrigin = true;
}

void BonusRoadDown::OnCollisionEnter(const platform::physics::Collision& collision) {
  if (statusRun || !collision.object) return;
  if (platform::engine::Random::RangeInt(0, 100) >= percentPlay) return;
  if (collision.object->Layer() != platform::engine::Layers::NameToLayer("ZOD-Hero")) return;
  KeepOrigin();  // before the first move, should the tile have been enabled before it knew parentTran
  runStart = 0;
  statusRun = true;
  startRunStart = true;
}

void BonusRoadDown::Update() {
  if (startRunStart) {
    // With the default values the sink covers 0.2 s x 16 = 3.2 units and the rise 0.4 s x 8 = 3.2
    // units, so the tile ends level. Changing one time or speed without its counterpart leaves it
    // off its old height.
    if (RunPhase(runStart, timeDownStart, -speedDownStart)) {
      startRunStart = false;
      startRunEnd = true;
      runEnd = 0;
    }
  } else if (startRunEnd) {
    if (RunPhase(runEnd, timeDownEnd, speedDownEnd)) {
      startRunEnd = false;
      // The two ends of timeFall may be given in either order.
      const float low = std::min(timeFall.x, timeFall.y), high = std::max(timeFall.x, timeFall.y);
      Invoke(&BonusRoadDown::StartTrap, platform::engine::Random::RangeFloat(low, high));
    }
  } else if (startRunTrap) {
    if (RunPhase(runTrap, timeDownTrap, -speedDownTrap)) startRunTrap = false;
  }
}

bool BonusRoadDown::RunPhase(float& spent, float length, float speed) {
  // A length of zero or less ends the phase at once, without moving the tile.
  if (spent >= length) return true;
  float dt = std::min(platform::engine::Time::DeltaTime(), length - spent);
  // Frame times summed in float fall a hair short of the length: that hair belongs to this frame.
  const bool last = length - (spent + dt) < kRoundingSeconds;
  if (last) dt = length - spent;
  if (parentTran) {
    platform::engine::Vector3 p = parentTran->LocalPosition();
    p.y += speed * dt;
    parentTran->SetLocalPosition(p);
  }
  // Storing length itself on the last frame makes the test below exact, whatever the rounding of
  // the sum.
  spent = last ? length : spent + dt;
  return spent >= length;
}

void BonusRoadDown::StartTrap() {
  runTrap = 0;
  startRunTrap = true;
}
}  // namespace track
