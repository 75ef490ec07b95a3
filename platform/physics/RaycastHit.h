#pragma once
// The nearest thing a ray met.

#include "platform/engine/Vector3.h"

namespace engine {

class Collider;
class Object;
class Rigidbody;

struct RaycastHit {
  Vector3 point;                  // world space
  Vector3 normal;                 // surface normal at the point, facing the ray's origin side
  float distance = 0;             // from the ray's origin
  Collider* collider = nullptr;
  Object* object = nullptr;       // the collider's object
  Rigidbody* rigidbody = nullptr; // the collider's body, nullptr for a static collider
};

// Whether a query reports trigger volumes.
enum class QueryTriggers { UseGlobal, Collide, Ignore };

}  // namespace engine
