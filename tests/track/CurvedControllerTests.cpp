/*
 * Checks a controller that lets the world's bend wander during play. Its four parameters, two
 * bends and two biases, go through the same cycle: one step draws a rate from a range, the
 * following steps add it, and running into a bound ends the movement until a new rate is drawn.
 * The controller writes to the render effect on the same object, and the tests read the shape from
 * there. Game status, run speed and the bend setting come from global modules, which the fixture
 * sets before each test.
 */
#include "core/Modules.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/render/CurvedWorld.h"
#include "platform/render/RenderRegistry.h"
#include "track/CurvedController.h"
#include "tests/core/GameFixture.h"

#include <gtest/gtest.h>

#include <array>

namespace track::test {
namespace {

// A world-bend object as the scene has it: the render effect and its controller on one object.
class CurvedFixture : public core::test::GameFixture {
 protected:
  void SetUp() override {
    core::Modules::curvedWorld = 1;
    core::Modules::statusGame = core::StatusGame::play;
    core::Modules::speedGame = 1.0f;
    platform::engine::Random::Global().Seed(7);
    object = e.CreateObject("CurvedWorld");
    effect = object->AddComponent<platform::render::CurvedWorld>();
    controller = object->AddComponent<CurvedController>();
    controller->minXBend = -2;
    controller->maxXBend = 2;
    controller->minYBend = -1;
    controller->maxYBend = 0;
    controller->minXBias = 0;
    controller->maxXBias = 20;
    controller->minYBias = 0;
    controller->maxYBias = 20;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) e.Frame(0.02);
  }
  std::array<float, 4> Shape() const {
    return {effect->horizontalBend, effect->verticalBend, effect->horizontalBias, effect->verticalBias};
  }

