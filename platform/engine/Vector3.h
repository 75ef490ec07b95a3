/*
 * Float vector arithmetic in which operands are passed and returned by value, so only the compound
 * assignments change a vector in place. Lengths, distances and unit directions all rest on
 * Magnitude. Normalized and MoveTowards check for very short vectors before they divide, while the
 * plain division operator does not check its divisor.
 */
#pragma once
// Three floats with the usual vector operations: positions, directions and scales.

#include <cmath>

namespace platform::engine {

struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float xv, float yv, float zv) : x(xv), y(yv), z(zv) {}

  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Forward() { return {0, 0, 1}; }
  static constexpr Vector3 Right() { return {1, 0, 0}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  // Compares exactly, component by component; for computed positions, test Distance against a
  // small limit instead.
  constexpr bool operator==(const Vector3&) const = default;

  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 Normalized() const {
    const float m = Magnitude();
    // A vector no longer than 0.00001 gives zero, not a unit vector, so callers must expect a
    // result without direction.
    return m > 1e-5f ? *this / m : Zero();
  }

  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters: Right crossed with Up gives Forward (0, 0, 1), and swapping the two gives its
  // negative.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    // Clamping keeps the result between the ends: t = 1.5 gives b.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
  }
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  // Moves `current` towards `target` by at most `maxDelta`, landing exactly on it when closer.
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    const Vector3 d = target - current;
    const float m = d.Magnitude();
    // The second test keeps the division below away from a length near zero. From the origin to
    // (10, 0, 0) with maxDelta 3 the result is (3, 0, 0).
    if (m <= maxDelta || m < 1e-9f) return target;
    return current + d / m * maxDelta;
  }
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

}  // namespace platform::engine
