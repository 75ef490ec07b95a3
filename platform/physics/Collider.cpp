#include "platform/physics/Collider.h"

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace engine {

const ClassInfo& Collider::StaticClass() {
  static ClassInfo* info = [] {
    auto* created = new ClassInfo(kClassName);  // lives for the whole process, like the class itself
    ClassBuilder<Collider> b(*created);
    b.Field("center", &Collider::center);
    b.Field("isTrigger", &Collider::isTrigger);
    ClassInfo::Register(created);
    return created;
  }();
  return *info;
}

engine::Bounds Collider::Bounds() const {
  Vector3 boxCenter, half;
  Quaternion rotation;
  WorldBox(boxCenter, rotation, half);
  // The world box of a turned box: each world axis collects the turned half sizes.
  const Vector3 ax = rotation * Vector3{half.x, 0, 0};
  const Vector3 ay = rotation * Vector3{0, half.y, 0};
  const Vector3 az = rotation * Vector3{0, 0, half.z};
  const Vector3 extents{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
                        std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                        std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
  return {boxCenter, extents};
}

Vector3 Collider::ClosestPoint(Vector3 point) const {
  Vector3 boxCenter, half;
  Quaternion rotation;
  WorldBox(boxCenter, rotation, half);
  Vector3 local = rotation.Inverse() * (point - boxCenter);
  local = {std::clamp(local.x, -half.x, half.x), std::clamp(local.y, -half.y, half.y), std::clamp(local.z, -half.z, half.z)};
  return boxCenter + rotation * local;
}

Rigidbody* Collider::AttachedRigidbody() const {
  return handle.state ? GetObject().GetEngine().GetSystem<PhysicsWorld>().BodyOf(*this) : nullptr;
}

bool Collider::InWorld() const { return handle.state && handle.state->enabled; }

void Collider::OnEnable() { GetObject().GetEngine().GetSystem<PhysicsWorld>().AddCollider(*this); }

void Collider::OnDisable() {
  if (handle.state) GetObject().GetEngine().GetSystem<PhysicsWorld>().RemoveCollider(*this);
}

void Collider::OnDestroy() {
  if (handle.state) GetObject().GetEngine().GetSystem<PhysicsWorld>().ForgetCollider(*this);
}

}  // namespace engine