  platform::engine::Engine e;
  platform::engine::Object* object = nullptr;
  platform::render::CurvedWorld* effect = nullptr;
  CurvedController* controller = nullptr;
};

TEST_F(CurvedFixture, TheSettingOffHidesTheEffectSoTheWorldIsFlatUntilShownAgain) {
  core::Modules::curvedWorld = 0;
  Steps(1);
  auto& registry = e.GetSystem<platform::render::RenderRegistry>();
  EXPECT_FALSE(object->ActiveSelf());
  EXPECT_EQ(registry.ActiveCurvedWorld(), nullptr);
  Steps(20);
  // Twenty more frames leave the shape at zero, so the controller of a hidden object moves
  // nothing.
  EXPECT_EQ(Shape(), (std::array<float, 4>{0, 0, 0, 0}));

  core::Modules::curvedWorld = 1;
  object->SetActive(true);  // what the settings dialog does
  EXPECT_EQ(registry.ActiveCurvedWorld(), effect);
  Steps(20);
  EXPECT_NE(Shape(), (std::array<float, 4>{0, 0, 0, 0})) << "the bend drifts again once shown";
}

TEST_F(CurvedFixture, EachParameterDrawsARateScaledByTheRunSpeedRestingThatStepThenMovesByIt) {
  core::Modules::speedGame = 2.0f;
  // Ranges with equal ends make the draws predictable.
  controller->speedXBend = {0.25f, 0.25f};
  controller->speedYBend = {-0.1f, -0.1f};
  controller->speedXBias = {0.5f, 0.5f};
  controller->speedYBias = {1.0f, 1.0f};
  Steps(1);
  EXPECT_EQ(Shape(), (std::array<float, 4>{0, 0, 0, 0})) << "the first step only draws the rates";
  EXPECT_TRUE(controller->mesRunXBend && controller->mesRunYBend && controller->mesRunXBias && controller->mesRunYBias);
  // The rate is the drawn value times speedGame, here 0.25 x 2 = 0.5. It is added whole on each
  // step, not scaled by the 0.02 s: two steps later the bend is 2 x 0.5 = 1.0.
  EXPECT_FLOAT_EQ(controller->valueXBend, 0.5f);
  EXPECT_FLOAT_EQ(controller->valueYBend, -0.2f);
  EXPECT_FLOAT_EQ(controller->valueXBias, 1.0f);
  EXPECT_FLOAT_EQ(controller->valueYBias, 2.0f);
  Steps(2);
  EXPECT_FLOAT_EQ(effect->horizontalBend, 1.0f);
  EXPECT_FLOAT_EQ(effect->verticalBend, -0.4f);
  EXPECT_FLOAT_EQ(effect->horizontalBias, 2.0f);
  EXPECT_FLOAT_EQ(effect->verticalBias, 4.0f);
}

TEST_F(CurvedFixture, AParameterStopsAtItsBoundRestsOneStepAndSetsOffWithANewRate) {
  controller->speedXBend = {0.75f, 0.75f};
  Steps(1);  // rate drawn
  Steps(2);  // 0.75, 1.5
  EXPECT_FLOAT_EQ(effect->horizontalBend, 1.5f);
  Steps(1);  // 2.25 is beyond the maximum
  EXPECT_FLOAT_EQ(effect->horizontalBend, 2.0f);
  EXPECT_FALSE(controller->mesRunXBend);
  // The bound has cleared mesRunXBend, so the next step draws from this range and the one after it
  // moves: 2.0 - 0.5 = 1.5.
  controller->speedXBend = {-0.5f, -0.5f};
  Steps(1);
  EXPECT_FLOAT_EQ(effect->horizontalBend, 2.0f) << "the step after the bound draws a new rate";
  EXPECT_TRUE(controller->mesRunXBend);
  Steps(1);
  EXPECT_FLOAT_EQ(effect->horizontalBend, 1.5f);
}

TEST_F(CurvedFixture, RandomRatesKeepEveryParameterWithinItsBounds) {
  // Ranges on both sides of 0 can push a parameter towards either bound; the fixed seed makes a
  // failure repeatable.
  controller->speedXBend = controller->speedYBend = {-0.3f, 0.3f};
  controller->speedXBias = controller->speedYBias = {-3.0f, 3.0f};
  for (int i = 0; i < 500; ++i) {
    Steps(1);
    ASSERT_GE(effect->horizontalBend, -2);
    ASSERT_LE(effect->horizontalBend, 2);
    ASSERT_GE(effect->verticalBend, -1);
    ASSERT_LE(effect->verticalBend, 0);
    ASSERT_GE(effect->horizontalBias, 0);
    ASSERT_LE(effect->horizontalBias, 20);
    ASSERT_GE(effect->verticalBias, 0);
    ASSERT_LE(effect->verticalBias, 20);
  }
}

TEST_F(CurvedFixture, ARateRangeOfNothingNeverMoves) {
  controller->speedXBend = controller->speedYBend = controller->speedXBias = controller->speedYBias = {0, 0};
  // Starting values inside their bounds, so that staying put can be told from being reset to 0.
  effect->horizontalBend = 0.5f;
  effect->verticalBias = 3;
  Steps(200);
  EXPECT_EQ(Shape(), (std::array<float, 4>{0.5f, 0, 0, 3}));
}

TEST_F(CurvedFixture, AParameterOutsideItsBoundsIsSetToThatBoundAtItsFirstMove) {
  struct Case {
    float start, expected;
  };
  for (const Case c : {Case{5, 2}, Case{-9, -2}}) {
    effect->horizontalBend = c.start;
    // Clearing the flag makes the next step draw again, so both cases start from the same point of
    // the cycle.
    controller->mesRunXBend = false;
    controller->speedXBend = {0, 0};  // even a rate of nothing moves it onto the bound
    Steps(1);
    EXPECT_FLOAT_EQ(effect->horizontalBend, c.start) << "drawing the rate leaves it";
    Steps(1);
    EXPECT_FLOAT_EQ(effect->horizontalBend, c.expected) << "from " << c.start;
  }
}

TEST_F(CurvedFixture, TheShapeHoldsInEveryStateButPlayAndWhileTimeStands) {
  controller->speedXBend = {0.1f, 0.1f};
  // One step to draw and two to move, so the bend is under way at 0.2 when the status changes.
  Steps(3);
  const auto shape = Shape();
  for (core::StatusGame status : {core::StatusGame::menu, core::StatusGame::start, core::StatusGame::flyScene, core::StatusGame::over,
                            core::StatusGame::bonusEffect, core::StatusGame::stop}) {
    core::Modules::statusGame = status;
    Steps(10);
    EXPECT_EQ(Shape(), shape) << "status " << static_cast<int>(status);
  }
  core::Modules::statusGame = core::StatusGame::play;
  e.GetTime().timeScale = 0;  // the pause dialog
  // Frames still run with the time scale at 0, but no game time passes for the controller to move
  // in.
  for (int i = 0; i < 10; ++i) e.Frame(1.0 / 60);
  EXPECT_EQ(Shape(), shape) << "paused";
  e.GetTime().timeScale = 1;
  // One step is enough to move, as the rates drawn before the pause are still in force.
  Steps(1);
  EXPECT_NE(Shape(), shape);
}

TEST_F(CurvedFixture, WithoutTheEffectOnItsObjectTheControllerDoesNothing) {
  platform::engine::Object* bare = e.CreateObject("Bare");
  auto* lone = bare->AddComponent<CurvedController>();
  Steps(5);
  EXPECT_EQ(lone->myCurved, nullptr);
  // The flag staying false shows that not even a rate was drawn.
  EXPECT_FALSE(lone->mesRunXBend);
}

}  // namespace
}  // namespace track::test
