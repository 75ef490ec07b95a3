/*
 * Runs particle systems inside a real engine and checks how many particles live, where they are
 * and how they look. Most tests take a quiet system from Make, set its fields, start it with Play
 * or Emit and advance the engine with Frames. Each frame lasts exactly 1/60 s, so expected counts
 * and positions can be worked out by hand. The time scale is global state, which the fixture puts
 * back after each test.
 */
#include "platform/engine/ClassInfo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleSystemManager.h"
#include "tests/platform/testing/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform::particles::test {
namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  // Runs even when a test leaves early through an ASSERT, so a frozen time scale cannot reach the
  // next test.
  ~ParticleSystemTest() override { engine::Time::SetTimeScale(1); }

  // A stopped system with long-lived particles, no rate and no bursts: each test sets what it needs.
  ParticleSystem* Make(const char* name = "fx") {
    engine::Object* o = e.CreateObject(name);
    auto* ps = o->AddComponent<ParticleSystem>();
    // A new component plays at once by default, so it has to be stopped before the first frame.
    // With a lifetime of 100 s no particle dies during a test unless the test shortens it.
    ps->Stop();
    ps->rateOverTime = 0;
    ps->startLifetime = {100, 100};
    return ps;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Frame(1.0 / 60.0);
  }

  // Tests hold plain pointers to objects created here; they are removed through Destroy and never
  // deleted directly.
  engine::Engine e;
};

TEST_F(ParticleSystemTest, RateOverTimeEmitsTheExpectedCount) {
  ParticleSystem* ps = Make();
  ps->rateOverTime = 10;
  ps->Play();
  Frames(60);
  // At 10 a second each frame is owed a sixth of a particle, so the fraction has to carry over
  // between frames. 60 frames give 10, and 90 more give another 15.
  EXPECT_EQ(ps->ParticleCount(), 10u);
  Frames(90);
  EXPECT_EQ(ps->ParticleCount(), 25u);
}

TEST_F(ParticleSystemTest, BurstsFireAtTheirTimesInEveryCycle) {
  struct Case {
    const char* name;
    ParticleBurst burst;
    float duration;
    int frames;
    size_t expected;
  };
  // A burst lists its time, lowest and highest count, cycles and interval. 29 frames are 0.48 s,
  // just short of a burst at 0.5 s. Three cycles of 4 at 0, 0.1 and 0.2 s make 12. With a duration
  // of 1 s, 150 frames reach the starts at 0, 1 and 2 s, so 5 becomes 15.
  const Case cases[] = {
      {"one burst at the start", {0, 30, 30, 1, 0.01f}, 5, 1, 30},
      {"a later burst waits", {0.5f, 7, 7, 1, 0.01f}, 5, 29, 0},
      {"a later burst fires once", {0.5f, 7, 7, 1, 0.01f}, 5, 120, 7},
      {"repeated three times", {0, 4, 4, 3, 0.1f}, 5, 30, 12},
      {"again each cycle", {0, 5, 5, 1, 0.01f}, 1, 150, 15},
  };
  for (const Case& k : cases) {
    ParticleSystem* ps = Make(k.name);
    ps->duration = k.duration;
    ps->bursts = {k.burst};
    ps->Play();
    Frames(k.frames);
    EXPECT_EQ(ps->ParticleCount(), k.expected) << k.name;
    e.Destroy(&ps->GetObject());
  }
}

TEST_F(ParticleSystemTest, RandomBurstCountsStayInTheirRange) {
  ParticleSystem* ps = Make();
  ps->bursts = {{0, 5, 8, 1, 0.01f}};
  ps->duration = 0.1f;
  ps->startLifetime = {0.05f, 0.05f};
  std::vector<int> seen;
  for (int i = 0; i < 20; ++i) {
    // Clearing and playing again puts the system back at time 0, so its burst fires anew and the
    // one frame sees that burst alone.
    ps->StopAndClear();
    ps->Play();
    Frames(1);
    seen.push_back(static_cast<int>(ps->ParticleCount()));
  }
  for (int n : seen) {
    EXPECT_GE(n, 5);
    EXPECT_LE(n, 8);
  }
  // Equal extremes would mean that the count is not drawn at random, or that each Play starts the
  // same random sequence again.
  EXPECT_NE(*std::min_element(seen.begin(), seen.end()), *std::max_element(seen.begin(), seen.end()));
}

