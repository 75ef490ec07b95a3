/*
 * Runs an engine headless through scene changes and checks when they take effect and what lives
 * through them. A scene is registered as a name and a function that fills the engine with objects.
 * LoadSceneNow switches at once, while LoadScene notes a request that the end of the frame carries
 * out, so code running in a frame keeps its scene until that frame is over.
 */
#include "TestComponents.h"
#include "tests/platform/testing/ExpectErrors.h"

#include <gtest/gtest.h>

namespace platform::engine::test {

namespace {

TEST(SceneTest, LoadingReplacesTheSceneButKeepsSurvivors) {
  std::vector<std::string> log;  // outlives the engine, whose teardown still logs
  Engine e;
  e.RegisterScene("Loading", [&](Engine& en) {
    auto* r = en.CreateObject("Bar")->AddComponent<Recorder>();
    r->tag = "bar";
    r->log = &log;
    Object* keep = en.CreateObject("Music");
    keep->AddComponent<Counter>();
    en.DontDestroyOnLoad(keep);
  });
  e.RegisterScene("MainGame", [&](Engine& en) { en.CreateObject("Page"); });

  e.LoadSceneNow("Loading");
  EXPECT_EQ(e.ActiveSceneName(), "Loading");
  Tick(e);
  ASSERT_NE(e.FindObject("Bar"), nullptr);
  // Drops what start-up and the first frame logged, so the later comparison holds the teardown
  // callbacks alone.
  log.clear();

  EXPECT_TRUE(e.LoadScene("MainGame"));
  EXPECT_EQ(e.ActiveSceneName(), "Loading") << "the load waits for the end of the frame";
  e.FinishFrame();
  EXPECT_EQ(e.ActiveSceneName(), "MainGame");
  EXPECT_EQ(log, (std::vector<std::string>{"bar.OnDisable", "bar.OnDestroy"}));
  EXPECT_EQ(e.FindObject("Bar"), nullptr);
  EXPECT_NE(e.FindObject("Page"), nullptr);
  Object* music = e.FindObject("Music");
  ASSERT_NE(music, nullptr);
  Tick(e, 6);
  // One frame before the switch and six after it make 7: the same component went on counting, and
  // FinishFrame ran no Update.
  EXPECT_EQ(music->GetComponent<Counter>()->frames, 7);
}

// Asks for the next scene from inside a frame.
class SceneSwitcher : public Behaviour<SceneSwitcher> {
 public:
  static constexpr const char* kClassName = "SceneSwitcher";
  void Update() override {
    // The test is for equality, so the request is made once, in the second frame.
    if (++frames == 2) GetObject().GetEngine().LoadScene("B");
  }
  int frames = 0;
};

TEST(SceneTest, ALoadAskedForDuringAFrameHappensAtItsEnd) {
  Engine e;
  e.RegisterScene("A", [](Engine& en) { en.CreateObject("Switch")->AddComponent<SceneSwitcher>(); });
  e.RegisterScene("B", [](Engine& en) { en.CreateObject("InB"); });
  e.LoadSceneNow("A");
  Tick(e);
  EXPECT_EQ(e.ActiveSceneName(), "A");
  Tick(e);
  EXPECT_EQ(e.ActiveSceneName(), "B");
  EXPECT_NE(e.FindObject("InB"), nullptr);
  {
    platform::test::ExpectErrors unknown("no scene is named Nowhere");
    EXPECT_FALSE(e.LoadScene("Nowhere"));
  }
  EXPECT_EQ(e.ActiveSceneName(), "B");
}

}  // namespace
}  // namespace platform::engine::test
