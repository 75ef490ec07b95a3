// Contact and trigger reports: once per touch, on both sides, with points in the right place, and
// safe when either side is hidden or destroyed in the middle of a touch.

#include "platform/physics/BulletMemoryPool.h"
#include "tests/platform/physics/PhysicsTestScene.h"
#include "tests/platform/testing/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace platform::physics::test {
namespace {

using engine::Vector3;

// Moves its object by `step` along z every frame while `running`.
class Slide : public engine::Behaviour<Slide> {
 public:
  static constexpr const char* kClassName = "PhysicsTestSlide";
  // The step counts per frame, not per second, so the speed follows from the frame rate. The
  // position is read afresh each time, so a test can move the object itself and the slide goes on
  // from there.
  void Update() override {
    if (!running) return;
    Vector3 p = GetObject().Position();
    p.z += step;
    // With the defaults, a box at z = -19.6 moving by -0.8 reaches -20.4 and lands at 59.6. It
    // keeps the part it overshot by, so a row of boxes that wrap this way stays evenly spaced. A
    // positive step does not reach this wrap from in front.
    if (p.z < -wrapFrom) p.z += wrapLength;  // back to the far end, like a pooled track part
    GetObject().SetPosition(p);
  }
  float step = 0;
  bool running = true;
  float wrapFrom = 20;
  float wrapLength = 80;
};

// Does something drastic to an object when its own object's first contact or trigger begins.
class Reaction : public engine::Behaviour<Reaction> {
 public:
  static constexpr const char* kClassName = "PhysicsTestReaction";
  enum class Kind { HideTarget, DestroyTarget, DestroySelf };
  void OnCollisionEnter(const physics::Collision&) override { React(); }
  void OnTriggerEnter(physics::Collider&) override { React(); }
  // Needs `reactions` set for every kind, and `target` for HideTarget and DestroyTarget. The test
  // must fill them in before the first frame in which a touch can begin, since neither pointer is
  // checked here.
  void React() {
    ++*reactions;
    if (kind == Kind::HideTarget) target->SetActive(false);
    else if (kind == Kind::DestroyTarget) GetObject().GetEngine().Destroy(target);
    else GetObject().GetEngine().Destroy(&GetObject());
  }
  Kind kind = Kind::HideTarget;
  engine::Object* target = nullptr;
  int* reactions = nullptr;  // kept by the test: the reaction may destroy its own object
};

// A runner that has already landed when the test body starts. Its log therefore holds one
// enter:Ground from the start, and a test that makes it land again has to expect a count of 2.
struct StandingRunner {
  engine::Engine e;
  engine::Object* ground = nullptr;
  ContactLog* groundLog = nullptr;
  Runner r;