TEST_F(ParticleSystemTest, ParticlesDieAfterTheirLifetimeAndAOneShotEnds) {
  ParticleSystem* ps = Make();
  ps->looping = false;
  ps->duration = 0.2f;
  ps->startLifetime = {0.5f, 0.5f};
  ps->bursts = {{0, 10, 10, 1, 0.01f}};
  ps->Play();
  Frames(1);
  EXPECT_EQ(ps->ParticleCount(), 10u);
  // 29 frames in all are 0.48 s: emission ended at 0.2 s, but the particles live to 0.5 s. The
  // system still counts as playing while they do, and ends once frame 32 is past their lifetime.
  Frames(28);
  EXPECT_EQ(ps->ParticleCount(), 10u);
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_FALSE(ps->IsEmitting());
  Frames(3);
  EXPECT_EQ(ps->ParticleCount(), 0u);
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, StartDelayHoldsEmissionBack) {
  ParticleSystem* ps = Make();
  ps->startDelay = 0.5f;
  ps->bursts = {{0, 3, 3, 1, 0.01f}};
  ps->Play();
  // The delay counts as playing. It lasts 30 frames, so 29 show nothing and 31 show the burst.
  EXPECT_TRUE(ps->IsPlaying());
  Frames(29);
  EXPECT_EQ(ps->ParticleCount(), 0u);
  Frames(2);
  EXPECT_EQ(ps->ParticleCount(), 3u);
}

