/*
 * Checks how a shadow component probes the ground below a character and keeps a single copy of a
 * template at the point it hits. The fixture builds a small world with a ground box, two pages and
 * a character, and the tests move the character, switch pages or change the game status before
 * running a frame. That frame does the probing; the result is then read from the component's
 * shadowShow pointer and from the number of copies under a page. The pages, the status and the
 * current character are shared through core::Modules, so they are set before the frame that should
 * see them.
 */
#include "core/Modules.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "scenery/ShadowFixed.h"
#include "tests/assets/GameTestAssets.h"
#include "tests/core/GameFixture.h"

#include <gtest/gtest.h>

namespace scenery::test {
namespace {

// Ground on the terrain layer, the two pages a character stands on, a hidden shadow template and a
// character with the shadow component and its probe point above its feet.
class ShadowFixture : public core::test::GameFixture {
 protected:
  void SetUp() override {
    ground = e.CreateObject("Ground");
    ground->SetLayer(platform::engine::Layers::NameToLayer("ZOD-Terrain"));
    ground->SetPosition({0, -0.5f, 0});
    // The box also ends at 5 units from the centre along x and z. That is why x = 40 counts as off
    // the ground, while (-2, 3) is still on it.
    ground->AddComponent<platform::physics::BoxCollider>()->size = {10, 1, 10};  // top at y = 0
    mainPage = e.CreateObject("MainPage");
    highScore = e.CreateObject("HighScore");
    // Only one page is shown at first, which makes the main page the parent of a new copy.
    highScore->SetActive(false);
    core::Modules::containMainGame = mainPage;
    core::Modules::containHighScore = highScore;
    core::Modules::statusGame = core::StatusGame::menu;
    platform::engine::Object* templates = e.CreateObject("Templates");
    // The template hangs under an inactive parent, so a copy becomes visible only if it is placed
    // somewhere else.
    templates->SetActive(false);
    fakeShadow = e.CreateObject("FakeShadow", templates);

    character = e.CreateObject("Character");
    character->SetPosition({1, 0.3f, 2});
    platform::engine::Object* probe = e.CreateObject("Probe", character);
    // Local to the character: with the character at y = 0.3 the probe starts at 1.3, above the
    // ground's top.
    probe->SetLocalPosition({0, 1, 0});
    shadow = character->AddComponent<ShadowFixed>();
    shadow->fakeShadow = fakeShadow;
    shadow->pointRaycast = probe;
    shadow->colliderAllow = platform::engine::Layers::Mask("ZOD-Terrain");
  }
  void TearDown() override {
    // These pointers belong to core::Modules and outlive the fixture's engine; left set, they
    // would point to destroyed objects in the next test.
    core::Modules::containMainGame = core::Modules::containHighScore = nullptr;
    core::Modules::mainCharacter = nullptr;
  }
  void Frame() { e.Frame(1.0 / 60); }
  // Copies of the template under a page.
  static int Copies(const platform::engine::Object* page) {
    int n = 0;
    // Looks at direct children only and skips those already marked destroyed, so a copy on its way
    // out is not counted beside its replacement.
    for (size_t i = 0; i < page->ChildCount(); ++i) n += page->Child(i)->Name() == "FakeShadow(Clone)" && !page->Child(i)->IsDestroyed();
    return n;
  }
  void MoveOffTheGround() { character->SetPosition({40, 0.3f, 2}); }
  void MoveOntoTheGround() { character->SetPosition({-2, 0.3f, 3}); }

