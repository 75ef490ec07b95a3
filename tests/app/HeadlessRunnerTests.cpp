/*
 * Checks the headless mode itself: option and script errors, the script clock, the dumps and the
 * exit codes. Each test writes a script into its own folder, runs the executable through
 * RunPlovantix and reads the exit code, the output or the dumps by label. Those that need a
 * running scene use Demo, whose counter of frames, physics steps and pulses makes timing visible
 * as exact numbers. Exit code 2 stands for input refused at the start, 1 for a script command that
 * failed during the run.
 */
#include "Headless.h"

#include <gtest/gtest.h>

namespace app::test {
using test::RunPlovantix;
using test::TempDir;

namespace {

TEST(HeadlessRunnerTest, BadOptionsAndUnreadableScriptsExitWithTwo) {
  TempDir dir("options");
  // One fault to a case: values that don't parse, options with no value, an unknown option, a
  // service address with the wrong scheme or no host, and a script file that isn't there.
  const std::vector<std::vector<std::string>> cases = {
      {"--headless", "--frames", "many"},
      {"--headless", "--screen", "480by800"},
      {"--headless", "--seed"},
      {"--headless", "--what"},
      {"--headless", "--service", "ftp://127.0.0.1/"},
      {"--headless", "--service", "http://"},
      {"--headless", "--service"},
      {"--headless", "--script", dir.File("missing.txt"), "--profile", dir.File("p")},
  };
  for (const auto& args : cases) {
    const auto r = RunPlovantix(args, dir);
    // An exact 2 matters: a crash by a signal gives 128 or more, and an executable that could not
    // be started gives 127.
    EXPECT_EQ(r.exitCode, 2) << args.back() << "\n" << r.output;
  }
  const std::string bad = dir.Write("bad.txt", "0 tap 1 1\n0.5 jump\n");
  const auto r = RunPlovantix({"--headless", "--script", bad, "--profile", dir.File("p")}, dir);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("bad.txt:2: unknown command 'jump'"), std::string::npos) << r.output;
}

TEST(HeadlessRunnerTest, DumpsTimeSceneAndStoreAndStopsOnQuit) {
  TempDir dir("dump");
  const std::string script = dir.Write("s.txt",
                                       "1 dump one-second\n"
                                       "2.5 quit\n");
  const auto r = RunPlovantix({"--headless", "--scene", "Demo", "--profile", dir.File("p"), "--script", script}, dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto* one = r.Dump("one-second");
  ASSERT_NE(one, nullptr) << r.output;
  EXPECT_EQ((*one)["time"]["frameCount"], 60) << "a command at 1 s runs before the 61st frame";
  EXPECT_NEAR((*one)["time"]["gameTime"].get<double>(), 1.0, 1e-9);
  EXPECT_EQ((*one)["scene"], "Demo");
  // Written when the run stops, without a dump command in the script.
  const auto* end = r.Dump("end");
  ASSERT_NE(end, nullptr);
  // 2.5 s at 60 frames a second.
  EXPECT_EQ((*end)["time"]["frameCount"], 150);
  // The pulses come at each full second of game time, here at 1 s and 2 s; the quit comes before
  // the third.
  EXPECT_EQ((*end)["store"]["DemoPulses"], 2) << "the store's entries are in the dump";
  EXPECT_NE(r.output.find("150 frames"), std::string::npos) << "the one-line summary";
}

TEST(HeadlessRunnerTest, PauseFreezesGameTimeWhileTheScriptClockRunsOn) {
  TempDir dir("pause");
  // Commands at the same second run from top to bottom, so the first dump already sees time
  // stopped, and the field is set after time runs again.
  const std::string script = dir.Write("s.txt",
                                       "1 call DemoCounter.SetTimeScale 0\n"
                                       "1 dump paused\n"
                                       "3 dump still-paused\n"
                                       "3 call DemoCounter.SetTimeScale 1\n"
                                       "3 set DemoCounter.pulses 41\n"
                                       "4 dump resumed\n"
                                       "4 quit\n");
  const auto r = RunPlovantix({"--headless", "--scene", "Demo", "--profile", dir.File("p"), "--script", script}, dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto *paused = r.Dump("paused"), *still = r.Dump("still-paused"), *resumed = r.Dump("resumed");
  ASSERT_TRUE(paused && still && resumed) << r.output;
  EXPECT_EQ((*still)["time"]["timeScale"], 0.0);
  EXPECT_EQ((*still)["time"]["gameTime"], (*paused)["time"]["gameTime"]);
  EXPECT_EQ((*still)["demo"]["steps"], (*paused)["demo"]["steps"]) << "no physics steps during a pause";
  // Two seconds of script clock, from 1 s to 3 s, are 120 frames at 60 a second.
  EXPECT_EQ((*still)["demo"]["frames"].get<int>(), (*paused)["demo"]["frames"].get<int>() + 120)
      << "frames still run during a pause";
  // One second before the pause and one after it, although the script clock stands at 4 s.
  EXPECT_NEAR((*resumed)["time"]["gameTime"].get<double>(), 2.0, 1e-9);
  EXPECT_EQ((*resumed)["demo"]["pulses"], 42) << "set wrote the field, and the next pulse came at 2 s of game time";
}

TEST(HeadlessRunnerTest, ScriptFailuresAtRunTimeAreReportedWithTheLine) {
  TempDir dir("fail");
  // Three kinds of failure: a missing method, a value of the wrong type and an unknown object. All
  // three must be reported, so a failed command may not end the run.
  const std::string script = dir.Write("s.txt",
                                       "0.5 call DemoCounter.NoSuchMethod\n"
                                       "0.5 set DemoCounter.frames lots\n"
                                       "0.5 call Nobody.Anything\n"
                                       "1 quit\n");
  const auto r = RunPlovantix({"--headless", "--scene", "Demo", "--profile", dir.File("p"), "--script", script}, dir);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("script line 1: DemoCounter has no method NoSuchMethod"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("script line 2: 'lots' does not fit DemoCounter.frames"), std::string::npos) << r.output;
  // For the unknown object just the line number is checked, not the wording.
  EXPECT_NE(r.output.find("script line 3"), std::string::npos) << r.output;
}

TEST(HeadlessRunnerTest, TheSameSeedAndScriptReplayTheSameRun) {
  TempDir dir("replay");
  const std::string script = dir.Write("s.txt",
                                       "0.2 swipe left\n"
                                       "0.7 tap 100 200\n"
                                       "1.1 doubletap\n"
                                       "1.5 dump middle\n"
                                       "2 call DemoCounter.SetTimeScale 0.5\n");
  // Each run gets a profile of its own, so nothing the first one saves can change the second. They
  // share the dump file, which is harmless since the first result is already in memory when the
  // second run starts.
  auto run = [&](const std::string& profile) {
    return RunPlovantix({"--headless", "--scene", "Demo", "--seed", "77", "--frames", "240", "--profile", dir.File(profile), "--script",
                         script},
                        dir);
  };
  const auto a = run("a"), b = run("b");
  ASSERT_EQ(a.exitCode, 0) << a.output;
  // The "middle" dump and the closing one; with no quit in the script, the limit of 240 frames
  // ends the run at 4 s.
  ASSERT_EQ(a.dumps.size(), 2u);
  // Whole dumps are compared, so anything that differs from run to run, such as the real time or
  // the profile's path, would break this if it were dumped.
  EXPECT_EQ(a.dumps, b.dumps);
}

}  // namespace
}  // namespace app::test
