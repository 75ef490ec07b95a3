// Rigid bodies: gravity, velocity changes, kinematic switching, sleep, constraints and copies.

#include "tests/platform/physics/PhysicsTestScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace platform::physics::test {
namespace {

using engine::Vector3;

// A unit cube, so it comes to rest with its centre 0.5 above whatever it lands on. The object
// belongs to the engine, and the returned pointer must not be used after that engine is gone.
physics::Rigidbody* MakeCrate(engine::Engine& e, Vector3 position, float mass = 1) {
  engine::Object* o = MakeBox(e, "Crate", position, {1, 1, 1}, "Default");
  auto* body = o->AddComponent<physics::Rigidbody>();
  body->SetMass(mass);
  return body;
}

TEST(Rigidbody, FallsUnderTheWorldsGravityUnlessSwitchedOff) {
  engine::Engine e;
  physics::Rigidbody* falling = MakeCrate(e, {0, 100, 0});
  physics::Rigidbody* floating = MakeCrate(e, {10, 100, 0});
  floating->SetUseGravity(false);
  Tick(e, 50);  // one second
  EXPECT_NEAR(falling->Velocity().y, -9.81f, 0.05f);
  // Stepping moves slightly further than the formula: updating velocity before position, 50 steps
  // of 0.02 s fall about 5.0 instead of 4.905, which the tolerance of 0.2 allows for.
  EXPECT_NEAR(falling->GetObject().Position().y, 100 - 0.5f * 9.81f, 0.2f);
  EXPECT_EQ(floating->GetObject().Position().y, 100);
  e.GetSystem<physics::PhysicsWorld>().SetGravity({0, -20, 0});
  Tick(e, 50);
  // The new gravity acts only from now on, so its 20 adds to the 9.81 already gained.
  EXPECT_NEAR(falling->Velocity().y, -9.81f - 20, 0.1f);
  floating->SetUseGravity(true);
  Tick(e, 50);
  EXPECT_NEAR(floating->Velocity().y, -20, 0.1f) << "gravity back on follows the world's current value";
}

struct ForceCase {
  physics::ForceMode mode;
  float mass;
  float expectedSpeed;  // after one push of 4 along +x
};

class Pushes : public ::testing::TestWithParam<ForceCase> {};

TEST_P(Pushes, ChangeVelocityByModeAndMass) {
  const ForceCase c = GetParam();
  engine::Engine e;
  physics::Rigidbody* body = MakeCrate(e, {0, 10, 0}, c.mass);
  body->SetUseGravity(false);
  Tick(e);
  body->AddForce({4, 0, 0}, c.mode);
  // Force and Acceleration need a step to turn into speed, so the velocity is read after one.
  Tick(e);
  EXPECT_NEAR(body->Velocity().x, c.expectedSpeed, 1e-3);
}

// The mass is 2 in each row, which separates the modes: VelocityChange ignores it (4), Impulse
// divides by it (4 / 2 = 2), Force also multiplies by the step (4 / 2 * 0.02 = 0.04), and
// Acceleration uses the step alone (4 * 0.02 = 0.08).
INSTANTIATE_TEST_SUITE_P(Modes, Pushes,
                         ::testing::Values(ForceCase{physics::ForceMode::VelocityChange, 2, 4},
                                           ForceCase{physics::ForceMode::Impulse, 2, 2},
                                           ForceCase{physics::ForceMode::Force, 2, 4 / 2.0f * 0.02f},
                                           ForceCase{physics::ForceMode::Acceleration, 2, 4 * 0.02f}));

TEST(Rigidbody, KinematicSwitchingStopsAndReleasesTheBody) {
  engine::Engine e;
  engine::Object* ground = MakeBox(e, "Ground", {0, -0.5f, 0}, {10, 1, 10});
  (void)ground;
  physics::Rigidbody* body = MakeCrate(e, {0, 5, 0});
  ContactLog* log = body->GetObject().AddComponent<ContactLog>();
  body->SetIsKinematic(true);
  Tick(e, 20);
  EXPECT_EQ(body->GetObject().Position().y, 5) << "kinematic: gravity does not move it";
  body->SetIsKinematic(false);
  body->AddForce({0, -5, 0}, physics::ForceMode::VelocityChange);  // applies at once, as the runner's kick needs
  Tick(e);
  EXPECT_LT(body->Velocity().y, -5);
  Tick(e, 10);
  const float y = body->GetObject().Position().y;
  // Eleven steps at 5 or faster cover more than 1.1, yet the crate is still in the air, so the
  // stop checked next is not the ground's doing.
  EXPECT_LT(y, 4.0f);
  body->SetIsKinematic(true);
  // Read without a Tick in between: the switch itself clears the velocity.
  EXPECT_EQ(body->Velocity().y, 0);
  Tick(e, 10);
  EXPECT_EQ(body->GetObject().Position().y, y);
  body->GetObject().SetPosition({0, 2, 0});  // moved by its transform while kinematic
  Tick(e);
  EXPECT_EQ(body->GetObject().Position().y, 2);
  body->SetIsKinematic(false);
  // From y 2 the fall of 1.5 takes about 0.55 s, or 28 steps; the rest is time to settle.
  Tick(e, 60);
  EXPECT_NEAR(body->GetObject().Position().y, 0.5f, 0.02f);
  // Landing is reported once; resting on the ground must not add further entries.
  EXPECT_EQ(log->CountOf("enter:Ground"), 1);
}

TEST(Rigidbody, SleepsUntilWokenOrUntilTheGroundMovesAway) {
  engine::Engine e;
  engine::Object* ground = MakeBox(e, "Ground", {0, -0.5f, 0}, {10, 1, 10});
  physics::Rigidbody* body = MakeCrate(e, {0, 0.5f, 0});
  Tick(e, 10);
  body->Sleep();
  EXPECT_TRUE(body->IsSleeping());
  Tick(e, 10);
  EXPECT_TRUE(body->IsSleeping());
  body->WakeUp();
  EXPECT_FALSE(body->IsSleeping());
  // Put back to sleep so that only the ground's move can wake it, not the WakeUp above.
  body->Sleep();
  // The ground's top goes from 0 to -2.5, so the crate should come to rest at -2.5 + 0.5 = -2.
  ground->SetPosition({0, -3, 0});
  Tick(e, 60);
  EXPECT_NEAR(body->GetObject().Position().y, -2.0f, 0.02f) << "woken when its ground moved, landed on it again";
}

TEST(Rigidbody, FrozenRotationAndPositionAxesHold) {
  engine::Engine e;
  MakeBox(e, "Ground", {0, -0.5f, 0}, {10, 1, 10});
  physics::Rigidbody* body = MakeCrate(e, {0, 0.6f, 0});
  body->SetConstraints(physics::kFreezeRotation | physics::kFreezePositionX);
  Tick(e, 5);
  // The same push on both axes: x has to stay exactly at 0 while z moves. Without friction z would
  // travel 3 * 0.2 = 0.6, so asking for 0.1 leaves room for the ground's drag on it.
  body->AddForce({3, 0, 3}, physics::ForceMode::VelocityChange);
  body->SetAngularVelocity({5, 5, 5});
  Tick(e, 10);
  EXPECT_EQ(body->GetObject().Position().x, 0);
  EXPECT_GT(body->GetObject().Position().z, 0.1f);
  EXPECT_NEAR(engine::Quaternion::Angle(body->GetObject().Rotation(), engine::Quaternion::Identity()), 0, 1e-3);
  body->SetFreezeRotation(false);
  EXPECT_FALSE(body->FreezeRotation());
}

TEST(Rigidbody, GameCodeMovingTheBodyKeepsItsVelocity) {
  engine::Engine e;
  physics::Rigidbody* body = MakeCrate(e, {0, 50, 0});
  Tick(e, 25);
  const float speed = body->Velocity().y;
  body->GetObject().SetPosition({5, 50, 0});
  Tick(e);
  EXPECT_NEAR(body->GetObject().Position().x, 5, 1e-5);
  EXPECT_LT(body->GetObject().Position().y, 50);
  // After half a second the crate falls at about 4.9. Had the move reset the velocity, a single
  // step would give only about -0.2 and this check would fail.
  EXPECT_LT(body->Velocity().y, speed);
}

TEST(Rigidbody, SettingsAndPushesThatAreNotNumbersAreRefused) {
  engine::Engine e;
  MakeBox(e, "Ground", {0, -0.5f, 0}, {10, 1, 10});
  physics::Rigidbody* body = MakeCrate(e, {0, 3, 0});
  // Each of these calls has to leave the body in a usable state. A NaN that got through would
  // spread to the position, and the landing checks at the end would fail, since comparisons with
  // NaN are false.
  body->SetMass(std::nanf(""));
  body->SetDrag(-5);
  body->SetAngularDrag(std::numeric_limits<float>::infinity());
  body->SetVelocity({std::nanf(""), 0, 0});
  body->AddForce({0, std::numeric_limits<float>::infinity(), 0}, physics::ForceMode::Impulse);
  EXPECT_GT(body->Mass(), 0);
  EXPECT_EQ(body->Drag(), 0);
  Tick(e, 60);
  EXPECT_NEAR(body->GetObject().Position().y, 0.5f, 0.02f) << "fell and landed as usual";
  EXPECT_NEAR(body->GetObject().Position().x, 0, 1e-4);
}

TEST(Rigidbody, CopiesOfATemplateAreIndependentBodies) {
  engine::Engine e;
  MakeBox(e, "Ground", {0, -0.5f, 0}, {40, 1, 10});
  engine::Object* hidden = e.CreateObject("Templates");
  // Switched off before the template is made beneath it, so the template is never active in the
  // scene. The copies are created without this parent and do take part.
  hidden->SetActive(false);
  engine::Object* original = MakeBox(e, "Crate", {0, 0, 0}, {1, 1, 1}, "Default", hidden);
  original->AddComponent<physics::Rigidbody>()->SetMass(3);
  engine::Object* a = e.Instantiate(*original, {-5, 3, 0}, engine::Quaternion::Identity());
  engine::Object* b = e.Instantiate(*original, {5, 6, 0}, engine::Quaternion::Identity());
  EXPECT_EQ(a->GetComponent<physics::Rigidbody>()->Mass(), 3);
  // The higher copy falls 5.5, which takes about 1.06 s or 53 steps, so 100 steps bring both to
  // rest.
  Tick(e, 100);
  EXPECT_NEAR(a->Position().y, 0.5f, 0.02f);
  EXPECT_NEAR(b->Position().y, 0.5f, 0.02f);
  EXPECT_EQ(original->Position().y, 0) << "the hidden template stays out of the world";
  // Removing one copy must leave the other's body and collider in place.
  e.Destroy(a);
  Tick(e, 5);
  EXPECT_NEAR(b->Position().y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace platform::physics::test
