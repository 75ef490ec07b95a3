#pragma once
// The base of every collision volume. A collider follows its object's world placement; with a
// Rigidbody on its object or an ancestor it belongs to that body (solid colliders move with it,
// triggers ride along), without one it is static, or moved from its transform when the object moves
// (the track's segments move every frame).
//
// Settings (centre, size, trigger flag) are read again before every physics step and query, so
// changing them takes effect at once for the next step. Switching the component off or hiding its
// object removes it from the world; contacts it had simply stop (no exit report).

#include "platform/engine/Behaviour.h"
#include "platform/physics/Bounds.h"

namespace platform::physics {

class PhysicsWorld;
class Rigidbody;
struct ColliderState;

class Collider : public engine::Component {
 public:
  static constexpr const char* kClassName = "Collider";
  static const engine::ClassInfo& StaticClass();

  Collider() = default;
  Collider(const Collider& other) = default;  // settings only: the world's state is never copied

  // World-space axis-aligned box around the collider.
  physics::Bounds Bounds() const;
  // The point of the collider nearest to `point` (the point itself when inside).
  engine::Vector3 ClosestPoint(engine::Vector3 point) const;
  // The body this collider belongs to while it is in the world, nullptr when static.
  Rigidbody* AttachedRigidbody() const;
  bool InWorld() const;
  // The box in world space: its centre, its rotation and its half size along its own axes.
  void WorldBox(engine::Vector3& boxCenter, engine::Quaternion& rotation, engine::Vector3& halfExtents) const;

  // Half the box size in the object's own (unscaled) frame.
  virtual engine::Vector3 LocalHalfExtents() const = 0;

 public:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  engine::Vector3 center;         // centre of the volume in the object's local frame
  bool isTrigger = false; // reports overlaps (OnTriggerEnter/Exit) instead of pushing

 private:
  friend class PhysicsWorld;
  // The world's bookkeeping for this collider; a copy starts without one.
  struct StateHandle {
    physics::ColliderState* state = nullptr;
    StateHandle() = default;
    StateHandle(const StateHandle&) {}
    StateHandle& operator=(const StateHandle&) = delete;
  };
  StateHandle handle;
};

}  // namespace platform::physics
