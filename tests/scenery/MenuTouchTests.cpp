/*
 * Checks small scenery components by switching objects on and off, running frames and calling
 * methods by name. The sound tests share the player list, clip and volume held in core::Modules,
 * so their fixture fills these before each test and empties the list and clip afterwards. The
 * list-row tests build a page with its own camera object and follow a click from the row to its
 * picture, layers, model spin and the message received by a camera.
 */
#include "core/Modules.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "scenery/AutoDisableMe.h"
#include "scenery/ChangeImageClick.h"
#include "scenery/DisableMe.h"
#include "scenery/PlayAudioOnEnable.h"
#include "scenery/RotateZModels.h"
#include "tests/assets/GameTestAssets.h"
#include "tests/core/GameFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace scenery::test {
namespace {

// ---- the bonus-text sound ----

class BonusTextSoundFixture : public core::test::GameFixture {
 protected:
  void SetUp() override {
    platform::engine::Object* players = e.CreateObject("Audio");
    for (int i = 0; i < 2; ++i) {
      auto* source = players->AddComponent<platform::audio::AudioSource>();
      // The players must start idle, because the tests count the playing ones from zero.
      source->playOnAwake = false;
      core::Modules::audioSource.push_back(source);
    }
    core::Modules::audioBonusText = clip.get();
    core::Modules::volumeAction = 1;
    text = e.CreateObject("TextBonus");
    // Switched off before the component is added, so that adding it does not count as a showing;
    // each test decides when the first one happens.
    text->SetActive(false);
    text->AddComponent<PlayAudioOnEnable>();
  }
  // The list holds raw pointers to components of this fixture's engine, which is destroyed after
  // TearDown; left in place they would dangle into the next test.
  void TearDown() override {
    core::Modules::audioSource.clear();
    core::Modules::audioBonusText = nullptr;
  }
  int Playing() const {
    int n = 0;
    // IsPlaying adds 1 for a busy player and 0 for an idle one.
    for (auto* s : core::Modules::audioSource) n += s->IsPlaying();
    return n;
  }

