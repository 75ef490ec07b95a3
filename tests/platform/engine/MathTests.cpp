/*
 * Checks the rotation, rounding and random number helpers with fixed inputs, without an engine.
 */
#include "platform/engine/Quaternion.h"
#include "platform/engine/Random.h"

#include <gtest/gtest.h>

namespace platform::engine::test {

namespace {

TEST(MathTest, EulerAnglesRoundTripAndYawTurnsForward) {
  const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 180, 0}, {45, 270, 0}, {300, 45, 120}};
  for (const Vector3& e : cases) {
    const Quaternion q = Quaternion::Euler(e);
    const Quaternion back = Quaternion::Euler(q.EulerAngles());
    // Compares the rotations and not the angle triples, since different Euler angles can describe
    // the same rotation.
    EXPECT_LT(Quaternion::Angle(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
  }
  const Vector3 f = Quaternion::Euler(0, 90, 0) * Vector3::Forward();
  EXPECT_NEAR(f.x, 1, 1e-5);
  EXPECT_NEAR(f.z, 0, 1e-5);
  const Vector3 l = Quaternion::LookRotation({0, 0, -1}) * Vector3::Forward();
  EXPECT_NEAR(l.z, -1, 1e-5);
}

// A tie goes to the even neighbour, so 1.5 and 2.5 both give 2, and -0.5 gives 0; other values go
// to the nearest whole number.
TEST(MathTest, RoundingSendsHalvesToTheEvenNeighbour) {
  const struct { double in; int out; } cases[] = {
      {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}};
  for (const auto& c : cases) EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
}

TEST(MathTest, RandomRangesAndReplays) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const int x = a.Range(3, 7);
    EXPECT_GE(x, 3);
    EXPECT_LT(x, 7) << "the upper bound of a whole-number range is never drawn";
    EXPECT_EQ(x, b.Range(3, 7));
    differs |= x != c.Range(3, 7);
    const float f = a.Range(1.0f, 2.0f);
    // b and c must make the same draws as a, or b would fall out of step and its next whole number
    // would no longer match.
    b.Range(1.0f, 2.0f);
    c.Range(1.0f, 2.0f);
    EXPECT_GE(f, 1.0f);
    EXPECT_LE(f, 2.0f);
  }
  EXPECT_TRUE(differs);
  // An empty or reversed range gives its first bound.
  EXPECT_EQ(a.Range(5, 5), 5);
  EXPECT_EQ(a.Range(5, 2), 5);
}

}  // namespace
}  // namespace platform::engine::test
