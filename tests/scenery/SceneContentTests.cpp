// The scenery as the game's own scenes and track carry it, started the way the executables start.

#include "../core/CoreFixture.h"

#include "core/GameStartup.h"
#include "core/PageMainGame.h"
#include "platform/engine/Engine.h"
#include "platform/render/CurvedWorld.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#include "scenery/Gradient.h"
#include "scenery/PlayAudioOnEnable.h"
#include "scenery/RotateSkyBox.h"
#include "scenery/ShadowFixed.h"
#include "track/ChangeHeightFog.h"
#include "track/ChangeLightFence.h"
#include "track/CurvedController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace scenery::test {
namespace {

// Gives a test its own engine with the game's classes registered, but loads no scene by itself.
// Tests call StartScenes when they are ready, so one of them can first write a saved setting that
// the start-up then has to read.
class SceneryContentTest : public core::test::ProfileFixture {
 protected:
  void SetUp() override {
    ProfileFixture::SetUp();
    core::GameStartup::RegisterClasses();
  }
  // From the loading scene into the main scene, as the executables start.
  void StartScenes() {
    // Loads the content, registers the scenes from the same directory and only then asks for the
    // loading scene by name. The assertions here return from this helper alone, so callers wrap it
    // in ASSERT_NO_FATAL_FAILURE.
    std::string error;
    const std::string content = core::GameStartup::DefaultContentDir();
    ASSERT_TRUE(core::GameStartup::LoadContent(e, content, &error)) << error;
    core::GameStartup::RegisterScenes(e, content);
    e.LoadSceneNow("Loading");
    // The loading scene switches to the main one by itself while frames run. The limit of 60 * 20
    // = 1200 frames, twenty seconds of game time, ends the loop if that switch does not come.
    for (int i = 0; i < 60 * 20 && e.ActiveSceneName() != "MainGame"; ++i) e.Frame(1.0 / 60);
    // Checked ahead of the scene name, so that a scene error is reported with its own text and not
    // just as the wrong scene.
    ASSERT_EQ(core::GameStartup::sceneError, "");
    ASSERT_EQ(e.ActiveSceneName(), "MainGame");
    // Half a second more in the main scene, so the tests read objects that have already been
    // through some frames.
    Tick(30);
  }
  void Tick(int frames) {
    for (int i = 0; i < frames; ++i) e.Frame(1.0 / 60);
  }
  // Comparing a component's material with this result compares pointers: an equal-looking copy of
  // the library's material does not pass.
  static std::shared_ptr<platform::render::Material> Library(const char* name) { return platform::render::MaterialLibrary::Shared().Find(name); }