  platform::engine::Engine e;
  platform::engine::Object* ground = nullptr;
  platform::engine::Object* mainPage = nullptr;
  platform::engine::Object* highScore = nullptr;
  platform::engine::Object* fakeShadow = nullptr;
  platform::engine::Object* character = nullptr;
  ShadowFixed* shadow = nullptr;
};

TEST_F(ShadowFixture, AHitMakesOneCopyUnderTheMainPageJustAboveTheGroundAndItFollows) {
  Frame();
  ASSERT_NE(shadow->shadowShow, nullptr);
  EXPECT_EQ(shadow->shadowShow->Parent(), mainPage);
  EXPECT_TRUE(shadow->shadowShow->ActiveInHierarchy()) << "shown although its template is hidden";
  EXPECT_NEAR(shadow->shadowShow->Position().x, 1, 1e-4);
  // The ground's top at 0 plus the lift of 0.1; the character's own height of 0.3 plays no part.
  EXPECT_NEAR(shadow->shadowShow->Position().y, 0.1f, 1e-4);
  EXPECT_NEAR(shadow->shadowShow->Position().z, 2, 1e-4);
  MoveOntoTheGround();
  Frame();
  EXPECT_EQ(Copies(mainPage), 1);
  EXPECT_NEAR(shadow->shadowShow->Position().x, -2, 1e-4);
  EXPECT_NEAR(shadow->shadowShow->Position().z, 3, 1e-4);
}

TEST_F(ShadowFixture, AMissHidesTheCopyAndALaterHitShowsTheSameCopyAgain) {
  Frame();
  // Kept to prove that the later hit reuses this very object and does not put a second one in its
  // place.
  platform::engine::Object* first = shadow->shadowShow;
  MoveOffTheGround();
  Frame();
  EXPECT_FALSE(first->ActiveSelf());
  MoveOntoTheGround();
  Frame();
  EXPECT_EQ(shadow->shadowShow, first);
  EXPECT_TRUE(first->ActiveSelf());
  EXPECT_EQ(Copies(mainPage), 1) << "no second copy";
}

TEST_F(ShadowFixture, AProbeThatMissesFirstMakesNoCopyUntilItHits) {
  MoveOffTheGround();
  Frame();
  EXPECT_EQ(shadow->shadowShow, nullptr);
  MoveOntoTheGround();
  Frame();
  ASSERT_NE(shadow->shadowShow, nullptr);
  EXPECT_EQ(Copies(mainPage), 1);
}

TEST_F(ShadowFixture, ProbesReachFiftyUnitsDownOnTheAllowedLayersOnly) {
  struct Case {
    float probeHeight;
    const char* allowed;
    bool shown;
  };
  // The ground's top is at 0, so the probe's height is also its distance to the ground: 49 is
  // within the reach of 50 and 51 is beyond it. The last row is near enough but allows a layer the
  // ground is not on.
  const Case cases[] = {{1, "ZOD-Terrain", true}, {49, "ZOD-Terrain", true}, {51, "ZOD-Terrain", false},
                        {1, "ZOD-Barrier", false}};
  for (const Case& c : cases) {
    // The character stands at 0.3, which is taken off to make c.probeHeight the height in the
    // world.
    shadow->pointRaycast->SetLocalPosition({0, c.probeHeight - 0.3f, 0});
    shadow->colliderAllow = platform::engine::Layers::Mask(c.allowed);
    Frame();
    // The copy made by the first row lives on through the later ones, so a miss shows as an
    // inactive copy and not as a null pointer.
    const bool shown = shadow->shadowShow && shadow->shadowShow->ActiveSelf();
    EXPECT_EQ(shown, c.shown) << "probe at " << c.probeHeight << " on " << c.allowed;
  }
}

TEST_F(ShadowFixture, TheBonusTransitionHidesTheCopy) {
  Frame();
  // The character stays over the ground, so the status alone accounts for the copy going and
  // coming back.
  core::Modules::statusGame = core::StatusGame::bonusEffect;
  Frame();
  EXPECT_FALSE(shadow->shadowShow->ActiveSelf());
  core::Modules::statusGame = core::StatusGame::play;
  Frame();
  EXPECT_TRUE(shadow->shadowShow->ActiveSelf());
}

TEST_F(ShadowFixture, OnTheHighScorePageTheCopyGoesUnderItAndWithBothPagesHiddenNothingChanges) {
  mainPage->SetActive(false);
  Frame();
  EXPECT_EQ(shadow->shadowShow, nullptr) << "neither page shown";
  highScore->SetActive(true);
  Frame();
  ASSERT_NE(shadow->shadowShow, nullptr);
  EXPECT_EQ(shadow->shadowShow->Parent(), highScore);
  highScore->SetActive(false);
  // With a page shown this move would hide the copy, as a miss does. ActiveSelf is read below
  // because the hidden page already makes the copy inactive in the hierarchy.
  MoveOffTheGround();
  Frame();
  EXPECT_TRUE(shadow->shadowShow->ActiveSelf()) << "no page shown: the copy is left as it is";
}

TEST_F(ShadowFixture, RemoveAndShowOrHideByName) {
  // The result is true even without a copy: it tells that the name was found, not that a shadow
  // was changed.
  EXPECT_TRUE(shadow->CallMethod("SetActiveShadow", true)) << "no copy yet: nothing to do";
  EXPECT_TRUE(shadow->CallMethod("RemoveShadow"));
  Frame();
  platform::engine::Object* copy = shadow->shadowShow;
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(shadow->CallMethod("SetActiveShadow", false));
  EXPECT_FALSE(copy->ActiveSelf());
  EXPECT_TRUE(shadow->CallMethod("SetActiveShadow", true));
  EXPECT_TRUE(copy->ActiveSelf());
  EXPECT_TRUE(shadow->CallMethod("RemoveShadow"));
  EXPECT_EQ(shadow->shadowShow, nullptr);
  // Finishes the frame without running another, which would probe again and make a new copy before
  // the count.
  e.FinishFrame();
  EXPECT_EQ(Copies(mainPage), 0);
  Frame();
  EXPECT_EQ(Copies(mainPage), 1) << "the next hit makes a fresh copy";
}

TEST_F(ShadowFixture, TheCopyGoesWithItsCharacterAndOneDestroyedElsewhereIsMadeAgain) {
  Frame();
  platform::engine::Object* copy = shadow->shadowShow;
  // Destroyed behind the component's back, so the component has to notice that the object it
  // points to is gone.
  e.Destroy(copy);  // as when its page is rebuilt
  e.FinishFrame();
  Frame();
  ASSERT_NE(shadow->shadowShow, nullptr);
  EXPECT_EQ(Copies(mainPage), 1);

  // The copy is a child of the page and not of the character, so the component must remove it when
  // its own object goes.
  e.Destroy(character);  // a new run replaces the menu character
  e.FinishFrame();
  EXPECT_EQ(Copies(mainPage), 0) << "no orphaned shadow left on the page";
}

TEST_F(ShadowFixture, WithoutAProbePointTheProbeFollowsTheGamesCurrentCharacter) {
  platform::engine::Object* holder = e.CreateObject("HeroShadow");
  auto* scene = holder->AddComponent<ShadowFixed>();
  scene->fakeShadow = fakeShadow;
  scene->colliderAllow = platform::engine::Layers::Mask("ZOD-Terrain");
  // Otherwise the fixture's character would add its own copy under the same page and spoil the
  // count at the end.
  shadow->fakeShadow = nullptr;  // only the scene's shadow here
  Frame();
  EXPECT_EQ(scene->shadowShow, nullptr) << "no character yet";

  platform::engine::Object* hero = e.CreateObject("Hero");
  hero->SetPosition({4, 0, -1});  // feet on the ground: the probe starts above them
  core::Modules::mainCharacter = hero;
  Frame();
  ASSERT_NE(scene->shadowShow, nullptr);
  EXPECT_NEAR(scene->shadowShow->Position().x, 4, 1e-4);
  EXPECT_NEAR(scene->shadowShow->Position().y, 0.1f, 1e-4);

  e.Destroy(hero);  // the next run preparation makes another
  e.FinishFrame();
  // Cleared by hand, as the shared pointer would otherwise still name the destroyed hero. With no
  // one to follow, the copy is hidden but kept.
  core::Modules::mainCharacter = nullptr;
  Frame();
  EXPECT_FALSE(scene->shadowShow->ActiveSelf());
  platform::engine::Object* next = e.CreateObject("Hero");
  next->SetPosition({-3, 0, 0});
  core::Modules::mainCharacter = next;
  Frame();
  EXPECT_TRUE(scene->shadowShow->ActiveSelf());
  EXPECT_NEAR(scene->shadowShow->Position().x, -3, 1e-4);
  // Both heroes were served by the same copy.
  EXPECT_EQ(Copies(mainPage), 1);
}

TEST_F(ShadowFixture, WithoutATemplateNothingIsMade) {
  shadow->fakeShadow = nullptr;
  Frame();
  EXPECT_EQ(shadow->shadowShow, nullptr);
  EXPECT_EQ(Copies(mainPage), 0);
}

}  // namespace
}  // namespace scenery::test
