// The tiles of the bonus road: a step by the runner sinks the tile, raises it back, and after a
// short wait drops it away; a tile with no chance to react stays put, and a new pass of its segment
// finds every tile back in place and unsprung.

#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "track/BonusRoadDown.h"
#include "tests/assets/GameTestAssets.h"
#include "tests/platform/testing/Frames.h"
#include "tests/core/GameFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace track::test {
namespace {

constexpr float kStep = 0.02f;    // one frame, one physics step
constexpr float kTileY = -0.5f;   // the tile's top at 0, as on the bonus road
constexpr float kNear = 1e-3f;

class TileFixture : public core::test::GameFixture {
 protected:
  void SetUp() override {
    platform::engine::Random::Global().Seed(7);
    segment = e.CreateObject("Segment");
    tileObject = e.CreateObject("BonusRoadDown", segment);
    tileObject->SetLayer(platform::engine::Layers::NameToLayer("ZOD-Terrain"));
    tileObject->SetLocalPosition({0, kTileY, 0});
    tileObject->SetLocalScale({4.6f, 1, 5});
    tileObject->AddComponent<platform::physics::BoxCollider>();
    tile = tileObject->AddComponent<BonusRoadDown>();
    tile->parentTran = tileObject;
    Tick();
  }

  // A body dropped onto the tile from just above it, on `layer`.
  platform::engine::Object* DropBody(const char* layer) {
    platform::engine::Object* o = e.CreateObject("Body");
    o->SetLayer(platform::engine::Layers::NameToLayer(layer));
    o->SetPosition({0, 0.6f, 0});
    o->AddComponent<platform::physics::BoxCollider>();
    o->AddComponent<platform::physics::Rigidbody>()->SetConstraints(platform::physics::kFreezeRotation);
    return o;
  }
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) e.Frame(kStep);
  }
  // Frames until `done` holds (checked after each frame), or -1 after `limit` frames.
  int TickUntil(const std::function<bool()>& done, int limit = 500) { return platform::test::FramesUntil(e, kStep, done, limit); }
  float Y() const { return tileObject->LocalPosition().y; }

  platform::engine::Engine e;
  platform::engine::Object* segment = nullptr;
  platform::engine::Object* tileObject = nullptr;
  BonusRoadDown* tile = nullptr;
};

TEST_F(TileFixture, AStepSinksRaisesWaitsAndDropsTheTile) {
  DropBody("ZOD-Hero");
  ASSERT_GT(TickUntil([&] { return tile->statusRun; }, 50), 0) << "the runner's step springs the tile";
  EXPECT_TRUE(tile->startRunStart);
  EXPECT_FALSE(tile->GetStatusTrap());

  // The frame of the step has already run the first frame of the sink.
  const int sink = 1 + TickUntil([&] { return !tile->startRunStart; });
  EXPECT_EQ(sink, 10) << "the sink lasts 0.2 s";
  EXPECT_NEAR(Y(), kTileY - 3.2f, kNear);
  EXPECT_TRUE(tile->startRunEnd);

  const int rise = TickUntil([&] { return !tile->startRunEnd; });
  EXPECT_EQ(rise, 20) << "the rise lasts 0.4 s";
  EXPECT_NEAR(Y(), kTileY, kNear) << "back at the start height";
  EXPECT_FALSE(tile->GetStatusTrap());

  const int wait = TickUntil([&] { return tile->GetStatusTrap(); });
  EXPECT_GE(wait, 5) << "at least 0.1 s before the drop";
  EXPECT_LE(wait, 26) << "at most 0.5 s (and the frame that runs the call)";
  EXPECT_NEAR(Y(), kTileY, kNear) << "the wait does not move the tile";

  const int drop = TickUntil([&] { return !tile->GetStatusTrap(); });
  EXPECT_EQ(drop, 100) << "the drop lasts 2 s";
  EXPECT_NEAR(Y(), kTileY - 140.0f, 1e-2f);
  Tick(50);
  EXPECT_NEAR(Y(), kTileY - 140.0f, 1e-2f) << "a dropped tile stays down for the rest of the pass";
  EXPECT_TRUE(tile->statusRun);
}

struct StepCase {
  const char* name;
  const char* layer;
  int percentPlay;
  bool springs;
};

class TileStep : public TileFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P(TileStep, OnlyTheRunnerSpringsATileAndOnlyByItsChance) {
  tile->percentPlay = GetParam().percentPlay;
  DropBody(GetParam().layer);
  Tick(200);  // well past the whole sequence
  EXPECT_EQ(tile->statusRun, GetParam().springs);
  if (!GetParam().springs) {
    EXPECT_NEAR(Y(), kTileY, kNear) << "the tile never moves";
    EXPECT_FALSE(tile->startRunStart || tile->startRunEnd || tile->GetStatusTrap());
  } else {
    EXPECT_LT(Y(), kTileY - 100);
  }
}

INSTANTIATE_TEST_SUITE_P(Tiles, TileStep,
                         ::testing::Values(StepCase{"runner", "ZOD-Hero", 100, true},
                                           StepCase{"neverReacts", "ZOD-Hero", 0, false},
                                           StepCase{"notTheRunner", "ZOD-Barrier", 100, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TileFixture, ANewPassPutsTheTileBackAndForgetsAPendingDrop) {
  platform::engine::Object* runner = DropBody("ZOD-Hero");
  ASSERT_GT(TickUntil([&] { return tile->GetStatusTrap(); }), 0);
  Tick(30);
  ASSERT_LT(Y(), kTileY - 10);
  e.Destroy(runner);  // gone with the runner's pass
  Tick();
  segment->SetActive(false);  // the segment goes back to its pool
  segment->SetActive(true);   // and is placed again
  EXPECT_NEAR(Y(), kTileY, kNear) << "no hole in the road on the next pass";
  EXPECT_FALSE(tile->statusRun || tile->startRunStart || tile->startRunEnd || tile->GetStatusTrap());
  EXPECT_EQ(tile->runStart + tile->runEnd + tile->runTrap, 0.0f);

  // Put away while waiting to drop: the drop does not come on the next pass.
  tile->startRunEnd = true;
  tile->runEnd = tile->timeDownEnd;  // the rise is over: the wait is drawn
  Tick();
  ASSERT_TRUE(tile->IsInvoking("StartTrap"));
  segment->SetActive(false);
  segment->SetActive(true);
  EXPECT_FALSE(tile->IsInvoking("StartTrap"));
  Tick(40);
  EXPECT_FALSE(tile->GetStatusTrap());
  EXPECT_NEAR(Y(), kTileY, kNear);
}

TEST_F(TileFixture, ASecondStepInTheSamePassChangesNothing) {
  platform::physics::Collision step;
  platform::engine::Object* runner = e.CreateObject("Runner");
  runner->SetLayer(platform::engine::Layers::NameToLayer("ZOD-Hero"));
  step.object = runner;
  tile->OnCollisionEnter(step);
  ASSERT_TRUE(tile->startRunStart);
  Tick(5);
  const float runStart = tile->runStart;
  tile->OnCollisionEnter(step);
  EXPECT_FLOAT_EQ(tile->runStart, runStart) << "the sink goes on, not over again";
}

TEST_F(TileFixture, WithoutAMovedObjectThePhasesStillRun) {
  tile->parentTran = nullptr;
  DropBody("ZOD-Hero");
  EXPECT_GT(TickUntil([&] { return tile->GetStatusTrap(); }), 0);
  EXPECT_GT(TickUntil([&] { return !tile->GetStatusTrap(); }), 0);
  EXPECT_NEAR(Y(), kTileY, kNear);
}

}  // namespace
}  // namespace track::test