  // The ground is 1 high and centred at -0.5, so its top is y = 0. The runner starts 0.3 above it
  // so that it arrives with a real falling speed, which the relative velocity check needs. The
  // ground's log is added first so that it hears that landing.
  StandingRunner() {
    ground = MakeBox(e, "Ground", {0, -0.5f, 0}, {10, 1, 40});
    groundLog = ground->AddComponent<ContactLog>();
    r = MakeRunner(e, {0, 0.3f, 0}, true);
    Tick(e, 40);
  }
};

TEST(Contacts, StandingOnTopReportsOnceWithPointsUnderTheVolume) {
  StandingRunner s;
  ASSERT_EQ(s.r.log->CountOf("enter:Ground"), 1);
  EXPECT_EQ(s.e.GetSystem<physics::PhysicsWorld>().ContactPairCount(), 2u) << "the volume and the pickup on the ground";
  EXPECT_EQ(s.groundLog->CountOf("enter:Hero"), 0) << "the ground hears the collider's object, not its parent";
  EXPECT_EQ(s.groundLog->CountOf("enter:myCollider"), 1);
  const physics::Collision& c = s.r.log->lastEnter;
  EXPECT_EQ(c.object, s.ground);
  EXPECT_EQ(c.rigidbody, nullptr);
  // The loop below would pass without checking anything if the report came with no points, so an
  // empty list has to stop the test here.
  ASSERT_GT(c.ContactCount(), 0u);
  for (const auto& p : c.contacts) {
    // Checked in the volume's own space, where its faces lie at 0.5 either way whatever its scale.
    // A volume 2 high centred at y = 1 has its bottom at world y = 0, which is (0 - 1) / 2 = -0.5
    // here.
    const Vector3 local = s.r.volume->InverseTransformPoint(p.point);
    EXPECT_NEAR(local.y, -0.5f, 0.02f) << "on the bottom of the volume";
    EXPECT_NEAR(p.normal.y, 1, 1e-3) << "from the ground into the runner";
    EXPECT_EQ(p.thisCollider, s.r.volume->GetComponent<physics::BoxCollider>());
  }
  EXPECT_GT(c.relativeVelocity.y, 1.0f) << "the ground comes up at the falling runner";
  Tick(s.e, 60);
  EXPECT_EQ(s.r.log->CountOf("enter:Ground"), 1) << "standing still is one touch";
  EXPECT_EQ(s.r.log->CountOf("exit:Ground"), 0);
}

TEST(Contacts, BoxMovingTowardsTheRunnerHitsItsFront) {
  StandingRunner s;
  // The train is 8 deep around z = 12, so its near face starts at z = 8. At 0.8 a frame it needs
  // about ten frames to reach a runner standing at z = 0, well inside the loop's limit of 30.
  engine::Object* train = MakeBox(s.e, "Train", {0, 1.5f, 12}, {3, 3, 8}, "TestBarrier");
  ContactLog* trainLog = train->AddComponent<ContactLog>();
  Slide* slide = train->AddComponent<Slide>();
  slide->step = -0.8f;  // 40 m/s at one step a frame
  ContactLog* volumeLog = s.r.volume->AddComponent<ContactLog>();
  for (int i = 0; i < 30 && s.r.log->CountOf("enter:Train") == 0; ++i) Tick(s.e);
  // Stopped at the first touch, so that the train stays where the test puts it later and the exit
  // comes from that one move.
  slide->running = false;
  ASSERT_EQ(s.r.log->CountOf("enter:Train"), 1);
  EXPECT_EQ(volumeLog->CountOf("enter:Train"), 1) << "the volume's own object hears it too";
  EXPECT_EQ(trainLog->CountOf("enter:myCollider"), 1);
  const physics::Collision& c = s.r.log->lastEnter;
  ASSERT_GT(c.ContactCount(), 0u);
  for (const auto& p : c.contacts) {
    const Vector3 local = s.r.volume->InverseTransformPoint(p.point);
    // The front face is at local z = 0.5. The limit of 0.3 lets a point lie somewhat inside the
    // volume after a step of 0.8, yet still rules out the back, the middle and the wrong
    // direction.
    EXPECT_GT(local.z, 0.3f) << "on the front of the volume";
    EXPECT_NEAR(p.normal.z, -1, 1e-3) << "from the train into the runner";
  }
  ASSERT_GT(trainLog->lastEnter.ContactCount(), 0u);
  // Both sides get the same touch with the normal turned round: -1 along z for the runner, +1 for
  // the train. Code that reads a normal must know whose report it holds.
  EXPECT_NEAR(trainLog->lastEnter.GetContact(0).normal.z, 1, 1e-3) << "the train's report points into the train";
  // Moving a shown collider away ends the touch with an exit on both sides. Hiding or destroying
  // it does not, as the later tests show.
  train->SetPosition({0, 1.5f, 30});
  Tick(s.e, 3);
  EXPECT_EQ(s.r.log->CountOf("exit:Train"), 1);
  EXPECT_EQ(trainLog->CountOf("exit:myCollider"), 1);
  EXPECT_EQ(s.r.log->CountOf("exit:Ground"), 0);
}

TEST(Contacts, LaneChangeIntoAWallTouchesItsSide) {
  StandingRunner s;
  MakeBox(s.e, "Wall", {2, 1.5f, 0}, {1, 3, 20}, "TestBarrier");  // its left face at x = 1.5
  for (int frame = 0; frame < 20 && s.r.log->CountOf("enter:Wall") == 0; ++frame) {
    // Starts from the position physics left, so that only x is driven by the test and the height
    // found by standing on the ground is kept. A runner one unit wide has its right side at 1.55
    // after seven moves, just past the wall's face.
    Vector3 p = s.r.root->Position();
    p.x += 0.15f;  // the lane change sets the position every frame
    s.r.root->SetPosition(p);
    Tick(s.e);
  }
  ASSERT_EQ(s.r.log->CountOf("enter:Wall"), 1);
  const physics::Collision& c = s.r.log->lastEnter;
  ASSERT_GT(c.ContactCount(), 0u);
  for (const auto& p : c.contacts) {
    EXPECT_GT(s.r.volume->InverseTransformPoint(p.point).x, 0.3f) << "on the right side of the volume";
    EXPECT_NEAR(p.normal.x, -1, 1e-3);
  }
  EXPECT_EQ(s.r.log->CountOf("exit:Ground"), 0) << "still on the ground";
}

TEST(Contacts, TriggerPassingThroughEntersAndLeavesOnce) {
  StandingRunner s;
  engine::Object* coin = MakeBox(s.e, "Coin", {0, 1, 10}, {1, 1, 0.2f}, "TestItem");
  // Set before the first frame that includes the coin, so that it never meets anything as a solid
  // box.
  coin->GetComponent<physics::BoxCollider>()->isTrigger = true;
  ContactLog* coinLog = coin->AddComponent<ContactLog>();
  ContactLog* pickupLog = s.r.pickup->AddComponent<ContactLog>();
  coin->AddComponent<Slide>()->step = -0.8f;
  // The end at z = -14 is short of the point at -20 where Slide wraps, so the coin passes the
  // runner exactly once.
  Tick(s.e, 30);  // from z = 10 to z = -14
  // The body's object hears each of its colliders that the coin passes: the volume and the pickup.
  EXPECT_EQ(s.r.log->CountOf("tenter:Coin"), 2);
  EXPECT_EQ(s.r.log->CountOf("texit:Coin"), 2);
  EXPECT_EQ(pickupLog->CountOf("tenter:Coin"), 1);
  EXPECT_EQ(pickupLog->CountOf("texit:Coin"), 1);
  // The coin is told of each collider by the name of that collider's own object, so the runner's
  // two colliders show up as two different names, while the body's object hears the same name,
  // Coin, twice.
  EXPECT_EQ(coinLog->CountOf("tenter:Pickup"), 1);
  EXPECT_EQ(coinLog->CountOf("texit:Pickup"), 1);
  EXPECT_EQ(coinLog->CountOf("tenter:myCollider"), 1);
  EXPECT_EQ(s.r.log->CountOf("enter:Coin"), 0) << "a trigger never reports as a solid contact";
  EXPECT_NEAR(s.r.root->Position().z, 0, 1e-3) << "and never pushes";
}

// A pooled object's collider made ready before it is first shown (PrepareCollider): it is out of the
// world until shown, its first showing takes no memory, and its reports come in the order of that
// first showing, as if it had been made then.
TEST(Contacts, APreparedColliderJoinsWhenFirstShownInTheOrderOfThatShowing) {
  StandingRunner s;
  auto& physics = s.e.GetSystem<physics::PhysicsWorld>();
  engine::Object* early = s.e.CreateObject("Early");
  // Hidden before the collider is added, so that the collider has never been in the world when
  // PrepareCollider gets it.
  early->SetActive(false);
  early->SetLayer(engine::Layers::NameToLayer("TestItem"));
  auto* earlyBox = early->AddComponent<physics::BoxCollider>();
  earlyBox->isTrigger = true;
  early->AddComponent<Slide>()->step = -0.8f;
  physics.PrepareCollider(*earlyBox);
  EXPECT_FALSE(earlyBox->InWorld());
  engine::Object* late = MakeBox(s.e, "Late", {0, 1, 10}, {1, 1, 0.2f}, "TestItem");
  late->GetComponent<physics::BoxCollider>()->isTrigger = true;
  late->AddComponent<Slide>()->step = -0.8f;
  ContactLog* pickupLog = s.r.pickup->AddComponent<ContactLog>();
  // A prepared collider that never shows goes quietly with its object.
  engine::Object* never = s.e.CreateObject("Never");
  never->SetActive(false);
  physics.PrepareCollider(*never->AddComponent<physics::BoxCollider>());
  // Destroyed while prepared but never shown. The frame that follows carries out the destruction,
  // before any allocations are counted.
  s.e.Destroy(never);
  // This frame brings Late into the world and slides it to z = 9.2, while Early is still hidden.
  // Late is thus shown first although Early was made first, which is the difference the test is
  // about.
  Tick(s.e);

  // From here on both have the same centre and the same step, so they travel to the runner
  // together. Sixteen more frames take them from 9.2 to -3.6, past the runner at 0.
  early->SetPosition(late->Position());
  {
    // The counter covers just the showing and the first frame after it. Whatever preparing the
    // collider and building the scene cost has been paid before this point.
    platform::test::AllocationCounter counter;
    early->SetActive(true);
    Tick(s.e);
    EXPECT_EQ(counter.Count(), 0) << "the first showing of a prepared collider";
  }
  EXPECT_TRUE(earlyBox->InWorld());
  Tick(s.e, 15);
  // Takes the entries before Late's exit, since the test is about the order of the begins. The log
  // was added after the runner had landed, so the ground is not in it. Without an exit the whole
  // log would be compared.
  const std::vector<std::string> enters(pickupLog->log.begin(),
                                        std::find(pickupLog->log.begin(), pickupLog->log.end(), "texit:Late"));
  EXPECT_EQ(enters, (std::vector<std::string>{"tenter:Late", "tenter:Early"}))
      << "the one shown first reports first, whichever was made first";
}

TEST(Contacts, TriggerHiddenByItsOwnPickupEndsWithoutExit) {
  StandingRunner s;
  engine::Object* coin = MakeBox(s.e, "Coin", {0, 1, 3}, {1, 1, 0.2f}, "TestItem");
  coin->GetComponent<physics::BoxCollider>()->isTrigger = true;
  coin->AddComponent<Slide>()->step = -0.8f;
  int pickups = 0;
  // The body's object would hear the coin once for the volume and once for the pickup. Hiding the
  // coin in the first of these calls must stop the second, or the game would count one coin twice.
  Reaction* pickup = s.r.root->AddComponent<Reaction>();
  pickup->target = coin;
  pickup->reactions = &pickups;
  Tick(s.e, 10);
  EXPECT_EQ(pickups, 1) << "the second collider's begin is dropped with the hidden coin";
  EXPECT_EQ(s.r.log->CountOf("tenter:Coin"), 1);
  EXPECT_EQ(s.r.log->CountOf("texit:Coin"), 0);
  // Moved while still hidden, so that it is shown at its new place and not on top of the runner.
  // Thirty frames then take it from z = 20 to -4, through the runner again.
  coin->SetPosition({0, 1, 20});
  coin->SetActive(true);  // back from the pool, further up the road
  Tick(s.e, 30);
  EXPECT_EQ(pickups, 2);
  EXPECT_EQ(s.r.log->CountOf("tenter:Coin"), 2);
  EXPECT_EQ(s.r.log->CountOf("texit:Coin"), 0);
}

struct MidContactCase {
  const char* name;
  bool destroy;
};

class GroundGoesMidContact : public ::testing::TestWithParam<MidContactCase> {};

// Takes the ground away from under a sleeping body. Bullet does not move a sleeping body, so
// unless removing the collider wakes it, the runner would hang at y = 0 and fail the height check.
TEST_P(GroundGoesMidContact, ContactEndsQuietlyAndTheRunnerFalls) {
  StandingRunner s;
  s.r.body->Sleep();
  Tick(s.e, 2);
  if (GetParam().destroy) s.e.Destroy(s.ground);
  else s.ground->SetActive(false);
  Tick(s.e, 30);
  EXPECT_EQ(s.r.log->CountOf("exit:Ground"), 0) << "the report is dropped with the collider";
  EXPECT_LT(s.r.root->Position().y, -0.5f) << "the runner woke up and fell";
  // A destroyed ground must not be used again, so only the hidden one comes back, with its top at
  // y = -10, under the falling runner. The count of 2 is the first landing plus this one: hiding
  // ended the old touch, so a new one begins.
  if (!GetParam().destroy) {
    s.ground->SetPosition({0, -10.5f, 0});
    s.ground->SetActive(true);
    Tick(s.e, 60);
    EXPECT_EQ(s.r.log->CountOf("enter:Ground"), 2);
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, GroundGoesMidContact,
                         ::testing::Values(MidContactCase{"hidden", false}, MidContactCase{"destroyed", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Contacts, ReportsStopWhenAReceiverRemovesEitherSide) {
  for (auto kind : {Reaction::Kind::HideTarget, Reaction::Kind::DestroyTarget, Reaction::Kind::DestroySelf}) {
    SCOPED_TRACE(static_cast<int>(kind));
    engine::Engine e;
    // The ground is made first, so it is the pair's first side and hears the begin first.
    engine::Object* ground = MakeBox(e, "Ground", {0, -0.5f, 0}, {10, 1, 40});
    int reactions = 0;
    // Added before the runner exists, so its target can be filled in only further down. That is
    // fine as long as no frame runs in between, because nothing can touch the ground before then.
    Reaction* reaction = ground->AddComponent<Reaction>();
    Runner r = MakeRunner(e, {0, 0.3f, 0});
    reaction->kind = kind;
    reaction->target = r.root;
    reaction->reactions = &reactions;
    ContactLog* runnerLog = r.log;
    // Stops in the very frame of the first reaction, so that the checks below see what that one
    // frame left behind. The limit of 40 keeps a landing that never comes from looping forever.
    for (int i = 0; i < 40 && reactions == 0; ++i) Tick(e);
    ASSERT_EQ(reactions, 1);
    // The three ways differ in timing. Hiding works at once, so the runner's own report is
    // dropped. Destroying takes effect at the end of the frame, so a ground that destroys itself
    // is still there when the runner's report is sent.
    switch (kind) {
      case Reaction::Kind::HideTarget:
        EXPECT_TRUE(runnerLog->log.empty()) << "a hidden runner hears nothing more";
        break;
      case Reaction::Kind::DestroyTarget:
        EXPECT_EQ(e.FindObject("Hero"), nullptr);
        break;
      case Reaction::Kind::DestroySelf:
        EXPECT_EQ(runnerLog->CountOf("enter:Ground"), 1) << "destruction waits for the end of the frame";
        break;
    }
    Tick(e, 30);
    EXPECT_EQ(reactions, 1) << "the runner does not come back to the ground";
    // Only in this case is the runner still shown and alive. In the others it is hidden and does
    // not fall, or it has been destroyed and its pointers must not be used.
    if (kind == Reaction::Kind::DestroySelf) {
      EXPECT_EQ(runnerLog->CountOf("exit:Ground"), 0);
      EXPECT_LT(r.root->Position().y, -0.5f);
    }
  }
}

TEST(Contacts, KinematicBodiesMeetStaticCollidersOnlyThroughTriggers) {
  StandingRunner s;
  // The crate's bottom is at 0.2 - 0.25 = -0.05, so it really overlaps the ground, whose top is 0.
  // The missing enter:Ground below therefore comes from the kind of body and not from a gap.
  engine::Object* crate = MakeBox(s.e, "Crate", {3, 0.2f, 0}, {0.5f, 0.5f, 0.5f}, "TestBarrier");
  crate->AddComponent<physics::Rigidbody>()->SetIsKinematic(true);
  ContactLog* crateLog = crate->AddComponent<ContactLog>();
  engine::Object* zone = MakeBox(s.e, "Zone", {3, 0.5f, 0}, {2, 2, 2}, "Default");
  zone->GetComponent<physics::BoxCollider>()->isTrigger = true;
  Tick(s.e, 5);
  EXPECT_EQ(crateLog->CountOf("enter:Ground"), 0);
  EXPECT_EQ(crateLog->CountOf("tenter:Zone"), 1);
  EXPECT_NEAR(crate->Position().y, 0.2f, 1e-5) << "kinematic: not moved by gravity";
  // The crate now covers x from 0.35 to 0.85, so it overlaps the side of a runner that reaches to
  // 0.5. Raised to y = 0.5 it is clear of the ground.
  crate->SetPosition({0.6f, 0.5f, 0});  // into the runner's side
  Tick(s.e, 2);
  EXPECT_EQ(crateLog->CountOf("enter:myCollider"), 1) << "a dynamic body meets it";
}

TEST(Contacts, LayersThatDoNotMeetPassThrough) {
  engine::Engine e;
  auto& physics = e.GetSystem<physics::PhysicsWorld>();
  const int hero = engine::Layers::NameToLayer("TestHero"), terrain = engine::Layers::NameToLayer("TestTerrain");
  physics.SetLayerCollision(hero, terrain, false);
  // Asks with the two layers swapped: the setting belongs to the pair, not to an ordered couple.
  EXPECT_FALSE(physics.LayerCollision(terrain, hero));
  MakeBox(e, "Ground", {0, -0.5f, 0}, {10, 1, 40});
  Runner r = MakeRunner(e, {0, 0.3f, 0});
  Tick(e, 30);
  EXPECT_LT(r.root->Position().y, -1.0f);
  EXPECT_TRUE(r.log->log.empty());
  physics.SetLayerCollision(hero, terrain, true);
  r.root->SetPosition({0, 0.3f, 0});
  // Clears the speed gained while falling through, so that the second fall starts from rest like
  // the first.
  r.body->SetVelocity({});
  Tick(e, 30);
  EXPECT_EQ(r.log->CountOf("enter:Ground"), 1);
}

// Counts reports without allocating.
class QuietCounter : public engine::Behaviour<QuietCounter> {
 public:
  static constexpr const char* kClassName = "PhysicsTestQuietCounter";
  void OnCollisionEnter(const physics::Collision&) override { ++reports; }
  void OnCollisionExit(const physics::Collision&) override { ++reports; }
  void OnTriggerEnter(physics::Collider&) override { ++reports; }
  void OnTriggerExit(physics::Collider&) override { ++reports; }
  int reports = 0;
};

TEST(Contacts, SteadySceneStepsWithoutAllocating) {
  if (!physics::BulletMemoryPool::ServesBullet()) GTEST_SKIP() << "Bullet allocates on its own in this build";
  engine::Engine e;
  // Forty tiles 2 apart fill 80 units, the same as Slide's wrapLength, so the loop closes without
  // a gap or an overlap. At 0.2 a frame a tile comes back to its start after 400 frames. Changing
  // one of these numbers means changing the others.
  for (int i = 0; i < 40; ++i) {
    const float z = -20.0f + 2.0f * static_cast<float>(i);
    MakeBox(e, "Tile", {0, -0.5f, z}, {5, 1, 2})->AddComponent<Slide>()->step = -0.2f;
    engine::Object* coin = MakeBox(e, "Coin", {0, 1, z + 0.5f}, {0.5f, 0.5f, 0.5f}, "TestItem");
    coin->GetComponent<physics::BoxCollider>()->isTrigger = true;
    coin->AddComponent<Slide>()->step = -0.2f;
  }
  Runner r = MakeRunner(e, {0, 0.3f, 0}, true);
  // The log stores a string for every report, which would show up in the allocation count.
  // QuietCounter takes its place, and r.log must not be used after this.
  e.Destroy(r.log);
  QuietCounter* quiet = r.root->AddComponent<QuietCounter>();
  Tick(e, 400);  // two laps of the loop: every pair has been met once
  platform::test::AllocationCounter counter;
  const std::uint64_t bulletBefore = physics::PhysicsWorld::BulletAllocationCount();
  const int reportsBefore = quiet->reports;
  Tick(e, 200);
  EXPECT_EQ(counter.Count(), 0);
  EXPECT_EQ(physics::PhysicsWorld::BulletAllocationCount() - bulletBefore, 0u);
  // Guards against an empty success: a scene where nothing touches would not allocate either. In
  // 200 frames the road moves 40 units, so twenty tiles and twenty coins reach the runner.
  EXPECT_GT(quiet->reports - reportsBefore, 40) << "tiles and coins kept coming and going";
}

// The track's pool: segments (a road tile and a coin) are hidden when they fall behind and shown
// again ahead, while rays look ahead and a sphere looks around, as the game does every frame. Once
// every segment has been hidden and shown once, Bullet takes no new memory for any of it.
TEST(Contacts, PooledSegmentsHiddenAndShownAgainTakeNoNewMemory) {
  if (!physics::BulletMemoryPool::ServesBullet()) GTEST_SKIP() << "Bullet allocates on its own in this build";
  engine::Engine e;
  physics::PhysicsWorld& physics = e.GetSystem<physics::PhysicsWorld>();
  constexpr int kSegments = 12;
  std::vector<engine::Object*> segments;
  for (int i = 0; i < kSegments; ++i) {
    engine::Object* segment = e.CreateObject("Segment");
    segment->SetPosition({0, 0, 4.0f * static_cast<float>(i) - 8.0f});
    MakeBox(e, "Tile", {0, -0.5f, 0}, {5, 1, 4}, "TestTerrain", segment);
    MakeBox(e, "Coin", {0, 1, 1}, {0.5f, 0.5f, 0.5f}, "TestItem", segment)->GetComponent<physics::BoxCollider>()->isTrigger = true;
    segments.push_back(segment);
  }
  Runner r = MakeRunner(e, {0, 0.3f, 0}, true);
  e.Destroy(r.log);
  QuietCounter* quiet = r.root->AddComponent<QuietCounter>();
  std::vector<physics::Collider*> around;
  // Room for the results is taken up front, so that filling the vector in the counted laps does
  // not allocate.
  around.reserve(64);
  int hits = 0, found = 0;
  // Every 10 steps the road moves one segment on: the one behind goes, and it comes back in front.
  auto lap = [&](int steps) {
    for (int i = 0; i < steps; ++i) {
      for (engine::Object* s : segments) s->SetPosition(s->Position() + Vector3{0, 0, -0.4f});
      // Ten moves of 0.4 make 4, one segment length. The rearmost segment has then gone from z =
      // -8 to -12, and adding 12 * 4 = 48 puts it at 36, right behind the last one at 32.
      if (i % 10 == 9) {
        engine::Object* behind = *std::min_element(segments.begin(), segments.end(), [](auto* a, auto* b) {
          return a->Position().z < b->Position().z;
        });
        // The order matters: hide, move, show. The jump of 48 units happens while the segment is
        // out of the world, so it counts as leaving and joining again, which is what this test
        // wants to measure.
        behind->SetActive(false);
        behind->SetPosition(behind->Position() + Vector3{0, 0, 4.0f * kSegments});
        behind->SetActive(true);
      }
      hits += physics.Raycast({0, 1, 0}, {0, 0, 1}, 30, engine::Layers::kDefaultRaycastMask) ? 1 : 0;
      hits += physics.Raycast({0, 1, 0}, {0, -1, 0}, 5, engine::Layers::kDefaultRaycastMask) ? 1 : 0;
      found += physics.OverlapSphere(r.root->Position(), 3.0f, engine::Layers::kDefaultRaycastMask, around);
      Tick(e);
    }
  };
  lap(kSegments * 10 * 2);  // every segment has been hidden and shown twice
  platform::test::AllocationCounter counter;
  // The steady scene allows no request from Bullet at all. Here colliders leave and join the
  // world, so the test looks at the heap count instead.
  const std::uint64_t heapBefore = physics::PhysicsWorld::BulletHeapAllocationCount();
  const int reportsBefore = quiet->reports, hitsBefore = hits, foundBefore = found;
  lap(kSegments * 10 * 2);
  EXPECT_EQ(counter.Count(), 0);
  EXPECT_EQ(physics::PhysicsWorld::BulletHeapAllocationCount() - heapBefore, 0u);
  EXPECT_GT(quiet->reports - reportsBefore, kSegments) << "the runner met the coins and tiles of the road";
  EXPECT_GT(hits - hitsBefore, 0);
  EXPECT_GT(found - foundBefore, 0);
  EXPECT_NEAR(r.root->Position().y, 0, 0.05f) << "the runner stayed on the road";
}

}  // namespace
}  // namespace platform::physics::test

namespace platform::physics::test {
namespace {

// Checks that every report names a live collider on a live object.
class ReportChecker : public engine::Behaviour<ReportChecker> {
 public:
  static constexpr const char* kClassName = "PhysicsTestReportChecker";
  void OnCollisionEnter(const physics::Collision& c) override { Check(c.collider); }
  void OnCollisionExit(const physics::Collision& c) override { Check(c.collider); }
  void OnTriggerEnter(physics::Collider& other) override { Check(&other); }
  void OnTriggerExit(physics::Collider& other) override { Check(&other); }
  // Counts every report, and as bad those whose other side is gone or hidden. The null test comes
  // first because the other two use the pointer.
  void Check(physics::Collider* other) {
    ++reports;
    if (!other || other->IsDestroyed() || !other->GetObject().ActiveInHierarchy()) ++bad;
  }
  int reports = 0;
  int bad = 0;
};

TEST(Contacts, RandomSwitchingHidingAndDestroyingKeepsReportsSound) {
  engine::Engine e;
  auto& physics = e.GetSystem<physics::PhysicsWorld>();
  MakeBox(e, "Floor", {0, -0.5f, 0}, {40, 1, 40});
  std::vector<engine::Object*> things;
  // A fixed seed makes each run do the same things, so a failure can be repeated. Adding or
  // removing one call of `next` changes everything after it.
  std::uint32_t seed = 12345;
  // Unsigned arithmetic wraps without trouble. The low 8 bits are dropped because in a generator
  // of this kind they repeat after very few steps. `n` must not be 0.
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  auto make = [&](int i) {
    const Vector3 at{static_cast<float>(next(9)) - 4.0f, 0.5f + static_cast<float>(next(4)), static_cast<float>(next(9)) - 4.0f};
    engine::Object* o = MakeBox(e, "Thing" + std::to_string(i), at, {1, 1, 1}, next(2) ? "Default" : "TestItem");
    if (next(3) == 0) o->GetComponent<physics::BoxCollider>()->isTrigger = true;
    if (next(2)) MakeBox(e, "Part", {0, 1, 0}, {0.5f, 0.5f, 0.5f}, "Default", o);
    // Two in three get a body, and one in three of those is kinematic, so static, kinematic and
    // dynamic things all meet.
    if (next(3) != 0) o->AddComponent<physics::Rigidbody>()->SetIsKinematic(next(3) == 0);
    o->AddComponent<ReportChecker>();
    return o;
  };
  for (int i = 0; i < 30; ++i) things.push_back(make(i));
  int checked = 0, bad = 0;
  std::vector<physics::Collider*> found;
  for (int frame = 0; frame < 600; ++frame) {
    for (int op = 0; op < 3; ++op) {
      const std::uint32_t k = next(static_cast<std::uint32_t>(things.size()));
      engine::Object* o = things[k];
      auto* body = o->GetComponent<physics::Rigidbody>();
      switch (next(9)) {
        case 0: o->SetActive(!o->ActiveSelf()); break;
        case 1: o->GetComponent<physics::BoxCollider>()->SetEnabled(!o->GetComponent<physics::BoxCollider>()->Enabled()); break;
        case 2:
          // The counts go away with the object, so they are added up before it is destroyed. The
          // slot gets a new thing at once, which keeps destroyed objects out of the list.
          if (auto* checker = o->GetComponent<ReportChecker>()) {
            checked += checker->reports;
            bad += checker->bad;
          }
          e.Destroy(o);
          things[k] = make(static_cast<int>(k));
          break;
        case 3: if (body) body->SetIsKinematic(!body->IsKinematic()); break;
        case 4: o->SetLayer(engine::Layers::NameToLayer(next(2) ? "Default" : "TestBarrier")); break;
        case 5: o->GetComponent<physics::BoxCollider>()->isTrigger = !o->GetComponent<physics::BoxCollider>()->isTrigger; break;
        case 6:
          if (body) e.Destroy(body);
          else o->AddComponent<physics::Rigidbody>();
          break;
        case 7: o->SetPosition({static_cast<float>(next(9)) - 4.0f, 0.5f + static_cast<float>(next(3)), static_cast<float>(next(9)) - 4.0f}); break;
        case 8: o->GetComponent<physics::BoxCollider>()->size = {0.5f + static_cast<float>(next(3)), 1, 1}; break;
      }
    }
    if (frame % 10 == 0) {
      // Asked after this frame's changes but before the world steps, so that a collider just
      // hidden, switched off or destroyed must already be missing from the answer.
      physics.OverlapSphere({0, 1, 0}, 4, engine::Layers::kEverything, found);
      for (physics::Collider* c : found) ASSERT_TRUE(c->InWorld());
    }
    e.Frame(1.0 / 50.0);
  }
  // Adds the counts of those still alive to the ones saved at each destruction. The lower limit of
  // 100 shows that enough reports were really checked for zero bad ones to mean something.
  for (engine::Object* o : things) {
    if (auto* checker = o->GetComponent<ReportChecker>()) {
      checked += checker->reports;
      bad += checker->bad;
    }
  }
  EXPECT_GT(checked, 100);
  EXPECT_EQ(bad, 0);
}

// A build with the pool sends every block Bullet takes through it; a sanitizer build sends none, so
// each of Bullet's blocks is a block of its own that AddressSanitizer watches.
TEST(Contacts, BulletTakesItsMemoryFromThePoolOnlyInPooledBuilds) {
  // The count runs on across tests, so only the difference matters. The engine lives in a scope of
  // its own, so its whole life, teardown included, falls between the two readings.
  const std::uint64_t before = physics::PhysicsWorld::BulletAllocationCount();
  {
    engine::Engine e;
    MakeBox(e, "Tile", {0, -0.5f, 0}, {5, 1, 5});
    MakeRunner(e, {0, 0.3f, 0}, true);
    Tick(e, 10);
  }
  const std::uint64_t requests = physics::PhysicsWorld::BulletAllocationCount() - before;
  if (physics::BulletMemoryPool::ServesBullet()) {
    EXPECT_GT(requests, 0u) << "a world, two bodies and a few steps ask Bullet for memory";
  } else {
    EXPECT_EQ(requests, 0u) << "the pool is left out of this build";
  }
}

}  // namespace
}  // namespace platform::physics::test
