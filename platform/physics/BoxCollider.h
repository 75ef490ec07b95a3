#pragma once
// A box-shaped collider: `size` in the object's local frame around `center`, scaled with the object.

#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public Behaviour<BoxCollider, Collider> {
 public:
  static constexpr const char* kClassName = "BoxCollider";
  static void Register(ClassBuilder<BoxCollider>& b);

  Vector3 LocalHalfExtents() const override { return size * 0.5f; }

  Vector3 size = Vector3::One();  // full size along each local axis
};

}  // namespace engine
