// The runner on the moving road: landing, riding tiles that slide towards it, falls at any speed
// the game reaches, and game code moving it directly.

#include "tests/platform/physics/PhysicsTestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace platform::physics::test {
namespace {

using engine::Vector3;

// Slides its tiles towards -z every frame and puts the ones behind back in front, like the track.
class Road : public engine::Behaviour<Road> {
 public:
  static constexpr const char* kClassName = "PhysicsTestRoad";
  void Update() override {
    const float dt = engine::Time::DeltaTime();
    for (engine::Object* tile : tiles) {
      Vector3 p = tile->Position();
      p.z -= speed * dt;
      if (p.z < -tileLength * 2) p.z += tileLength * static_cast<float>(tiles.size());
      tile->SetPosition(p);
    }
  }
  std::vector<engine::Object*> tiles;
  float speed = 0;
  float tileLength = 10;
};

// Tiles of 5 x thickness x 10 with their top at y = 0, from z = -20 on; plain colliders moved
// through their transforms (as the track's are) or kinematic bodies.
Road* MakeRoad(engine::Engine& e, float speed, float thickness, bool kinematicBodies = false, int count = 12) {
  engine::Object* holder = e.CreateObject("Road");
  Road* road = holder->AddComponent<Road>();
  road->speed = speed;
  for (int i = 0; i < count; ++i) {
    engine::Object* tile = MakeBox(e, "Tile" + std::to_string(i), {0, -thickness / 2, -20.0f + 10.0f * static_cast<float>(i)},
                                   {5, thickness, 10});
    if (kinematicBodies) tile->AddComponent<physics::Rigidbody>()->SetIsKinematic(true);
    road->tiles.push_back(tile);
  }
  return road;
}

// How many surfaces the log says the runner touches now.
int Touching(const ContactLog& log) {
  int n = 0;
  for (const auto& entry : log.log) n += entry.rfind("enter:", 0) == 0 ? 1 : (entry.rfind("exit:", 0) == 0 ? -1 : 0);
  return n;
}

class RoadKinds : public ::testing::TestWithParam<bool> {};

TEST_P(RoadKinds, LandsOnRoadAndRidesItWithoutJitterOrDrag) {
  engine::Engine e;
  MakeRoad(e, 40, 0.5f, GetParam());
  Runner r = MakeRunner(e, {0, 2, 0});
  Tick(e, 60);
  ASSERT_GE(Touching(*r.log), 1) << "the runner has landed";
  float low = 1e9f, high = -1e9f;
  for (int frame = 0; frame < 300; ++frame) {  // 12 s at 40 m/s: the tiles pass 48 times
    Tick(e);
    const Vector3 p = r.root->Position();
    low = std::min(low, p.y);
    high = std::max(high, p.y);
    ASSERT_NEAR(p.z, 0, 1e-3) << "the sliding road does not carry the runner, frame " << frame;
    ASSERT_NEAR(p.x, 0, 1e-3);
    ASSERT_GE(Touching(*r.log), 1) << "never in the air at a seam, frame " << frame;
  }
  EXPECT_GT(low, -0.02f) << "no sinking into the road";
  EXPECT_LT(high - low, 0.02f) << "no jitter";
  // Every tile is met and left once per pass under the runner, never in flickers.
  for (int i = 0; i < 12; ++i) {
    const std::string tile = "Tile" + std::to_string(i);
    const int enters = r.log->CountOf("enter:" + tile), exits = r.log->CountOf("exit:" + tile);
    EXPECT_LE(enters, 6) << tile;
    EXPECT_LE(std::abs(enters - exits), 1) << tile;
  }
}

INSTANTIATE_TEST_SUITE_P(Tiles, RoadKinds, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "kinematic_bodies" : "moved_colliders"); });

TEST(Ground, RollingHalvesTheVolumeWithoutLeavingTheGround) {
  engine::Engine e;
  MakeBox(e, "Ground", {0, -0.25f, 0}, {5, 0.5f, 100});
  Runner r = MakeRunner(e, {0, 0.05f, 0});
  Tick(e, 30);
  ASSERT_EQ(r.log->CountOf("enter:Ground"), 1);
  // The runner's roll: half the height, centred half as high, so the bottom stays on the ground.
  r.volume->SetLocalScale({1, 1, 1});
  r.volume->SetLocalPosition({0, 0.5f, 0});
  Tick(e, 3);
  physics::RaycastHit hit;
  ASSERT_TRUE(e.GetSystem<physics::PhysicsWorld>().Raycast({0, 5, 0}, {0, -1, 0}, 10, engine::Layers::Mask("TestHero"), &hit));
  EXPECT_NEAR(hit.point.y, 1.0f, 0.03f) << "the body is as low as its volume now";
  EXPECT_NEAR(r.root->Position().y, 0, 0.02f);
  r.volume->SetLocalScale({1, 2, 1});  // and back up: the volume grows away from the ground
  r.volume->SetLocalPosition({0, 1, 0});
  Tick(e, 10);
  EXPECT_NEAR(r.root->Position().y, 0, 0.02f);
  EXPECT_EQ(r.log->CountOf("exit:Ground"), 0) << "one touch all along";
  EXPECT_EQ(r.log->CountOf("enter:Ground"), 1);
}

