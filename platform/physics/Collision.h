#pragma once
// What a contact report carries: the other side of the contact and where the two touch.

#include "platform/engine/Vector3.h"

#include <cstddef>
#include <vector>

namespace platform::physics {
class Collider;
class Rigidbody;
}  // namespace platform::physics
namespace platform::engine {
class Object;
}  // namespace platform::engine

namespace platform::physics {
struct ContactPoint {
  engine::Vector3 point;                    // world space, midway between the two surfaces
  engine::Vector3 normal;                   // world space, unit length, from the other collider into this one
  float separation = 0;             // distance between the surfaces; negative while they overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  Collider* collider = nullptr;     // the other collider
  engine::Object* object = nullptr;         // the other collider's object
  Rigidbody* rigidbody = nullptr;   // the other collider's body, nullptr for a static collider
  Collider* thisCollider = nullptr; // the receiver's own collider in this contact
  engine::Vector3 relativeVelocity;         // the other body's velocity minus this one's, before the step
  std::vector<ContactPoint> contacts;  // empty when the contact ends

  std::size_t ContactCount() const { return contacts.size(); }
  const ContactPoint& GetContact(std::size_t index) const { return contacts[index]; }
};
}  // namespace platform::physics

