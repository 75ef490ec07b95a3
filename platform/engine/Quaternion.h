#pragma once
// Rotations. Euler angles are in degrees, applied about z, then x, then y (the usual game-engine order),
// so a yaw of 180 turns the forward axis +z into -z.

#include "platform/engine/Vector3.h"

namespace platform::engine {

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quaternion() = default;
  constexpr Quaternion(float xv, float yv, float zv, float wv) : x(xv), y(yv), z(zv), w(wv) {}

  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
  static Quaternion Euler(Vector3 degrees);                       // from Euler angles in degrees
  static Quaternion Euler(float xDeg, float yDeg, float zDeg) { return Euler(Vector3{xDeg, yDeg, zDeg}); }
  static Quaternion AngleAxis(float degrees, Vector3 axis);       // rotation about an axis
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);  // t clamped to 0..1
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
  static float Angle(Quaternion a, Quaternion b);                 // degrees between two rotations
  static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

  Vector3 EulerAngles() const;                                    // degrees, each in [0, 360)
  Quaternion Inverse() const { return {-x, -y, -z, w}; }          // unit quaternions only
  Quaternion Normalized() const;

  constexpr Quaternion operator*(Quaternion q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
            w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  constexpr Vector3 operator*(Vector3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    const Vector3 q{x, y, z};
    const Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
  }
  constexpr bool operator==(const Quaternion&) const = default;
};

}  // namespace platform::engine