struct FallCase {
  float fallSpeed;   // downward speed given before the fall
  float thickness;   // of the ground tiles
  float roadSpeed;   // towards the runner
};

class FastFall : public ::testing::TestWithParam<FallCase> {};

TEST_P(FastFall, LandsOnTopWithoutSinkingOrTunnelling) {
  const FallCase c = GetParam();
  engine::Engine e;
  MakeRoad(e, c.roadSpeed, c.thickness);
  Runner r = MakeRunner(e, {0, 12, 0});
  Tick(e);
  r.body->SetVelocity({0, -c.fallSpeed, 0});
  float lowest = 1e9f;
  for (int frame = 0; frame < 60; ++frame) {
    Tick(e);
    lowest = std::min(lowest, r.root->Position().y);
  }
  EXPECT_GT(lowest, -0.03f) << "sank into the ground";
  EXPECT_NEAR(r.root->Position().y, 0, 0.02f) << "rests on top";
  EXPECT_NEAR(r.body->Velocity().y, 0, 0.5f);
  EXPECT_GE(Touching(*r.log), 1);
}

INSTANTIATE_TEST_SUITE_P(Speeds, FastFall,
                         ::testing::Values(FallCase{5, 0.5f, 0}, FallCase{30, 0.5f, 0}, FallCase{60, 0.5f, 0},
                                           FallCase{60, 0.1f, 0}, FallCase{30, 0.1f, 40}, FallCase{60, 0.1f, 40},
                                           FallCase{60, 1.0f, 40}),
                         [](const auto& info) {
                           const FallCase& c = info.param;
                           return "fall" + std::to_string(static_cast<int>(c.fallSpeed)) + "_ground" +
                                  std::to_string(static_cast<int>(c.thickness * 100)) + "cm_road" +
                                  std::to_string(static_cast<int>(c.roadSpeed));
                         });

TEST(Ground, GameCodeMovesTheRunnerAcrossLanesWhileItStandsOnTheRoad) {
  engine::Engine e;
  MakeRoad(e, 40, 0.5f);
  MakeBox(e, "SideTile", {5, -0.25f, 40}, {5, 0.5f, 120});  // the next lane, one long static box
  Runner r = MakeRunner(e, {0, 0.05f, 0});
  Tick(e, 30);
  for (int frame = 0; frame < 50; ++frame) {  // a lane change at 10 m/s, position set each frame
    Vector3 p = r.root->Position();
    p.x = std::min(5.0f, p.x + 10.0f / 50.0f);
    p.z = 0;
    r.root->SetPosition(p);
    Tick(e);
    ASSERT_GT(r.root->Position().y, -0.02f) << "frame " << frame;
    ASSERT_LT(r.root->Position().y, 0.05f) << "frame " << frame;
  }
  EXPECT_NEAR(r.root->Position().x, 5, 1e-3);
  EXPECT_EQ(r.log->CountOf("enter:SideTile"), 1);
}

TEST(Ground, DownwardKickAfterAScriptedRiseLandsCleanly) {
  engine::Engine e;
  MakeRoad(e, 40, 0.2f);
  Runner r = MakeRunner(e, {0, 0.05f, 0});
  Tick(e, 20);
  for (int frame = 0; frame < 25; ++frame) {  // a jump rising by position, as the runner does
    Vector3 p = r.root->Position();
    p.y += 0.2f;
    r.root->SetPosition(p);
    Tick(e);
  }
  r.body->SetVelocity({0, 0, 0});
  r.body->AddForce({0, -7 * 2.0f * 2.0f, 0}, physics::ForceMode::VelocityChange);  // a kick at double speed
  float lowest = 1e9f;
  for (int frame = 0; frame < 40; ++frame) {
    Tick(e);
    lowest = std::min(lowest, r.root->Position().y);
  }
  EXPECT_GT(lowest, -0.03f);
  EXPECT_NEAR(r.root->Position().y, 0, 0.02f);
}

}  // namespace
}  // namespace platform::physics::test
