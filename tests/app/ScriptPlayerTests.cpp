/*
 * Drives a ScriptPlayer one frame at a time against a real engine and checks what reaches the
 * input, the scene's component and the dump callback. Play parses a text and hands it to the
 * player, and Frame then carries out what is due and passes it on as input. Times map to frames at
 * 60 a second, so 0.5 s is frame 30. The last test needs no script and uses CallByName directly.
 */
#include "app/ScriptPlayer.h"

#include "app/DemoCounter.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app::test {
namespace {

// A scene of one DemoCounter, played by a script one frame at a time as a front end plays it.
class ScriptPlayerTest : public ::testing::Test {
 protected:
  ScriptPlayerTest() : player(engine, 480, 800, [this](const ScriptCommand& c) {
    dumped.push_back(c.word);
    return dumpsWork;
  }) {
    platform::engine::RegisterClass<DemoCounter>();  // known by name, as the game's start-up makes its classes
    counter = engine.CreateObject("Counter")->AddComponent<DemoCounter>();
  }

  // The player gets a pointer into the fixture's optional, so the parsed script has to stay there
  // while frames are played.
  void Play(const std::string& text) {
    std::string error;
    script = Script::Parse(text, "test.txt", &error);
    ASSERT_TRUE(script) << error;
    player.SetScript(&*script);
  }
  // Plays frame `frame` and applies its input, as the engine does at the start of a frame.
  void Frame(long long frame) {
    // Input must be handed over before BeginFrame: a key due at frame 30 is expected to read as
    // KeyDown right after Frame(30).
    player.PlayDue(frame);
    player.DeliverDue(frame);
    engine.GetInput().BeginFrame();
  }

  // Declared before the player, since members are built in declaration order and the player's
  // constructor takes the engine.
  platform::engine::Engine engine;
  DemoCounter* counter = nullptr;
  std::optional<Script> script;
  std::vector<std::string> dumped;
  bool dumpsWork = true;
  ScriptPlayer player;
};

TEST_F(ScriptPlayerTest, KeysAndSwipesArriveAsTheFramesOfAFinger) {
  Play("0.5 key up\n0.6 swipe left\n");
  for (long long f = 0; f < 30; ++f) Frame(f);
  EXPECT_FALSE(engine.GetInput().KeyHeld(platform::engine::KeyCode::Up));
  Frame(30);  // 0.5 s
  EXPECT_TRUE(engine.GetInput().KeyDown(platform::engine::KeyCode::Up));
  Frame(31);
  EXPECT_FALSE(engine.GetInput().KeyHeld(platform::engine::KeyCode::Up)) << "released on the next frame";
  for (long long f = 32; f <= 36; ++f) Frame(f);
  EXPECT_TRUE(engine.GetInput().PointerDown()) << "the swipe presses at the centre at 0.6 s";
  EXPECT_EQ(engine.GetInput().PointerPosition().x, 240);
  // A fifth of 800 is 160, so by frame 39 the finger is at x = 80 and still down; frame 40 lifts
  // it.
  for (long long f = 37; f <= 39; ++f) Frame(f);
  EXPECT_TRUE(engine.GetInput().PointerHeld());
  EXPECT_EQ(engine.GetInput().PointerPosition().x, 240 - 160) << "a fifth of the height to the left";
  Frame(40);
  EXPECT_TRUE(engine.GetInput().PointerUp());
  EXPECT_FALSE(player.Failed());
}

TEST_F(ScriptPlayerTest, CallsAndSettingsReachTheSceneAndFailuresAreCounted) {
  Play("0 set DemoCounter.pulses 5\n0 call DemoCounter.Pulse\n0 call DemoCounter.NoSuchMethod\n");
  Frame(0);
  // Commands of the same time run in file order: the set gives 5, then one pulse makes 6.
  EXPECT_EQ(counter->pulses, 6);
  EXPECT_TRUE(player.Failed());
}

TEST_F(ScriptPlayerTest, ARefusedDumpFailsAndQuitStopsWhatFollows) {
  dumpsWork = false;
  Play("0 dump first\n0 quit\n0 call DemoCounter.Pulse\n1 call DemoCounter.Pulse\n");
  // The refused dump marks a failure but does not stop the script, so the quit in the same frame
  // still takes effect.
  Frame(0);
  EXPECT_EQ(dumped, std::vector<std::string>{"first"});
  EXPECT_TRUE(player.Failed());
  EXPECT_TRUE(player.QuitRequested());
  // Frame 60 is 1 s, so the zero below covers both the pulse due with the quit and the later one.
  Frame(60);
  EXPECT_EQ(counter->pulses, 0) << "nothing after the quit is played";
}

TEST_F(ScriptPlayerTest, CallByNameSaysWhyACallCannotBeMade) {
  struct Case {
    const char* call;
    const char* argument;
    const char* problem;  // "" for a call that is made
  };
  const Case cases[] = {
      {"DemoCounter.Pulse", "", ""},
      {"DemoCounter.SetTimeScale", "1", ""},
      {"Pulse", "", "Pulse is not Type.Method"},
      {"NoSuchType.Pulse", "", "NoSuchType has no method Pulse"},
      {"DemoCounter.Jump", "", "DemoCounter has no method Jump"},
      {"DemoCounter.SetTimeScale", "", "DemoCounter.SetTimeScale needs an argument"},
      {"DemoCounter.SetTimeScale", "fast", "'fast' does not fit DemoCounter.SetTimeScale"},
  };
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_EQ(CallByName(engine, c.call, c.argument, &problem), *c.problem == '\0') << c.call;
    EXPECT_EQ(problem, c.problem) << c.call;
  }
  // Comes last because `counter` must not be used once its object is gone.
  engine.DestroyImmediate(&counter->GetObject());
  std::string problem;
  EXPECT_FALSE(CallByName(engine, "DemoCounter.Pulse", "", &problem));
  EXPECT_EQ(problem, "no DemoCounter in the scene");
}

}  // namespace
}  // namespace app::test
