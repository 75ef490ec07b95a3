// Gameplay recording the way a player reaches it, through the real executable drawing off-screen
// (--record): the record button's cycle of start, pause and resume by taps, the stop button, the
// video-share button opening the folder, and the video read back by the codec library with the
// frames of the recorded time at 30 frames per second. A file that cannot be written ends the
// recording with a note and the game goes on; without a renderer the buttons stay disabled.
// Skipped, with the reason, where no OpenGL 3.3 context can be made off-screen.

#include "Headless.h"
#include "meta/AllLanguages.h"
#include "tests/platform/recorder/VideoProbe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace app::test {
namespace {

// Screen points of the menu's record controls (the canvas centre is at 240, 400).
constexpr const char* kRecordButton = "360 120";
constexpr const char* kStopButton = "420 120";
constexpr const char* kShareVideoButton = "420 60";
constexpr const char* kOfferVideoButton = "240 222";  // the continuation offer's video button
const std::string kMenu = "MainGame/Canvas/MainPage/Menu/";
// A run from the menu (shown from about 3.3 s on): no first-run guide, the welcome bonus taken.
constexpr const char* kPlayAt4_5 =
    "4.5 set Modules.gameGuide NO\n"
    "4.5 set Modules.bonusFirst 1\n"
    "4.5 call PageMainGame.ClickPlayGame true\n";

class RecordScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(meta::AllLanguages::Load(PLOVANTIX_TEST_CONTENT, 300, &error)) << error;
    opener = dir.File("opener.sh");
    std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> " << dir.File("opened.txt") << "\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  }
  // One start of the game on a fresh profile of its own (the same seed then plays the same run).
  RunResult Start(const std::string& script, std::vector<std::string> extra) {
    const std::string profile = dir.File("profile" + std::to_string(++starts));
    std::vector<std::string> args = {"--headless", "--profile", profile, "--device-language", "English",
                                     "--device-id", "5d2b7e9a10", "--today", "2026-12-22", "--browser", opener,
                                     "--script", dir.Write("script.txt", script)};
    args.insert(args.end(), extra.begin(), extra.end());
    RunResult r = RunPlovantix(args, dir);
    if (r.exitCode == 2 && r.output.find("cannot be drawn off-screen") != std::string::npos) offscreenMissing = r.output;
    return r;
  }
  std::vector<std::string> Opened() const {
    std::vector<std::string> lines;
    std::ifstream in(dir.File("opened.txt"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static std::string TextOf(const platform::data::Json& dump, const std::string& path) {
    return dump["texts"].value(path, std::string("<not shown>"));
  }

  TempDir dir{"record"};
  std::string opener;
  std::string offscreenMissing;
  int starts = 0;
};

#define SKIP_WITHOUT_OFFSCREEN() \
  if (!offscreenMissing.empty()) GTEST_SKIP() << offscreenMissing

TEST_F(RecordScenarioTest, TwoSecondsOfARunBecomeSixtyFramesOfTheScreensSize) {
  const std::string video = dir.File("videos/run.mp4");
  // Recording starts in the menu and goes on into the run; two seconds after the tap it is paused
  // (the menu's buttons are hidden during a run) and the file is finished when the game ends.
  const auto r = Start(std::string("4.0 tap ") + kRecordButton + "\n" + kPlayAt4_5 +
                           "6.0 call PageMainGame.ButtonRecord\n6.1 dump paused\n7 quit\n",
                       {"--record", video});
  SKIP_WITHOUT_OFFSCREEN();
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto* paused = r.Dump("paused");
  ASSERT_TRUE(paused) << r.output;
  EXPECT_EQ((*paused)["Modules"]["statusGame"], 2) << "the run is under way";
  EXPECT_TRUE((*paused)["recorder"]["paused"].get<bool>());
  const auto info = platform::recorder::test::ProbeVideo(video);
  ASSERT_TRUE(info.opened) << info.error << "\n" << r.output;
  EXPECT_EQ(info.Frames(), 60);
  EXPECT_EQ(info.width, 480);
  EXPECT_EQ(info.height, 800);
  EXPECT_NEAR(info.frameSeconds.back(), 59.0 / 30, 1e-3);
}

TEST_F(RecordScenarioTest, TheRecordButtonStartsPausesAndResumesAndTheStoppedVideoOpensItsFolder) {
  const std::string video = dir.File("videos/menu.mp4");
  const auto r = Start(std::string("3.8 dump before\n") +
                           "4.0 tap " + kRecordButton + "\n4.2 dump recording\n" +
                           "5.0 tap " + kRecordButton + "\n5.2 dump paused\n" +
                           "6.0 tap " + kRecordButton + "\n6.2 dump resumed\n" +
                           "7.0 tap " + kStopButton + "\n7.2 dump stopped\n" +
                           "7.5 tap " + kShareVideoButton + "\n7.8 dump shared\n8 quit\n",
                       {"--record", video});
  SKIP_WITHOUT_OFFSCREEN();
  ASSERT_EQ(r.exitCode, 0) << r.output;
  struct Step {
    const char* label;
    int statusRecord;
    bool iconRecording, recording, paused, available;
  };
  const Step steps[] = {
      {"before", 0, false, false, false, false},    {"recording", 1, true, true, false, true},
      {"paused", 2, false, false, true, true},      {"resumed", 1, true, true, false, true},
      {"stopped", 0, false, false, false, true},    {"shared", 0, false, false, false, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.label);
    const auto* d = r.Dump(s.label);
    ASSERT_TRUE(d) << r.output;
    EXPECT_EQ((*d)["page"]["statusRecord"], s.statusRecord);
    EXPECT_EQ((*d)["page"]["recordIconRecording"], s.iconRecording);
    EXPECT_EQ((*d)["recorder"]["recording"], s.recording);
    EXPECT_EQ((*d)["recorder"]["paused"], s.paused);
    EXPECT_EQ((*d)["recorder"]["isAvailableVideo"], s.available);
    EXPECT_EQ(TextOf(*d, kMenu + "RecordNote"), "");
  }
  const auto opened = Opened();
  ASSERT_EQ(opened.size(), 1u) << r.output;
  EXPECT_EQ(opened[0], dir.File("videos"));
  // One second recorded, one paused, one recorded again: 60 frames, the pause left out.
  const auto info = platform::recorder::test::ProbeVideo(video);
  ASSERT_TRUE(info.opened) << info.error << "\n" << r.output;
  EXPECT_EQ(info.Frames(), 60);
  EXPECT_NEAR(info.frameSeconds.back(), 59.0 / 30, 1e-3);
}

TEST_F(RecordScenarioTest, ARunRecordedUpToItsCrashIsSharedFromTheContinuationOffer) {
  const std::string video = dir.File("videos/crash.mp4");
  const std::string start = std::string("4.0 tap ") + kRecordButton + "\n" + kPlayAt4_5;
  // The same seed plays the same run: a first start finds when the offer opens.
  std::string probeScript = start;
  for (int tenth = 50; tenth <= 400; ++tenth) probeScript += std::to_string(tenth / 10.0) + " dump t" + std::to_string(tenth) + "\n";
  const auto probe = Start(probeScript, {"--record", video});
  SKIP_WITHOUT_OFFSCREEN();
  ASSERT_EQ(probe.exitCode, 0) << probe.output;
  const double opens = OfferOpensAt(probe);
  ASSERT_GT(opens, 0) << "the run never crashed";
  const auto* offered = probe.Dump("t" + std::to_string(static_cast<int>(opens * 10 + 0.5)));
  ASSERT_TRUE(offered);
  EXPECT_FALSE((*offered)["recorder"]["recording"].get<bool>()) << "the crash stops the recording";
  EXPECT_TRUE((*offered)["recorder"]["isAvailableVideo"].get<bool>());
  EXPECT_EQ((*offered)["page"]["statusRecord"], 0);

  std::filesystem::remove(dir.File("opened.txt"));
  const auto at = [opens](double later) { return std::to_string(opens + later) + " "; };
  const auto r = Start(start + at(0.5) + "tap " + kOfferVideoButton + "\n" + at(0.8) + "dump shared\n" + at(1.0) + "quit\n",
                       {"--record", video});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto* shared = r.Dump("shared");
  ASSERT_TRUE(shared) << r.output;
  EXPECT_FALSE((*shared)["recorder"]["isAvailableVideo"].get<bool>()) << "the upload completed";
  const auto opened = Opened();
  ASSERT_EQ(opened.size(), 1u) << r.output;
  EXPECT_EQ(opened[0], dir.File("videos"));
  const auto info = platform::recorder::test::ProbeVideo(video);
  ASSERT_TRUE(info.opened) << info.error;
  EXPECT_GT(info.Frames(), 30);
}

TEST_F(RecordScenarioTest, AFileThatCannotBeWrittenEndsTheRecordingWithANoteAndTheGameGoesOn) {
  std::ofstream(dir.File("plain")) << "x";
  struct Case {
    const char* name;
    std::string file;
    const char* reason;
  };
  for (const Case& c : {Case{"a full disk", "/dev/full", "No space left"},
                        Case{"no folder", dir.File("plain/videos/run.mp4"), "cannot be made"}}) {
    SCOPED_TRACE(c.name);
    const auto r = Start(std::string("4.0 tap ") + kRecordButton + "\n5.5 tap " + kStopButton + "\n6.0 dump failed\n" +
                             "6.5 set Modules.gameGuide NO\n6.5 set Modules.bonusFirst 1\n"
                             "6.5 call PageMainGame.ClickPlayGame true\n9 dump running\n9 quit\n",
                         {"--record", c.file});
    SKIP_WITHOUT_OFFSCREEN();
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto *failed = r.Dump("failed"), *running = r.Dump("running");
    ASSERT_TRUE(failed && running) << r.output;
    EXPECT_NE((*failed)["recorder"]["lastFailure"].get<std::string>().find(c.reason), std::string::npos)
        << (*failed)["recorder"]["lastFailure"];
    EXPECT_FALSE((*failed)["recorder"]["isAvailableVideo"].get<bool>()) << "no broken video is offered";
    EXPECT_EQ((*failed)["page"]["statusRecord"], 0);
    EXPECT_EQ(TextOf(*failed, kMenu + "RecordNote"), meta::AllLanguages::menuRecordFailed[0]);
    EXPECT_EQ((*running)["Modules"]["statusGame"], 2) << "the run goes on";
    EXPECT_TRUE(Opened().empty());
  }
}

TEST_F(RecordScenarioTest, WithoutFramesToRecordTheButtonsAreDisabledWithANoteInTheDevicesLanguage) {
  for (const auto& [device, language] : {std::pair{"English", 0}, std::pair{"Russian", 1}, std::pair{"Vietnamese", 10}}) {
    SCOPED_TRACE(device);
    TempDir fresh{"record-none"};
    const auto r = RunPlovantix({"--headless", "--profile", fresh.File("profile"), "--device-language", device,
                                 "--device-id", "5d2b7e9a10", "--today", "2026-12-22", "--script",
                                 fresh.Write("s.txt", std::string("4.0 tap ") + kRecordButton + "\n4.5 dump menu\n5 quit\n")},
                                fresh);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto* d = r.Dump("menu");
    ASSERT_TRUE(d) << r.output;
    EXPECT_FALSE((*d)["recorder"]["isEnable"].get<bool>());
    EXPECT_EQ((*d)["page"]["statusRecord"], 0) << "a disabled button takes no tap";
    EXPECT_EQ(TextOf(*d, kMenu + "RecordNote"), meta::AllLanguages::menuRecordUnavailable[static_cast<size_t>(language)]);
    EXPECT_TRUE((*d)["pictures"].contains(kMenu + "Record"));
  }
}

}  // namespace
}  // namespace app::test
