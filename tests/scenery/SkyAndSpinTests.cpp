/*
 * Checks the components that turn scenery: the sky's material, models spinning about their z axis
 * and a particle plume tilted to suit the screen. The tests set a component's fields, run frames
 * of a known length and compare the result with an angle worked out by hand. Sky rotation is read
 * as a number from the material, while object rotations go through Turned, which compares
 * directions. Frames of 0.02 s match one physics step, so ten frames give ten turning steps.
 */
#include "core/Modules.h"
#include "platform/engine/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "scenery/RotateParticleSpeed.h"
#include "scenery/RotateQuads.h"
#include "scenery/RotateSkyBox.h"
#include "scenery/RotateZModels.h"
#include "tests/core/GameFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace scenery::test {
namespace {

// Rotations compared by where they turn the forward and up axes, so that Euler angles of another
// form (225 for -135, or 180/45/180) still agree.
::testing::AssertionResult Turned(platform::engine::Quaternion actual, platform::engine::Vector3 expectedEuler) {
  const platform::engine::Quaternion expected = platform::engine::Quaternion::Euler(expectedEuler);
  // Two axes are needed to pin down a rotation: a roll about the forward axis leaves forward
  // unchanged and shows only in up.
  const platform::engine::Vector3 df = actual * platform::engine::Vector3::Forward() - expected * platform::engine::Vector3::Forward();
  const platform::engine::Vector3 du = actual * platform::engine::Vector3::Up() - expected * platform::engine::Vector3::Up();
  if (df.Magnitude() < 1e-4f && du.Magnitude() < 1e-4f) return ::testing::AssertionSuccess();
  const platform::engine::Vector3 got = actual.EulerAngles();
  return ::testing::AssertionFailure() << "turned to (" << got.x << ", " << got.y << ", " << got.z << "), expected ("
                                       << expectedEuler.x << ", " << expectedEuler.y << ", " << expectedEuler.z << ")";
}

class SkyFixture : public core::test::GameFixture {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Frame(0.02);
  }
  platform::engine::Engine e;
  std::shared_ptr<platform::render::Material> sky = std::make_shared<platform::render::Material>("Sky");
};

TEST_F(SkyFixture, TheSkyTurnsWithGameTimeExceptAtTheLowestEffectLevel) {
  struct Case {
    int reducedEffect;
    bool turns;
  };
  // One engine serves the three levels and its clock runs on. The angle is game time times speed
  // and not a sum of steps: after the second round of 50 frames the clock stands at 2 s, so 6 is
  // expected although the material was set back to 0.
  for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}}) {
    core::Modules::reducedEffect = c.reducedEffect;
    sky->SetFloat("_Rotation", 0);
    auto* rotate = e.CreateObject("Sky")->AddComponent<RotateSkyBox>();
    rotate->myMatSky = sky;
    rotate->speed = 3;
    Frames(50);
    const float expected = c.turns ? static_cast<float>(e.GetTime().gameTime) * 3 : 0;
    EXPECT_NEAR(sky->GetFloat("_Rotation", -1), expected, 1e-3) << "reducedEffect " << c.reducedEffect;
    // The material is shared by the rounds, so a component left from an earlier one would go on
    // turning it at level 2, where it has to stay at 0.
    e.Destroy(&rotate->GetObject());
    e.FinishFrame();
  }
}

TEST_F(SkyFixture, WithoutAGivenMaterialTheSkyObjectsOwnRendererMaterialTurns) {
  platform::engine::Object* o = e.CreateObject("Sky");
  // The material is given to the renderer alone; myMatSky is left unset, so the component has to
  // fetch it from there.
  o->AddComponent<platform::render::MeshRenderer>()->SetMaterial(sky);
  o->AddComponent<RotateSkyBox>();
  Frames(10);
  EXPECT_GT(sky->GetFloat("_Rotation"), 0);

  auto* bare = e.CreateObject("Bare")->AddComponent<RotateSkyBox>();
  Frames(2);  // nothing to turn, nothing breaks
  EXPECT_EQ(bare->myMatSky, nullptr);
}