TEST_F(ParticleSystemTest, StopLetsParticlesPlayOutAndStopAndClearRemovesThem) {
  ParticleSystem* ps = Make();
  ps->rateOverTime = 60;
  ps->startLifetime = {0.5f, 0.5f};
  ps->Play();
  Frames(20);
  ps->Stop();
  // Unlike a one-shot that runs out, Stop ends playing at once while the live particles keep the
  // system alive.
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_TRUE(ps->IsAlive());
  const size_t left = ps->ParticleCount();
  // Particles live for 30 frames, so 35 frames after Play the earliest are gone. The 30 frames
  // that follow outlast even the newest.
  Frames(15);
  EXPECT_LT(ps->ParticleCount(), left);  // no new ones, old ones go
  Frames(30);
  EXPECT_FALSE(ps->IsAlive());
  ps->Play();
  Frames(10);
  ps->StopAndClear();
  EXPECT_EQ(ps->ParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, ThePoolCapsTheParticles) {
  ParticleSystem* ps = Make();
  ps->maxParticles = 8;
  ps->Emit(5);  // emits at once: the pool is made from maxParticles
  ps->bursts = {{0, 50, 50, 1, 0.01f}};
  ps->Play();
  Frames(2);
  // The burst asks for 50 but finds only 3 free places beside the 5 already there; the rest are
  // dropped.
  EXPECT_EQ(ps->ParticleCount(), 8u);
}

TEST_F(ParticleSystemTest, GravityPullsDown) {
  ParticleSystem* ps = Make();
  ps->gravityModifier = 1;
  ps->shape = ParticleShape::Point;
  ps->startSpeed = {0, 0};
  ps->Emit(1);
  Frames(60);
  ASSERT_EQ(ps->ParticleCount(), 1u);
  const Particle& p = ps->Particles()[0];
  EXPECT_NEAR(p.velocity.y, -9.81f, 0.01f);
  // After 1 s the fall is half of 9.81, about 4.905. Moving by the velocity at the end of each
  // frame would give about 4.99, outside the tolerance, so the position step has to account for
  // the change of speed within a frame.
  EXPECT_NEAR(p.position.y, -0.5f * 9.81f, 0.01f);
}

TEST_F(ParticleSystemTest, ShapesEmitWithinTheirBounds) {
  struct Case {
    ParticleShape shape;
    const char* name;
  };
  const Case cases[] = {{ParticleShape::Point, "point"}, {ParticleShape::Sphere, "sphere"},
                        {ParticleShape::Box, "box"}, {ParticleShape::Cone, "cone"}};
  for (const Case& k : cases) {
    ParticleSystem* ps = Make(k.name);
    ps->shape = k.shape;
    ps->shapeRadius = 2;
    ps->shapeBoxSize = {2, 4, 6};
    ps->shapeAngle = 30;
    // With speed 1 the velocity is a unit vector, so its z is the cosine of the angle to the
    // cone's axis. No frame runs after Emit, so positions are those at birth.
    ps->startSpeed = {1, 1};
    ps->Emit(200);
    for (const Particle& p : ps->Particles()) {
      EXPECT_NEAR(p.velocity.Magnitude(), 1, 1e-4f) << k.name;
      switch (k.shape) {
        case ParticleShape::Point: EXPECT_EQ(p.position, engine::Vector3::Zero()); break;
        case ParticleShape::Sphere: EXPECT_LE(p.position.Magnitude(), 2.0001f); break;
        case ParticleShape::Box:
          // shapeBoxSize holds full edge lengths, so 2, 4 and 6 allow 1, 2 and 3 to either side of
          // the centre.
          EXPECT_LE(std::fabs(p.position.x), 1.0001f);
          EXPECT_LE(std::fabs(p.position.y), 2.0001f);
          EXPECT_LE(std::fabs(p.position.z), 3.0001f);
          break;
        case ParticleShape::Cone: {
          EXPECT_LE(std::hypot(p.position.x, p.position.y), 2.0001f);
          EXPECT_FLOAT_EQ(p.position.z, 0);
          // Rounding can push z slightly beyond 1, where acos gives NaN, so it is clamped first.
          const float angle = std::acos(std::clamp(p.velocity.z, -1.0f, 1.0f)) * 180 / 3.14159265f;
          EXPECT_LE(angle, 30.01f);
          break;
        }
      }
    }
  }
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindAMovingEmitterLocalOnesFollow) {
  ParticleSystem* world = Make("world");
  ParticleSystem* local = Make("local");
  world->simulationSpace = SimulationSpace::World;
  for (ParticleSystem* ps : {world, local}) {
    // A point shape and zero speed leave the emitter's move from x=0 to x=5 as the only possible
    // source of a difference.
    ps->shape = ParticleShape::Point;
    ps->startSpeed = {0, 0};
    ps->GetObject().SetPosition({0, 0, 10});
    ps->Emit(1);
    ps->GetObject().SetPosition({5, 0, 10});
  }
  Frames(1);
  EXPECT_EQ(world->WorldPosition(world->Particles()[0]), (engine::Vector3{0, 0, 10}));
  EXPECT_EQ(local->WorldPosition(local->Particles()[0]), (engine::Vector3{5, 0, 10}));
}

TEST_F(ParticleSystemTest, ColourAndSizeMoveOverEachLife) {
  ParticleSystem* ps = Make();
  ps->startLifetime = {1, 1};
  ps->startSize = {2, 2};
  ps->startColor = {engine::Color(1, 0.5f, 1, 1), engine::Color(1, 0.5f, 1, 1)};
  ps->colorOverLifetime = true;
  ps->colorStart = engine::Color(1, 1, 1, 1);
  ps->colorEnd = engine::Color(0, 1, 1, 0);
  ps->sizeOverLifetime = true;
  ps->sizeStart = 1;
  ps->sizeEnd = 0;
  ps->Emit(1);
  // Half of the 1 s life. The curves multiply the start values: red is 1 x 0.5, green 0.5 x 1,
  // alpha 1 x 0.5 and size 2 x 0.5.
  Frames(30);
  const Particle& p = ps->Particles()[0];
  EXPECT_NEAR(p.color.r, 0.5f, 0.01f);
  EXPECT_NEAR(p.color.g, 0.5f, 0.01f);
  EXPECT_NEAR(p.color.a, 0.5f, 0.01f);
  EXPECT_NEAR(p.size, 1, 0.02f);
}

TEST_F(ParticleSystemTest, FrozenWithTheGameUnlessUnscaled) {
  ParticleSystem* ps = Make();
  ps->rateOverTime = 60;
  ps->Play();
  engine::Time::SetTimeScale(0);
  Frames(30);
  EXPECT_EQ(ps->ParticleCount(), 0u);
  ps->unscaledTime = true;
  Frames(30);
  // Exactly 30: the half second spent frozen is not made up for later.
  EXPECT_EQ(ps->ParticleCount(), 30u);
}

TEST_F(ParticleSystemTest, HiddenSystemsStopAndPlayOnAwakeRestartsThem) {
  engine::Object* o = e.CreateObject("glint");
  auto* ps = o->AddComponent<ParticleSystem>();  // plays on awake by default
  EXPECT_TRUE(ps->IsPlaying());
  Frames(30);
  EXPECT_GT(ps->ParticleCount(), 0u);
  EXPECT_EQ(e.GetSystem<ParticleSystemManager>().LiveParticles(), ps->ParticleCount());
  o->SetActive(false);
  // Hiding removes the particles at once and takes the system off the manager's list, though the
  // component itself stays valid.
  EXPECT_EQ(ps->ParticleCount(), 0u);
  EXPECT_EQ(e.GetSystem<ParticleSystemManager>().Count(), 0u);
  o->SetActive(true);
  EXPECT_TRUE(ps->IsPlaying());
  e.Destroy(o);
  // Checking after one more frame keeps the test from depending on Destroy taking effect
  // immediately.
  Frames(1);
  EXPECT_EQ(e.GetSystem<ParticleSystemManager>().Count(), 0u);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
  ParticleSystem* a = Make("a");
  ParticleSystem* b = Make("b");
  for (ParticleSystem* ps : {a, b}) {
    // Set before the first Emit, so both systems draw from the same start. The size range makes
    // sizes depend on the draws too, and the comparison is exact, without tolerance.
    ps->randomSeed = 42;
    ps->shape = ParticleShape::Sphere;
    ps->startSize = {0.5f, 2};
    ps->Emit(20);
  }
  for (size_t i = 0; i < 20; ++i) {
    EXPECT_EQ(a->Particles()[i].position, b->Particles()[i].position);
    EXPECT_EQ(a->Particles()[i].size, b->Particles()[i].size);
  }
}

TEST_F(ParticleSystemTest, SceneDataSetsRangesAndBurstsAndRefusesBadOnes) {
  ParticleSystem* ps = Make();
  const engine::ClassInfo& info = ps->Class();
  EXPECT_TRUE(info.FindField("startLifetime")->set(ps, data::Json::array({1, 2})));
  EXPECT_FLOAT_EQ(ps->startLifetime.max, 2);
  // A single number is accepted where a range is expected.
  EXPECT_TRUE(info.FindField("startSpeed")->set(ps, 3));
  EXPECT_FLOAT_EQ(ps->startSpeed.min, 3);
  EXPECT_TRUE(info.FindField("bursts")->set(ps, *data::ParseJson(R"([{"time": 0.1, "count": [2, 4], "cycles": 2, "interval": 0.2}])")));
  ASSERT_EQ(ps->bursts.size(), 1u);
  EXPECT_EQ(ps->bursts[0].countMax, 4);
  EXPECT_TRUE(info.FindField("startColor")->set(ps, *data::ParseJson("[[1, 0, 0], [0, 0, 1, 0.5]]")));
  EXPECT_FLOAT_EQ(ps->startColor.max.a, 0.5f);

  // In order: a range with its ends reversed, a text instead of numbers, a negative count, no
  // cycles, a zero interval and a colour with too few parts.
  const char* bad[][2] = {{"startLifetime", "[2, 1]"},           {"startLifetime", "\"long\""},
                          {"bursts", R"([{"count": -1}])"},      {"bursts", R"([{"cycles": 0}])"},
                          {"bursts", R"([{"interval": 0}])"},    {"startColor", "[1]"}};
  for (const auto& [field, json] : bad) {
    EXPECT_FALSE(info.FindField(field)->set(ps, *data::ParseJson(json))) << field << " = " << json;
  }
  EXPECT_FLOAT_EQ(ps->startLifetime.min, 1);  // a refused value changes nothing
}

TEST_F(ParticleSystemTest, SteadyEmissionAllocatesNothing) {
  ParticleSystem* sparks = Make("sparks");
  sparks->rateOverTime = 120;
  sparks->startLifetime = {0.2f, 0.6f};
  sparks->gravityModifier = 1;
  sparks->colorOverLifetime = sparks->sizeOverLifetime = true;
  sparks->bursts = {{0, 10, 20, 1, 0.01f}};
  sparks->duration = 0.5f;
  sparks->maxParticles = 200;
  sparks->Play();
  // Lets the system reach its steady state before counting, so that memory taken at the start is
  // left out. With a duration of 0.5 s the 240 counted frames span eight cycles, bursts included.
  Frames(60);
  platform::test::AllocationCounter counter;
  Frames(240);
  EXPECT_EQ(counter.Count(), 0);
  // Shows that the system was really running, since an idle one would also allocate nothing.
  EXPECT_GT(sparks->ParticleCount(), 0u);
}

}  // namespace
}  // namespace platform::particles::test
