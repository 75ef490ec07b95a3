#pragma once
// An axis-aligned box in world space: what a collider covers, for quick "is the runner inside this
// obstacle" tests.

#include "platform/engine/Vector3.h"

#include <cmath>

namespace platform::physics {

struct Bounds {
  engine::Vector3 center;   // middle of the box
  engine::Vector3 extents;  // half the size along each axis, never negative

  constexpr Bounds() = default;
  constexpr Bounds(engine::Vector3 middle, engine::Vector3 halfSize) : center(middle), extents(halfSize) {}

  constexpr engine::Vector3 Size() const { return extents * 2.0f; }
  constexpr engine::Vector3 Min() const { return center - extents; }
  constexpr engine::Vector3 Max() const { return center + extents; }
  // Points on the surface count as inside.
  bool Contains(engine::Vector3 point) const {
    return std::fabs(point.x - center.x) <= extents.x && std::fabs(point.y - center.y) <= extents.y &&
           std::fabs(point.z - center.z) <= extents.z;
  }
  bool Intersects(const Bounds& other) const {
    return std::fabs(center.x - other.center.x) <= extents.x + other.extents.x &&
           std::fabs(center.y - other.center.y) <= extents.y + other.extents.y &&
           std::fabs(center.z - other.center.z) <= extents.z + other.extents.z;
  }
};

}  // namespace platform::physics
