#pragma once
// The nearest thing a ray met.

#include "platform/engine/Vector3.h"

namespace platform::physics {
class Collider;
class Rigidbody;
}  // namespace platform::physics
namespace platform::engine {
class Object;
}  // namespace platform::engine

namespace platform::physics {
struct RaycastHit {
  engine::Vector3 point;                  // world space
  engine::Vector3 normal;                 // surface normal at the point, facing the ray's origin side
  float distance = 0;             // from the ray's origin
  Collider* collider = nullptr;
  engine::Object* object = nullptr;       // the collider's object
  Rigidbody* rigidbody = nullptr; // the collider's body, nullptr for a static collider
};

// Whether a query reports trigger volumes.
enum class QueryTriggers { UseGlobal, Collide, Ignore };
}  // namespace platform::physics