  platform::engine::Engine e;
  std::shared_ptr<platform::audio::AudioClip> clip = std::make_shared<platform::audio::AudioClip>("bonus", std::vector<float>(44100, 0.2f));
  platform::engine::Object* text = nullptr;
};

TEST_F(BonusTextSoundFixture, EachShowingPlaysTheClipOnAFreePlayerAtNormalPitch) {
  // Both pitches start away from 1, so the later checks prove that the component resets the pitch
  // of the player it picks.
  core::Modules::audioSource[0]->pitch = 0.8f;
  core::Modules::audioSource[1]->pitch = 0.8f;
  text->SetActive(true);
  EXPECT_EQ(Playing(), 1);
  EXPECT_EQ(core::Modules::audioSource[0]->Clip(), clip.get());
  EXPECT_FLOAT_EQ(core::Modules::audioSource[0]->pitch, 1);
  // Hiding the text does not stop the first sound, and no frame runs in between, so player 0 is
  // still busy when the text shows again.
  text->SetActive(false);
  text->SetActive(true);
  EXPECT_EQ(Playing(), 2) << "the first player is busy, the second takes it";
  EXPECT_FLOAT_EQ(core::Modules::audioSource[1]->pitch, 1);
}

TEST_F(BonusTextSoundFixture, SilentWithSoundEffectsOffOrWithoutTheClip) {
  core::Modules::volumeAction = 0;
  text->SetActive(true);
  EXPECT_EQ(Playing(), 0);
  text->SetActive(false);
  // The volume is restored before the clip is removed, so each half of the test has a single
  // reason for silence.
  core::Modules::volumeAction = 1;
  core::Modules::audioBonusText = nullptr;
  text->SetActive(true);
  EXPECT_EQ(Playing(), 0);
}

// ---- self-hiding objects ----

TEST(SelfHiding, APlaceholderHidesAtTheFirstPhysicsStepAfterItsImageHasAPicture) {
  platform::engine::Engine e;
  platform::engine::Object* avatar = e.CreateObject("Avatar");
  auto* image = avatar->AddComponent<platform::ui::Image>();
  platform::engine::Object* placeholder = e.CreateObject("Waiting");
  placeholder->AddComponent<AutoDisableMe>()->imageCheck = image;
  // Five frames without a sprite show that the placeholder waits for the picture and not for a
  // length of time.
  for (int i = 0; i < 5; ++i) e.Frame(0.02);
  EXPECT_TRUE(placeholder->ActiveSelf());
  // A default-made sprite is enough: what counts is that the image has one, not what it contains.
  image->SetSprite(std::make_shared<platform::render::Sprite>());
  e.Frame(0.02);
  EXPECT_FALSE(placeholder->ActiveSelf());

  platform::engine::Object* unwatched = e.CreateObject("Unwatched");
  unwatched->AddComponent<AutoDisableMe>();
  e.Frame(0.02);
  EXPECT_TRUE(unwatched->ActiveSelf()) << "no image to watch";
}

TEST(SelfHiding, DisableObjectsByNameHidesTheObject) {
  platform::engine::Engine e;
  platform::engine::Object* effect = e.CreateObject("Effect");
  auto* me = effect->AddComponent<DisableMe>();
  // Called by its registered name, the way an event would reach it; no frame is run, so the object
  // has to be hidden by the call itself.
  EXPECT_TRUE(me->CallMethod("DisableObjects"));
  EXPECT_FALSE(effect->ActiveSelf());
}

// ---- a lighting-up list row ----

// The page's controller: records the messages it receives.
class PageReceiver : public platform::engine::Behaviour<PageReceiver> {
 public:
  static constexpr const char* kClassName = "SceneryTestPageReceiver";
  // Registering the method under its name lets a message sent by string find it.
  static void Register(platform::engine::ClassBuilder<PageReceiver>& b) { b.Method("ButtonHeroClick", &PageReceiver::ButtonHeroClick); }
  // Keeps each code in order, duplicates included, so comparing the whole list also catches a
  // message sent twice.
  void ButtonHeroClick(std::string code) { received.push_back(code); }
  std::vector<std::string> received;
};

// A page with its camera object and a list row: a thumbnail (with a part inside) and a model.
class ListRowFixture : public core::test::GameFixture {
 protected:
  void SetUp() override {
    // The two receivers differ in place and by a space in the name: "Main Camera" stands at the
    // scene root, "MainCamera" inside the page.
    sceneCamera = e.CreateObject("Main Camera")->AddComponent<PageReceiver>();
    platform::engine::Object* page = e.CreateObject("HeroConstruct");
    pageCamera = e.CreateObject("MainCamera", page)->AddComponent<PageReceiver>();
    platform::engine::Object* list = e.CreateObject("List", page);
    row = e.CreateObject("Row", list);
    image = row->AddComponent<platform::ui::Image>();
    // Creation order matters: the thumbnail has to be the row's first child, since that is the
    // child whose layer the click component changes. The model comes second and keeps its layer.
    thumbnail = e.CreateObject("Thumbnail", row);
    part = e.CreateObject("Part", thumbnail);
    model = e.CreateObject("Model", row);
    spin = model->AddComponent<RotateZModels>();
    spin->originAngle = {0, 180, 0};
    click = row->AddComponent<ChangeImageClick>();
    click->codeObject = "hero-3";
    click->spriteFrontButton = lit;
    click->colorFontButton = {1, 0.9f, 0.2f, 1};
    click->spriteOriginButton = rest;
    click->colorOriginButton = {1, 1, 1, 0.6f};
  }

