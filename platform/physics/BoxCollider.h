#pragma once
// A box-shaped collider: `size` in the object's local frame around `center`, scaled with the object.

#include "platform/physics/Collider.h"

namespace platform::physics {

class BoxCollider : public engine::Behaviour<BoxCollider, Collider> {
 public:
  static constexpr const char* kClassName = "BoxCollider";
  static void Register(engine::ClassBuilder<BoxCollider>& b);

  engine::Vector3 LocalHalfExtents() const override { return size * 0.5f; }

  engine::Vector3 size = engine::Vector3::One();  // full size along each local axis
};

}  // namespace platform::physics