  platform::engine::Engine e;
};

TEST_F(SceneryContentTest, TheWorldBendStartsInsideItsBoundsAndDriftsWithinThemWhileRunning) {
  // Without the wrapper a failed start would end only StartScenes, and the test would go on to use
  // objects that were not loaded.
  ASSERT_NO_FATAL_FAILURE(StartScenes());
  platform::engine::Object* object = e.FindObject("CurvedWorld");
  ASSERT_NE(object, nullptr);
  auto* controller = object->GetComponent<track::CurvedController>();
  ASSERT_NE(controller, nullptr);
  ASSERT_NE(controller->myCurved, nullptr);
  // A reference, so the check below reads the current bend on each call and not a copy from the
  // start.
  const platform::render::CurvedWorld& bend = *controller->myCurved;
  // Compares the four bend values with the controller's own limits, ends included, so retuned
  // limits need no change here.
  auto inside = [&] {
    return bend.horizontalBend >= controller->minXBend && bend.horizontalBend <= controller->maxXBend &&
           bend.verticalBend >= controller->minYBend && bend.verticalBend <= controller->maxYBend &&
           bend.horizontalBias >= controller->minXBias && bend.horizontalBias <= controller->maxXBias &&
           bend.verticalBias >= controller->minYBias && bend.verticalBias <= controller->maxYBias;
  };
  EXPECT_TRUE(inside()) << "no jump onto a bound at the first move";
  EXPECT_NE(bend.verticalBend, 0) << "the world is bent already on the menu";

  // Copied by value, since bend itself changes as frames run.
  const float before = bend.horizontalBend;
  core::Modules::gameGuide = "NO";
  e.FindComponentOfType<core::PageMainGame>()->ClickPlayGame(false);
  // Four seconds of running, checked frame by frame: a value that left its range and came back
  // before the end would still be caught.
  for (int i = 0; i < 60 * 4; ++i) {
    e.Frame(1.0 / 60);
    ASSERT_TRUE(inside()) << "frame " << i;
  }
  EXPECT_NE(bend.horizontalBend, before) << "it drifts while running";
}

TEST_F(SceneryContentTest, ASavedCurvedWorldSettingOffDrawsTheWorldFlat) {
  core::Modules::LoadDataSave();  // binds the store's check copies to this device
  core::Modules::curvedWorld = 0;
  // Stores 0 before memory is set back to 1, so the 0 expected after StartScenes can only have
  // come from the saved profile.
  core::Modules::SaveSettingValue();
  core::Modules::curvedWorld = 1;  // the profile read at start-up decides
  ASSERT_NO_FATAL_FAILURE(StartScenes());
  EXPECT_EQ(core::Modules::curvedWorld, 0);
  platform::engine::Object* object = nullptr;
  // The object looked for is expected to be inactive, so the objects are visited one by one and
  // compared by name.
  e.ForEachObject([&](platform::engine::Object& o) {
    if (o.Name() == "CurvedWorld") object = &o;
  });
  ASSERT_NE(object, nullptr);
  EXPECT_FALSE(object->ActiveSelf());
  // Switching the object off has to withdraw its bend from the render registry as well, as the
  // registry is where the active bend is looked up.
  EXPECT_EQ(e.GetSystem<platform::render::RenderRegistry>().ActiveCurvedWorld(), nullptr);
}

TEST_F(SceneryContentTest, TheFogFadesTheFarCitysOwnMaterialAndResetsItToItsOwnColour) {
  ASSERT_NO_FATAL_FAILURE(StartScenes());
  auto* fog = e.FindObject("Main Camera")->GetComponent<track::ChangeHeightFog>();
  ASSERT_NE(fog, nullptr);
  // Together with the skyline check below this ties three holders to one material: the fog, the
  // library and the renderer. If one of them held a copy, the fog would change a material that is
  // not drawn.
  ASSERT_EQ(fog->matBGFakeCity, Library("FakeCity"));
  platform::engine::Object* city = e.FindObject("FakeCity");
  ASSERT_NE(city, nullptr);
  auto* skyline = city->GetComponentInChildren<platform::render::MeshRenderer>();
  ASSERT_NE(skyline, nullptr);
  EXPECT_EQ(skyline->GetMaterialShared(), fog->matBGFakeCity) << "the material faded is the one drawn";
  EXPECT_EQ(fog->matBGFakeCity->MainColor(), fog->colorOrigin) << "a reset leaves the backdrop's look as designed";
  EXPECT_FALSE(fog->Enabled()) << "off outside a balloon flight";
}

TEST_F(SceneryContentTest, TheMainSceneFogsTheDistanceAsTheHeightFogLeavesItOnTheGround) {
  ASSERT_NO_FATAL_FAILURE(StartScenes());
  const auto& settings = e.GetSystem<platform::render::RenderSettings>();
  EXPECT_TRUE(settings.fog) << "far segments fade into the sky instead of popping in";
  auto* fog = e.FindObject("Main Camera")->GetComponent<track::ChangeHeightFog>();
  ASSERT_NE(fog, nullptr);
  // Copied before ResetValue, because settings is a reference and would show the new distances on
  // both sides of the comparison.
  const float start = settings.fogStartDistance, end = settings.fogEndDistance;
  fog->ResetValue();
  EXPECT_FLOAT_EQ(settings.fogStartDistance, start) << "a run preparation must not move the fog";
  EXPECT_FLOAT_EQ(settings.fogEndDistance, end);
  // The fade needs some depth between its two ends; equal or swapped distances would leave none.
  EXPECT_LT(start, end);
}

TEST_F(SceneryContentTest, TheSkyTurnsItsOwnMaterial) {
  ASSERT_NO_FATAL_FAILURE(StartScenes());
  platform::engine::Object* sky = e.FindObject("Sky");
  ASSERT_NE(sky, nullptr);
  auto* rotate = sky->GetComponent<RotateSkyBox>();
  ASSERT_NE(rotate, nullptr);
  EXPECT_EQ(rotate->myMatSky, sky->GetComponent<platform::render::MeshRenderer>()->GetMaterialShared());
  // Level 2 stops the sky from turning, so the level is set here and does not depend on what the
  // profile loaded.
  core::Modules::reducedEffect = 0;
  const float before = rotate->myMatSky->GetFloat("_Rotation");
  Tick(30);
  EXPECT_GT(rotate->myMatSky->GetFloat("_Rotation"), before);
}

TEST_F(SceneryContentTest, SignalLightsStandBesideTheRoadWithTheirThreeLampColours) {
  ASSERT_NO_FATAL_FAILURE(StartScenes());
  std::vector<track::ChangeLightFence*> lights;
  for (size_t i = 0; i < e.RootCount(); ++i) e.Root(i)->GetComponentsInChildren(lights, true);
  // Keeps the loop below from passing merely because it found no lights to check.
  ASSERT_GE(lights.size(), 3u);
  for (auto* light : lights) {
    EXPECT_EQ(light->lightRed, Library("LightRed"));
    EXPECT_EQ(light->lightGreen, Library("LightGreen"));
    EXPECT_EQ(light->lightYellow, Library("LightYellow"));
    auto* lamp = light->GetComponent<platform::render::MeshRenderer>();
    ASSERT_NE(lamp, nullptr);
    // The lamp hangs under a post and the distance from the road is set on that post, so the
    // position is read from the parent.
    const platform::engine::Object* post = light->GetObject().Parent();
    ASSERT_NE(post, nullptr);
    // The absolute value covers posts on either side: x = -7 and x = 7 both pass.
    EXPECT_GE(std::abs(post->LocalPosition().x), 7.0f) << "outside the lanes, clear of the runner";
  }
}

TEST_F(SceneryContentTest, TheMenuCharacterHasOneBlobShadowOnTheGroundBelowIt) {
  ASSERT_NO_FATAL_FAILURE(StartScenes());
  ASSERT_NE(core::Modules::mainCharacter, nullptr);
  auto* shadow = e.FindComponentOfType<ShadowFixed>();
  ASSERT_NE(shadow, nullptr);
  // The copy is made only on a hit, so a null here means the downward probe found no ground.
  ASSERT_NE(shadow->shadowShow, nullptr) << "the probe found the menu's road";
  EXPECT_TRUE(shadow->shadowShow->ActiveInHierarchy());
  EXPECT_EQ(shadow->shadowShow->Parent(), core::Modules::containMainGame);
  EXPECT_NEAR(shadow->shadowShow->Position().x, core::Modules::mainCharacter->Position().x, 1e-3);
  // The small margin allows for feet resting exactly on the ground, while a hit on something above
  // them would fail.
  EXPECT_LE(shadow->hit.point.y, core::Modules::mainCharacter->Position().y + 0.01f) << "the ground under its feet";
  // The height comes from the ground that was hit plus the lift, not from the character, so a
  // character in the air keeps its shadow on the ground.
  EXPECT_NEAR(shadow->shadowShow->Position().y, shadow->hit.point.y + ShadowFixed::kLift, 1e-4);
}

TEST_F(SceneryContentTest, TheBonusTextSoundsAndTheBannersCarryGradients) {
  ASSERT_NO_FATAL_FAILURE(StartScenes());
  ASSERT_NE(core::Modules::panelTextEffectBonus, nullptr);
  EXPECT_NE(core::Modules::panelTextEffectBonus->GetComponent<PlayAudioOnEnable>(), nullptr);
  std::vector<Gradient*> gradients;
  // Searched from the main page's container down, so a gradient elsewhere in the scene does not
  // count.
  core::Modules::containMainGame->GetComponentsInChildren(gradients, true);
  EXPECT_GE(gradients.size(), 2u);
}

}  // namespace
}  // namespace scenery::test