  platform::engine::Engine e;
  // Two separate sprites, so comparing pointers tells the lit picture from the resting one.
  std::shared_ptr<platform::render::Sprite> lit = std::make_shared<platform::render::Sprite>(), rest = std::make_shared<platform::render::Sprite>();
  PageReceiver* sceneCamera = nullptr;
  PageReceiver* pageCamera = nullptr;
  platform::engine::Object *row = nullptr, *thumbnail = nullptr, *part = nullptr, *model = nullptr;
  platform::ui::Image* image = nullptr;
  RotateZModels* spin = nullptr;
  ChangeImageClick* click = nullptr;
};

TEST_F(ListRowFixture, OpeningLightsTheRowMovesTheThumbnailToTheDrawnLayerAndSpinsTheModel) {
  const int night = platform::engine::Layers::NameToLayer("ZOD-Night");
  // Closing first puts the row in a known resting state, so the checks after opening see real
  // changes of picture, colour and layer.
  click->CloseImageFront();
  EXPECT_EQ(image->GetSprite(), rest);
  EXPECT_EQ(image->GetColor(), click->colorOriginButton);
  EXPECT_EQ(thumbnail->Layer(), night);
  EXPECT_EQ(part->Layer(), night) << "the thumbnail's parts move with it";
  EXPECT_EQ(model->Layer(), platform::engine::Layers::kDefault) << "only the first child";
  EXPECT_FALSE(spin->startStatus);

  click->OpenImageFront();
  EXPECT_EQ(image->GetSprite(), lit);
  EXPECT_EQ(image->GetColor(), click->colorFontButton);
  EXPECT_EQ(thumbnail->Layer(), platform::engine::Layers::kDefault);
  EXPECT_EQ(part->Layer(), platform::engine::Layers::kDefault);
  EXPECT_TRUE(spin->startStatus);

  // Gives the spin 0.1 seconds to act before closing has to bring the model back.
  for (int i = 0; i < 5; ++i) e.Frame(0.02);
  click->CloseImageFront();
  EXPECT_FALSE(spin->startStatus);
  // The origin angle of 180 degrees about y turns forward (0, 0, 1) into (0, 0, -1), hence the
  // expected z of -1.
  const platform::engine::Vector3 back = model->Rotation() * platform::engine::Vector3::Forward();
  EXPECT_NEAR(back.z, -1, 1e-4) << "the model returns to its rest angles";
}

TEST_F(ListRowFixture, AClickSendsItsMessageAndCodeToThePagesCameraThenLightsUp) {
  // The argument names the method to call on the camera, while the row's codeObject travels as its
  // value. The page's own camera takes precedence, so the scene's receives nothing.
  EXPECT_TRUE(click->CallMethod("ButtonClick", std::string("ButtonHeroClick")));
  EXPECT_EQ(pageCamera->received, (std::vector<std::string>{"hero-3"}));
  EXPECT_TRUE(sceneCamera->received.empty());
  EXPECT_EQ(image->GetSprite(), lit);
  EXPECT_TRUE(spin->startStatus);
}

TEST_F(ListRowFixture, ARowOutsideAPageSendsToTheScenesMainCamera) {
  // Detaching the row leaves it no page above to search, which forces the fallback to the scene's
  // camera.
  row->SetParent(nullptr);
  click->ButtonClick("ButtonHeroClick");
  EXPECT_EQ(sceneCamera->received, (std::vector<std::string>{"hero-3"}));
}

TEST_F(ListRowFixture, ARowWithoutModelOrPicturesStillChangesWhatItHas) {
  e.Destroy(model);
  // Destruction is completed at the end of the frame, so the frame is finished here to make sure
  // the row really has no model when it opens.
  e.FinishFrame();
  click->spriteFrontButton = nullptr;
  // Starts from a known picture, so the check can tell that a null lit sprite leaves it in place
  // while the colour and layer still change.
  image->SetSprite(rest);
  click->OpenImageFront();
  EXPECT_EQ(image->GetSprite(), rest) << "no lit picture given: the shown one stays";
  EXPECT_EQ(image->GetColor(), click->colorFontButton);
  EXPECT_EQ(thumbnail->Layer(), platform::engine::Layers::kDefault);
}

}  // namespace
}  // namespace scenery::test
