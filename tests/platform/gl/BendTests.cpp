/*
 * Checks that the bend used for drawing agrees with the one the world component computes. The
 * component's settings are packed into parameters, and both formulas are then run on the same
 * points. A null component must give parameters that leave points where they are.
 */
#include "platform/gl/GlShaders.h"

#include "platform/engine/Engine.h"
#include "platform/render/CurvedWorld.h"

#include <gtest/gtest.h>

namespace platform::gl::test {
namespace {

TEST(Bend, TheShaderFormulaMatchesTheWorldsBend) {
  engine::Engine engine;
  auto* curved = engine.CreateObject("Curve")->AddComponent<render::CurvedWorld>();
  curved->horizontalBend = -3;
  curved->verticalBend = -2;
  curved->horizontalBias = 10;
  curved->verticalBias = 5;
  const BendParams bend = BendParams::From(curved);
  const engine::Vector3 camera{1, 3, -10};
  // Measured from the camera at z -10, the points lie at -10, 5, 10, 50 and 310 m, covering both
  // sides of the two biases.
  const engine::Vector3 points[] = {{0, 0, -20}, {0, 0, -5}, {2, 1, 0}, {-1, 0, 40}, {0, 0, 300}};
  for (const engine::Vector3& p : points) {
    const engine::Vector3 expected = curved->Bend(p, camera);
    const engine::Vector3 drawn = BendPoint(bend, p, camera);
    EXPECT_NEAR(drawn.x, expected.x, 1e-3f) << p.z;
    EXPECT_NEAR(drawn.y, expected.y, 1e-3f) << p.z;
    EXPECT_EQ(drawn.z, p.z);
  }
  // Behind the bias nothing moves; far ahead the road curves away.
  EXPECT_EQ(BendPoint(bend, {0, 0, -5}, camera).x, 0);
  EXPECT_LT(BendPoint(bend, {0, 0, 300}, camera).y, -100);
}

TEST(Bend, NoEffectDrawsAFlatWorld) {
  const BendParams flat = BendParams::From(nullptr);
  const engine::Vector3 p = BendPoint(flat, {1, 2, 500}, {0, 0, 0});
  EXPECT_EQ(p.x, 1);
  EXPECT_EQ(p.y, 2);
}

}  // namespace
}  // namespace platform::gl::test
