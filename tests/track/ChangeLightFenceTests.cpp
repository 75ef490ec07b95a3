/*
 * Checks a road-side light that swaps its renderer's material from phase to phase, each phase
 * lasting a delay drawn from a range. The fixture runs the engine in frames of 0.02 s and notes
 * the name of the material shown whenever it changes. Phases are thus observed from the outside;
 * where nothing visible changes, the tests read the light's own flag instead. Delay ranges with
 * equal ends make the sequence predictable, and the fixed random seed makes the drawn delays
 * repeatable.
 */
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "track/ChangeLightFence.h"
#include "tests/core/GameFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace track::test {
namespace {

std::shared_ptr<platform::render::Material> Lamp(const char* name) {
  auto m = std::make_shared<platform::render::Material>("Unlit");
  m->name = name;
  return m;
}

// A road-side light whose lamp starts red, with green and (optionally) yellow lamp materials.
class LightFenceFixture : public core::test::GameFixture {
 protected:
  void SetUp() override {
    platform::engine::Random::Global().Seed(3);
    renderer = MakeLight(&light);
  }
  platform::render::MeshRenderer* MakeLight(ChangeLightFence** made) {
    platform::engine::Object* lamp = e.CreateObject("Lamp");
    auto* r = lamp->AddComponent<platform::render::MeshRenderer>();
    r->SetMaterial(red);
    *made = lamp->AddComponent<ChangeLightFence>();
    (*made)->lightGreen = green;
    return r;
  }
  static std::string Shown(const platform::render::MeshRenderer* r) {
    return r->GetMaterial() ? r->GetMaterial()->name : "none";
  }
  std::string Shown() const { return Shown(renderer); }
  // The colours a lamp takes, one per change, over `seconds` of game time.
  std::vector<std::string> Changes(float seconds, const platform::render::MeshRenderer* r = nullptr) {
    if (!r) r = renderer;
    std::vector<std::string> seen;
    std::string last = Shown(r);
    for (int f = 0; f < static_cast<int>(seconds * 50); ++f) {
      e.Frame(0.02);
      if (Shown(r) != last) seen.push_back(last = Shown(r));
    }
    return seen;
  }

  platform::engine::Engine e;
  std::shared_ptr<platform::render::Material> red = Lamp("red"), green = Lamp("green"), yellow = Lamp("yellow");
  platform::render::MeshRenderer* renderer = nullptr;
  ChangeLightFence* light = nullptr;
};

TEST_F(LightFenceFixture, TheLightCyclesThroughYellowOnlyWhenItHasAYellowLamp) {
  struct Case {
    bool withYellow;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {true, {"green", "yellow", "red", "green", "yellow", "red"}},
      {false, {"green", "red", "green", "red", "green", "red"}},
  };
  for (const Case& c : cases) {
    ChangeLightFence* l = nullptr;
    platform::render::MeshRenderer* r = MakeLight(&l);
    if (c.withYellow) l->lightYellow = yellow;
    l->timeChange = {1, 1};
    // Six phases of 1 s need about 6 s; the extra 0.1 s absorbs the rounding of each phase to
    // whole frames.
    EXPECT_EQ(Changes(6.1f, r), c.expected) << (c.withYellow ? "with yellow" : "without yellow");
  }
}

TEST_F(LightFenceFixture, EveryPhaseLastsADelayDrawnFromItsRange) {
  light->lightYellow = yellow;
  std::vector<double> times;
  std::string last = Shown();
  for (int f = 0; f < 120 * 50; ++f) {
    e.Frame(0.02);
    if (Shown() != last) {
      last = Shown();
      times.push_back(e.GetTime().gameTime);
    }
  }
  ASSERT_GE(times.size(), 12u);
  // The first phase starts at game time 0, so its end is checked on its own; later phases are
  // measured between changes, with 0.03 s of slack to cover a 0.02 s frame.
  EXPECT_GE(times[0], 5.0 - 1e-6);
  EXPECT_LE(times[0], 10.0 + 0.03);
  for (size_t i = 1; i < times.size(); ++i) {
    EXPECT_GE(times[i] - times[i - 1], 5.0 - 0.03) << "phase " << i;
    EXPECT_LE(times[i] - times[i - 1], 10.0 + 0.03) << "phase " << i;
  }
}

TEST_F(LightFenceFixture, TheLampsOwnMaterialServesAsRedWhenNoneIsGiven) {
  light->timeChange = {1, 1};
  EXPECT_EQ(Changes(2.1f), (std::vector<std::string>{"green", "red"}));
  // Compares pointers: the lamp gets back the very material it started with, not a copy that looks
  // the same.
  EXPECT_EQ(renderer->GetMaterialShared(), red);
}

TEST_F(LightFenceFixture, AMissingLampColourLeavesTheLampAsItIsAndTheCycleGoesOn) {
  light->lightGreen = nullptr;
  light->timeChange = {1, 1};
  EXPECT_TRUE(Changes(1.1f).empty());
  EXPECT_EQ(Shown(), "red");
  EXPECT_FALSE(light->lightRedNow) << "the green phase runs, showing what the lamp had";
  light->lightGreen = green;
  // The restored material is not shown in the green phase already running: the lamp stays red
  // through the red phase and turns green about 3 s after the start. An earlier swap would add
  // entries to the list.
  EXPECT_EQ(Changes(2.1f), (std::vector<std::string>{"green"})) << "red phase (unchanged look), then green";
}

TEST_F(LightFenceFixture, ALightWithoutARendererKeepsCountingItsPhases) {
  platform::engine::Object* bare = e.CreateObject("Bare");
  auto* lone = bare->AddComponent<ChangeLightFence>();
  lone->timeChange = {1, 1};
  // 55 frames are 1.1 s, just past the end of the first phase.
  for (int f = 0; f < 55; ++f) e.Frame(0.02);
  EXPECT_EQ(lone->myMesh, nullptr);
  EXPECT_FALSE(lone->lightRedNow);
}

}  // namespace
}  // namespace track::test
