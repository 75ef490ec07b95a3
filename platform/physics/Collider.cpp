/*
 * Derives a collider's world bounds and nearest point from the turned box that WorldBox fills in,
 * and passes enabling, disabling and destruction on to PhysicsWorld. The link between the two is
 * handle.state, which starts null; disabling, destroying and the body lookup test it first and do
 * not call the world without it.
 */
#include "platform/physics/Collider.h"

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace platform::physics {

const engine::ClassInfo& Collider::StaticClass() {
  // The lambda runs on the first call only, so the class is registered once and later calls return
  // the same object.
  static engine::ClassInfo* info = [] {
    auto* created = new engine::ClassInfo(kClassName);  // lives for the whole process, like the class itself
    engine::ClassBuilder<Collider> b(*created);
    b.Field("center", &Collider::center);
    b.Field("isTrigger", &Collider::isTrigger);
    engine::ClassInfo::Register(created);
    return created;
  }();
  return *info;
}

physics::Bounds Collider::Bounds() const {
  engine::Vector3 boxCenter, half;
  engine::Quaternion rotation;
  WorldBox(boxCenter, rotation, half);
  // The world box of a turned box: each world axis collects the turned half sizes.
  const engine::Vector3 ax = rotation * engine::Vector3{half.x, 0, 0};
  const engine::Vector3 ay = rotation * engine::Vector3{0, half.y, 0};
  const engine::Vector3 az = rotation * engine::Vector3{0, 0, half.z};
  // A turned axis can point the negative way, so signs are dropped before adding: half sizes (2,
  // 1, 1) turned 90 degrees about y give extents (1, 1, 2).
  const engine::Vector3 extents{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
                        std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                        std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
  return {boxCenter, extents};
}

engine::Vector3 Collider::ClosestPoint(engine::Vector3 point) const {
  engine::Vector3 boxCenter, half;
  engine::Quaternion rotation;
  WorldBox(boxCenter, rotation, half);
  // In the box's own frame each coordinate clamps independently, and a point inside comes back
  // unchanged. The half sizes must not be negative, because std::clamp needs its lower bound no
  // greater than its upper.
  engine::Vector3 local = rotation.Inverse() * (point - boxCenter);
  local = {std::clamp(local.x, -half.x, half.x), std::clamp(local.y, -half.y, half.y), std::clamp(local.z, -half.z, half.z)};
  return boxCenter + rotation * local;
}

Rigidbody* Collider::AttachedRigidbody() const {
  return handle.state ? GetObject().GetEngine().GetSystem<PhysicsWorld>().BodyOf(*this) : nullptr;
}

// Having a state is not enough, as its enabled flag can be false.
bool Collider::InWorld() const { return handle.state && handle.state->enabled; }

void Collider::OnEnable() { GetObject().GetEngine().GetSystem<PhysicsWorld>().AddCollider(*this); }

void Collider::OnDisable() {
  if (handle.state) GetObject().GetEngine().GetSystem<PhysicsWorld>().RemoveCollider(*this);
}

void Collider::OnDestroy() {
  if (handle.state) GetObject().GetEngine().GetSystem<PhysicsWorld>().ForgetCollider(*this);
}

}  // namespace platform::physics