TEST(SpinningModels, TurnAboutTheirLocalZAxisByTheStepLengthKeepingXAndYAtZero) {
  platform::engine::Engine e;
  platform::engine::Object* parent = e.CreateObject("Menu");
  // A turned parent makes local and world rotation differ, so a spin applied in world space would
  // fail the local checks.
  parent->SetEulerAngles({0, 90, 0});
  platform::engine::Object* quads = e.CreateObject("Quads", parent);
  // The x and y of 10 and 20 are there to be lost: the first step writes them as zero, while z
  // goes on from 30.
  quads->SetLocalEulerAngles({10, 20, 30});
  quads->AddComponent<RotateQuads>()->speedRotate = 50;
  platform::engine::Object* model = e.CreateObject("Model", parent);
  auto* spin = model->AddComponent<RotateZModels>();
  spin->speedRotate = -100;

  for (int i = 0; i < 10; ++i) e.Frame(0.02);  // ten physics steps of 0.02 s
  EXPECT_TRUE(Turned(quads->LocalRotation(), {0, 0, 40})) << "30 + 10 steps x 50 deg/s x 0.02 s, x and y dropped";
  EXPECT_TRUE(Turned(model->LocalRotation(), {0, 0, 0})) << "not started";

  spin->StartRotate();
  for (int i = 0; i < 10; ++i) e.Frame(0.02);
  // Ten steps x -100 deg/s x 0.02 s; a negative speed turns the other way.
  EXPECT_TRUE(Turned(model->LocalRotation(), {0, 0, -20}));

  // StopRotate writes this as a world rotation. Under a parent turned by 90 the local y therefore
  // becomes -45, which is why Rotation is compared here and not LocalRotation.
  spin->originAngle = {0, 45, 0};
  spin->StopRotate();
  EXPECT_FALSE(spin->startStatus);
  EXPECT_TRUE(Turned(model->Rotation(), {0, 45, 0})) << "world rotation restored";
  for (int i = 0; i < 10; ++i) e.Frame(0.02);
  EXPECT_TRUE(Turned(model->Rotation(), {0, 45, 0})) << "stopped";
}

TEST(SpinningModels, StartAndStopAreCallableByName) {
  platform::engine::Engine e;
  auto* spin = e.CreateObject("Model")->AddComponent<RotateZModels>();
  EXPECT_TRUE(spin->CallMethod("StartRotate"));
  EXPECT_TRUE(spin->startStatus);
  EXPECT_TRUE(spin->CallMethod("StopRotate"));
  EXPECT_FALSE(spin->startStatus);
}

TEST(ParticleTilt, FollowsTheScreensWholeProportionWithinItsRange) {
  struct Case {
    int width, height;
    float numChange, expected;
  };
  // Width over height is cut to a whole number, so 480x800 and 1080x2400 both give 0 and the same
  // angle. The portrait rows follow -120 - numChange: 15 gives -135, 6 gives -126, and 30 would
  // give -150 but stops at the lower end. The range runs from -135 to -110.
  const Case cases[] = {
      {480, 800, 15, -135},   // portrait: q = 0
      {1080, 2400, 15, -135},
      {1600, 800, 15, -110},  // exactly twice as wide as high
      {800, 800, 15, -110},   // square: -135 + 25, at the upper end
      {480, 800, 6, -126},    // a weaker correction stays inside the range
      {800, 800, 6, -116},
      {2400, 800, 6, -110},   // -106 is clamped
      {480, 800, 30, -135},   // -150 is clamped
      {800, 0, 15, -135},     // a screen of no height counts as portrait
  };
  for (const Case& c : cases) {
    // A new engine for each row, with the screen size set before the component runs its first
    // frame.
    platform::engine::Engine e;
    e.GetInput().SetScreenSize(c.width, c.height);
    platform::engine::Object* plume = e.CreateObject("Plume");
    plume->AddComponent<RotateParticleSpeed>()->numChange = c.numChange;
    e.Frame(1.0 / 60);
    EXPECT_TRUE(Turned(plume->Rotation(), {0, c.expected, 0})) << c.width << "x" << c.height << " numChange " << c.numChange;
  }
}

}  // namespace
}  // namespace scenery::test
