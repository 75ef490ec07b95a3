/*
 * Runs the pieces of the start-up on an engine, first one by one on small hand-made scenes and
 * then as a whole, from the loading scene into the main scene and a run. Modules is the state they
 * share: components leave pointers to scene objects there, so a test that puts one in sets it back
 * to null before its engine goes. Tick moves time on in frames of 1/60 s, and many frame counts
 * are chosen to land just past an expected event.
 */
#include "CoreFixture.h"

#include "core/CheckActiveMain.h"
#include "core/DebugController.h"
#include "core/GameStartup.h"
#include "core/LoadController.h"
#include "core/LoadDataGame.h"
#include "core/PageMainGame.h"
#include "core/TextLoading.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "track/CreatePoolTerrains.h"
#include "track/TerrainInformation.h"

namespace core::test {
using test::ProfileFixture;
using platform::engine::Engine;
using platform::engine::Object;

namespace {

class StartUpTest : public ProfileFixture {
 protected:
  void Tick(int frames) {
    for (int i = 0; i < frames; ++i) e.Frame(1.0 / 60);
  }
  Engine e;
};

TEST_F(StartUpTest, TheStartCounterCountsUpToAThousandAndTheFirstStartStampsTheCooldowns) {
  ResetRecordToInitialValues();
  // Each LoadDataGame added stands for one start of the game. It does its work inside
  // AddComponent, so the results can be checked without running a frame.
  e.CreateObject("Data")->AddComponent<LoadDataGame>();
  EXPECT_EQ(Modules::totalUseGame, 1);
  EXPECT_EQ(store->GetInt("SaveTotalUseGame"), 1);
  EXPECT_EQ(store->GetInt("GetSkisYear"), 2026) << "the first start stamps the free-hoverboard cooldown";
  EXPECT_EQ(store->GetInt("GetKeyDay"), 22);

  // The clock still says day 22, so a start that stamped again would overwrite this 3 and be
  // noticed.
  store->SetInt("GetKeyDay", 3);
  e.CreateObject("Data")->AddComponent<LoadDataGame>();
  EXPECT_EQ(Modules::totalUseGame, 2);
  EXPECT_EQ(store->GetInt("GetKeyDay"), 3) << "later starts leave the stamps alone";

  // The counter is read from the store and not from Modules, which holds 2 at this point. One
  // start takes 999 to 1000 and the next leaves it there.
  store->SetInt("SaveTotalUseGame", 999);
  e.CreateObject("Data")->AddComponent<LoadDataGame>();
  EXPECT_EQ(Modules::totalUseGame, 1000);
  e.CreateObject("Data")->AddComponent<LoadDataGame>();
  EXPECT_EQ(Modules::totalUseGame, 1000);
  EXPECT_EQ(store->GetInt("SaveTotalUseGame"), 1000);
}

TEST_F(StartUpTest, TheLoadingTextCyclesThroughThreeDots) {
  Object* o = e.CreateObject("Loading");
  auto* text = o->AddComponent<platform::ui::Text>();
  auto* loading = o->AddComponent<TextLoading>();
  loading->textLoading = text;
  Modules::indexLanguage = 0;
  loading->CallStart();
  std::vector<std::string> seen;
  Tick(16);  // 0.25 s
  seen.push_back(text->GetText());
  // The texts form a cycle of four, from no dots to three, and each sample is one step further on,
  // so the fifth must equal the first.
  for (int i = 0; i < 4; ++i) {
    Tick(60);
    seen.push_back(text->GetText());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Loading.", "Loading..", "Loading...", "Loading", "Loading."}));
}

TEST_F(StartUpTest, TheBarBlendsFromStartToEndColourAndTheMainSceneFollows) {
  bool mainLoaded = false;
  e.RegisterScene("MainGame", [&](Engine&) { mainLoaded = true; });
  Object* templates = e.CreateObject("Templates");
  templates->SetActive(false);
  Object* segment = e.CreateObject("A", templates);
  segment->AddComponent<track::TerrainInformation>()->codeTerrain = "A";
  Object* poolObject = e.CreateObject("Pool");
  auto* pool = poolObject->AddComponent<track::CreatePoolTerrains>();
  pool->listTypeTerrain = {segment};
  // Fifty entries of the same code make the pool create fifty copies, which gives the bar a known
  // amount of work to show.
  pool->listSceneTerrain.emplace_back(std::vector<std::string>(50, "A"));
  e.DontDestroyOnLoad(poolObject);

  Object* bar = e.CreateObject("Bar");
  auto* image = bar->AddComponent<platform::ui::Image>();
  auto* loader = bar->AddComponent<LoadController>();
  loader->poolTerrains = poolObject;
  loader->imgProgress = image;
  loader->colorStart = {1, 0, 0, 1};
  loader->colorEnd = {0, 0, 1, 1};
  // Leaves the start to the explicit CallStart below, once the pool, the image and both colours
  // are set.
  loader->startOnShow = false;
  loader->CallStart();
  // 66 frames are 1.1 s, so only about 0.1 s of copying has passed and the bar is still near
  // empty.
  Tick(66);  // 1 s, then the first check
  EXPECT_LT(image->FillAmount(), 0.2f);
  EXPECT_GT(image->GetColor().r, 0.8f) << "near the start colour at the start";
  EXPECT_EQ(Modules::poolTerrains, poolObject);
  // 70 frames are about 1.17 s, or some 58 physics steps of 0.02 s, enough to finish the fifty
  // copies but too short for the scene change that follows the full bar.
  Tick(70);  // 50 copies at one per physics step
  EXPECT_FLOAT_EQ(image->FillAmount(), 1.0f);
  EXPECT_EQ(image->GetColor(), (platform::engine::Color{0, 0, 1, 1})) << "the end colour at 100 %";
  EXPECT_FALSE(mainLoaded);
  Tick(75);  // 1.2 s later
  EXPECT_TRUE(mainLoaded);
  EXPECT_EQ(e.ActiveSceneName(), "MainGame");
  EXPECT_EQ(pool->listUseTerrain.size(), 1u) << "the pool lives through the scene change";
  Modules::poolTerrains = nullptr;
}

TEST_F(StartUpTest, TheDebugOverlayKeepsItsLastThirtyLines) {
  Object* o = e.CreateObject("Debug");
  // The object stays inactive while the component gets its fields, so that it already has its text
  // when it is switched on and hands it to Modules.
  o->SetActive(false);
  auto* text = o->AddComponent<platform::ui::Text>();
  auto* debug = o->AddComponent<DebugController>();
  debug->textDebug = text;
  debug->checkFPS = true;
  o->SetActive(true);
  EXPECT_EQ(Modules::textDebug, text);
  // Three seconds give three FPS lines, each with its own line break. The one extra frame makes
  // sure the third second is really over.
  Tick(60 * 3 + 1);
  EXPECT_EQ(std::count(text->GetText().begin(), text->GetText().end(), '\n'), 3);
  EXPECT_NE(text->GetText().find("FPS:60"), std::string::npos) << text->GetText();
  std::string many;
  for (int i = 0; i < 40; ++i) many += "\nline" + std::to_string(i);
  text->SetText(many);  // 41 lines, the first empty
  debug->TrimLines();
  const std::string& kept = text->GetText();
  EXPECT_EQ(std::count(kept.begin(), kept.end(), '\n'), 29) << "30 lines, with the breaks between them";
  // Of the 41 lines the first 11 go, the empty one and line0 to line9, so the kept text begins
  // with line10.
  EXPECT_EQ(kept.rfind("line10", 0), 0u);
  Modules::textDebug = nullptr;
}

TEST_F(StartUpTest, TheTrackPoolIsShownWithTheMainPage) {
  Object* pool = e.CreateObject("Pool");
  // The page's component knows the pool only through this global, so it is set before the page is
  // switched off and on.
  Modules::poolTerrains = pool;
  Object* page = e.CreateObject("Page");
  page->AddComponent<CheckActiveMain>();
  page->SetActive(false);
  EXPECT_FALSE(pool->ActiveSelf());
  page->SetActive(true);
  EXPECT_TRUE(pool->ActiveSelf());
  Modules::poolTerrains = nullptr;
}

// The whole start-up, from the loading scene into the main scene and a run, with the main scene
// loaded again and then a second engine: nothing the game's record keeps may point into a scene
// that has gone.
TEST_F(StartUpTest, SceneReferencesNeverOutliveTheirScene) {
  GameStartup::RegisterClasses();
  std::string error;
  // An ASSERT inside the lambda leaves only the lambda, not the test, and needs it to return void.
  // The loop allows up to 20 s of frames for loading but stops at the main scene, and 30 more
  // frames let that scene settle.
  auto start = [&](Engine& engine) {
    ASSERT_TRUE(GameStartup::LoadContent(engine, PLOVANTIX_TEST_CONTENT, &error)) << error;
    GameStartup::RegisterScenes(engine, PLOVANTIX_TEST_CONTENT);
    engine.LoadSceneNow("Loading");
    for (int i = 0; i < 60 * 20 && engine.ActiveSceneName() != "MainGame"; ++i) engine.Frame(1.0 / 60);
    ASSERT_EQ(GameStartup::sceneError, "");
    ASSERT_EQ(engine.ActiveSceneName(), "MainGame");
    for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 60);
  };
  // An object counts as live when this engine finds the very same address under its id; null
  // counts as not live.
  auto live = [](Engine& engine, Object* o) { return o && engine.FindObjectById(o->InstanceId()) == o; };

  start(e);
  ASSERT_TRUE(live(e, Modules::mainCharacter)) << "the main page made the runner";
  ASSERT_TRUE(live(e, Modules::poolTerrains));
  Modules::gameGuide = "NO";
  e.FindComponentOfType<PageMainGame>()->ClickPlayGame(false);
  Tick(120);
  // The id is copied now because the runner goes with its scene, and the pointer could not be
  // asked for it afterwards.
  const int firstRunner = Modules::mainCharacter->InstanceId();

  e.LoadScene("MainGame");
  Tick(30);
  EXPECT_TRUE(live(e, Modules::mainCharacter)) << "the new main scene made its own runner";
  ASSERT_NE(Modules::mainCharacter, nullptr);
  EXPECT_NE(Modules::mainCharacter->InstanceId(), firstRunner) << "the same address may come back; the id does not";
  EXPECT_TRUE(live(e, Modules::containMainGame));
  EXPECT_TRUE(live(e, Modules::poolTerrains)) << "the pool survives the scene load";
  EXPECT_FALSE(Modules::listHeroUse.empty());

  {
    // The first engine is still alive here, but the second start points the shared record at its
    // own scene. When this engine ends with the block, those pointers must be cleared with it, not
    // left behind or turned back to the first engine's objects.
    Engine second;
    start(second);
    EXPECT_TRUE(live(second, Modules::mainCharacter));
    EXPECT_TRUE(live(second, Modules::poolTerrains));
  }
  EXPECT_EQ(Modules::mainCharacter, nullptr) << "forgotten with the engine that held it";
  EXPECT_EQ(Modules::containMainGame, nullptr);
  EXPECT_EQ(Modules::poolTerrains, nullptr);
  EXPECT_EQ(Modules::poolOthers, nullptr);
  EXPECT_TRUE(Modules::listHeroUse.empty());
  Modules::gameGuide = "YES";
}

}  // namespace
}  // namespace core::test
