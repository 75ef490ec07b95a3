/*
 * Makes, blends and measures rotations held as quaternions, and converts them to and from Euler
 * angles. Euler multiplies three AngleAxis turns and EulerAngles takes that product apart, so both
 * must keep one axis order. RotateTowards measures with Angle, then steps with Slerp.
 */
#include "platform/engine/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace platform::engine {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

// fmod keeps the sign, so -30 is lifted to 330. Results within 1e-4 of a full turn become 0, which
// hides rounding noise just below zero.
float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f - 1e-4f) d = 0;
  return d;
}
}  // namespace

Quaternion Quaternion::Euler(Vector3 degrees) {
  // q = qy * qx * qz: roll first, then pitch, then yaw.
  const Quaternion qx = AngleAxis(degrees.x, Vector3::Right());
  const Quaternion qy = AngleAxis(degrees.y, Vector3::Up());
  const Quaternion qz = AngleAxis(degrees.z, Vector3::Forward());
  return (qy * qx * qz).Normalized();
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  const Vector3 n = axis.Normalized();
  const float half = degrees * kDegToRad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.Normalized();
  if (f.SqrMagnitude() < 1e-10f) return Identity();
  Vector3 r = Vector3::Cross(up, f).Normalized();
  // An up parallel to f gives no right axis; the forward axis stands in for it.
  if (r.SqrMagnitude() < 1e-10f) r = Vector3::Cross(Vector3::Forward(), f).Normalized();
  const Vector3 u = Vector3::Cross(f, r);
  // Rotation matrix with columns r, u, f to a quaternion.
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  // The tests pick a component well away from zero to divide by. A yaw of 180 has w = 0 and trace
  // -1, so the m11 branch runs with s = 4 and y = 1.
  if (trace > 0) {
    const float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float cosTheta = Dot(a, b);
  // q and -q are the same rotation; flipping b takes the shorter way round.
  if (cosTheta < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    cosTheta = -cosTheta;
  }
  // Nearly equal inputs bring sinTheta close to zero, so blend linearly instead of dividing by it.
  if (cosTheta > 0.9995f) {
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .Normalized();
  }
  const float theta = std::acos(cosTheta);
  const float sinTheta = std::sin(theta);
  const float wa = std::sin((1 - t) * theta) / sinTheta;
  const float wb = std::sin(t * theta) / sinTheta;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The absolute value makes q and -q equal, and the cap keeps rounding from taking acos out of
  // its domain.
  const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRadToDeg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  const float angle = Angle(from, to);
  // Keeps the division below away from zero. For rotations 180 apart, a maxDegrees of 45 gives t =
  // 0.25.
  if (angle <= 1e-4f) return to;
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quaternion Quaternion::Normalized() const {
  const float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-9f) return Identity();
  return {x / m, y / m, z / m, w / m};
}

Vector3 Quaternion::EulerAngles() const {
  // Inverse of q = qy * qx * qz: pitch from the forward axis' height, yaw and roll from the rest.
  const float sinPitch = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
  float pitch, yaw, roll;
  // Near straight up or down, yaw and roll turn about one axis and can't be told apart, so roll
  // becomes 0 and yaw takes it all.
  if (std::fabs(sinPitch) > 0.9999f) {
    pitch = std::copysign(90.0f, sinPitch);
    yaw = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg;
    roll = 0;
  } else {
    pitch = std::asin(sinPitch) * kRadToDeg;
    yaw = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
    roll = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
  }
  return {WrapDegrees(pitch), WrapDegrees(yaw), WrapDegrees(roll)};
}

}  // namespace platform::engine
