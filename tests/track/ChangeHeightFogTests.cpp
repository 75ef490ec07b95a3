/*
 * Checks a camera effect that turns the runner's height into fog distances and backdrop opacity,
 * frame by frame. The runner is found through the core modules, and the effect works while the
 * game status is flyScene; the fog goes to the engine's render settings and the opacity to the
 * alpha of the backdrop material. A test moves the runner, runs a frame and reads both back. The
 * runner pointer and the game status are global state, so the fixture sets them anew for each
 * test.
 */
#include "core/Modules.h"
#include "platform/engine/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "track/ChangeHeightFog.h"
#include "tests/core/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace track::test {
namespace {

// The camera's fog effect, a runner to follow and the far-city backdrop's material.
class HeightFogFixture : public core::test::GameFixture {
 protected:
  void SetUp() override {
    fog = e.CreateObject("Main Camera")->AddComponent<ChangeHeightFog>();
    backdrop = std::make_shared<platform::render::Material>("Unlit");
    fog->matBGFakeCity = backdrop;
    fog->colorOrigin = {0.8f, 0.9f, 1.0f, 1.0f};
    runner = e.CreateObject("Runner");
    core::Modules::mainCharacter = runner;
    core::Modules::statusGame = core::StatusGame::flyScene;
  }
  // The runner belongs to this fixture's engine, so the global pointer must not outlive it.
  void TearDown() override { core::Modules::mainCharacter = nullptr; }
  void FlyAt(float y) {
    runner->SetPosition({0, y, 0});
    e.Frame(0.02);
  }
  platform::render::RenderSettings& Settings() { return e.GetSystem<platform::render::RenderSettings>(); }

  platform::engine::Engine e;
  ChangeHeightFog* fog = nullptr;
  std::shared_ptr<platform::render::Material> backdrop;
  platform::engine::Object* runner = nullptr;
};

TEST_F(HeightFogFixture, TheFogClosesInAndTheBackdropFadesWithHeightUntilCompleteAtTheMaximum) {
  struct Case {
    float y, start, end, alpha;
  };
  // With a maximum height of 50 the factor is 1 - y / 50, applied to 70, 130 and an alpha of 1. At
  // 40 it is 0.2: start 14, alpha 0.2, while the end would be 26 and is held at 30. At -10 it is
  // 1.2, which stretches the fog to 84 and 156 but leaves alpha at 1.
  const Case cases[] = {
      {-10, 84, 156, 1},   // below the ground the backdrop stays opaque, no more
      {0, 70, 130, 1},     // on the ground
      {25, 35, 65, 0.5f},  // half way
      {40, 14, 30, 0.2f},  // the end distance has reached its floor first
      {50, 0, 30, 0},      // complete exactly at the maximum height
      {90, 0, 30, 0},      // and no further above it: the alpha never goes below 0
  };
  for (const Case& c : cases) {
    FlyAt(c.y);
    EXPECT_NEAR(Settings().fogStartDistance, c.start, 1e-4) << "at " << c.y;
    EXPECT_NEAR(Settings().fogEndDistance, c.end, 1e-4) << "at " << c.y;
    const platform::engine::Color colour = backdrop->MainColor();
    EXPECT_NEAR(colour.a, c.alpha, 1e-5) << "at " << c.y;
    EXPECT_FLOAT_EQ(colour.r, 0.8f);
    EXPECT_FLOAT_EQ(colour.b, 1.0f);
  }
}

TEST_F(HeightFogFixture, ResetValueGivesTheGroundFogAndTheBackdropItsColour) {
  FlyAt(30);
  fog->ResetValue();
  EXPECT_FLOAT_EQ(Settings().fogStartDistance, 70);
  EXPECT_FLOAT_EQ(Settings().fogEndDistance, 130);
  EXPECT_EQ(backdrop->MainColor(), fog->colorOrigin);
}

TEST_F(HeightFogFixture, NothingChangesOutsideTheFlightSwitchedOffOrWithoutARunner) {
  fog->ResetValue();
  // At height 30 a working effect would give a start of 28, so a start still at 70 proves that the
  // frame changed nothing.
  runner->SetPosition({0, 30, 0});
  for (core::StatusGame status : {core::StatusGame::menu, core::StatusGame::play, core::StatusGame::over, core::StatusGame::bonusEffect}) {
    core::Modules::statusGame = status;
    e.Frame(0.02);
    EXPECT_FLOAT_EQ(Settings().fogStartDistance, 70) << "status " << static_cast<int>(status);
  }
  core::Modules::statusGame = core::StatusGame::flyScene;
  fog->SetEnabled(false);
  e.Frame(0.02);
  EXPECT_FLOAT_EQ(Settings().fogStartDistance, 70) << "switched off";
  fog->SetEnabled(true);
  core::Modules::mainCharacter = nullptr;
  e.Frame(0.02);
  EXPECT_FLOAT_EQ(Settings().fogStartDistance, 70) << "no runner";
  EXPECT_FLOAT_EQ(backdrop->MainColor().a, 1);
}

TEST_F(HeightFogFixture, WithoutABackdropOnlyTheFogChanges) {
  fog->matBGFakeCity = nullptr;
  FlyAt(25);
  EXPECT_FLOAT_EQ(Settings().fogStartDistance, 35);
  fog->ResetValue();
  EXPECT_FLOAT_EQ(Settings().fogStartDistance, 70);
}

TEST_F(HeightFogFixture, AMaximumHeightOfNothingCompletesTheEffectInsteadOfDividingByZero) {
  fog->maxHeight = 0;
  FlyAt(10);
  EXPECT_FLOAT_EQ(Settings().fogStartDistance, 0);
  EXPECT_FLOAT_EQ(Settings().fogEndDistance, 30);
  EXPECT_TRUE(std::isfinite(backdrop->MainColor().a));
  EXPECT_FLOAT_EQ(backdrop->MainColor().a, 0);
}

}  // namespace
}  // namespace track::test
