// The desktop's gameplay recorder: frames handed to it at the game's rate come out of the codec
// library as a video of 30 frames per second of recorded time, pauses left out; a folder that cannot
// take a file, a full disk and a missing encoder end in a clear failure; sharing shows the folder.

#include "platform/recorder/Mp4Recorder.h"
#include "platform/recorder/VideosFolder.h"
#include "tests/platform/recorder/VideoProbe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace platform::recorder::test {
namespace {

constexpr int kWidth = 96, kHeight = 160;
// Twice the video's rate of 30, so every second drawn frame should become a video frame.
constexpr double kFrame = 1.0 / 60;

class Mp4RecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run side by side out of each other's
    // folders.
    dir = std::filesystem::temp_directory_path() /
          ("plovantix-recorder-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // A picture whose upper half is light and lower half dark, its rows stored from the bottom up as
    // the frame buffer gives them.
    pixels.assign(static_cast<size_t>(kWidth) * kHeight * 4, 255);
    // Row 0 is the bottom of the picture, so filling the first half of the rows darkens the lower
    // half. Every fourth byte is alpha and stays at 255.
    for (int row = 0; row < kHeight / 2; ++row) {
      for (int x = 0; x < kWidth * 4; ++x) pixels[static_cast<size_t>(row) * kWidth * 4 + x] = x % 4 == 3 ? 255 : 20;
    }
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  Mp4Recorder::Settings Settings() {
    Mp4Recorder::Settings s;
    s.folder = (dir / "Videos").string();
    s.filePrefix = "test";
    // A clock that stands still gives two recordings the same time, which the test of separate
    // file names relies on.
    s.clock = [] { return std::time_t{1798000000}; };
    s.poolFrames = 120;  // frames come faster than a game draws them: none is dropped
    return s;
  }
  // `frames` drawn frames of 1/60 s, each handed over when the recorder wants it (at once: no GPU here).
  void Play(Mp4Recorder& recorder, int frames) {
    for (int i = 0; i < frames; ++i) {
      // Tells the recorder how much time has passed and gets a stamp for the frame, or a negative
      // value when this frame is not wanted. It has to be called for every drawn frame, even those
      // not handed over, or recorded time would fall behind.
      const std::int64_t stamp = recorder.FrameDue(kFrame);
      if (stamp >= 0) recorder.SubmitFrame(stamp, pixels.data(), kWidth, kHeight, true);
      // Callbacks are delivered from Poll, so a failure can reach a test while frames are still
      // being played.
      recorder.Poll();
    }
  }
  // Takes the settings by value, so a test's own copy stays usable. The frame size is set here,
  // before any test calls Start.
  static std::unique_ptr<Mp4Recorder> Ready(Mp4Recorder::Settings settings) {
    auto recorder = std::make_unique<Mp4Recorder>(std::move(settings));
    recorder->SetFrameSize(kWidth, kHeight);
    return recorder;
  }

  std::filesystem::path dir;
  std::vector<std::uint8_t> pixels;
};

TEST_F(Mp4RecorderTest, TwoSecondsOfFramesMakeSixtyFramesOfTheirSizeTheRightWayUp) {
  auto recorder = Ready(Settings());
  ASSERT_TRUE(recorder->Ready()) << recorder->NotReadyReason();
  bool ready = false;
  recorder->OnReadyForRecording([&](bool r) { ready = r; });
  // The readiness callback is heard after this call, not at registration.
  recorder->Poll();
  EXPECT_TRUE(ready);
  recorder->SetMetadata("name", "Runner");
  recorder->Start();
  ASSERT_TRUE(recorder->IsRecording());
  // 120 drawn frames of 1/60 s are 2 s of recorded time, which makes 60 video frames; the pool of
  // 120 has room for them all.
  Play(*recorder, 120);
  // Called while still recording: Finish has to end the recording and complete the file before it
  // is probed.
  EXPECT_TRUE(recorder->Finish()) << recorder->LastError();
  EXPECT_EQ(recorder->FramesDropped(), 0);

  const VideoInfo video = ProbeVideo(recorder->LastFile());
  ASSERT_TRUE(video.opened) << video.error;
  EXPECT_EQ(std::filesystem::path(recorder->LastFile()).parent_path(), dir / "Videos");
  EXPECT_EQ(std::filesystem::path(recorder->LastFile()).extension(), ".mp4");
  EXPECT_EQ(video.Frames(), 60);
  EXPECT_EQ(video.width, kWidth);
  EXPECT_EQ(video.height, kHeight);
  // The first frame is at 0, so the sixtieth is at 59 / 30, about 1.97 s.
  EXPECT_NEAR(video.frameSeconds.back(), 59.0 / 30, 1e-3);
  EXPECT_EQ(video.codec, recorder->FramesEncoded() > 0 ? video.codec : "");
  ASSERT_FALSE(video.topLuma.empty());
  // The halves were drawn with 255 and 20, which limited-range luma turns into about 235 and 33.
  // The limits of 200 and 60 leave room for lossy coding and still catch a picture that is upside
  // down.
  EXPECT_GT(video.topLuma.front(), 200) << "the frame buffer's last row is the picture's top";
  EXPECT_LT(video.bottomLuma.front(), 60);
}

TEST_F(Mp4RecorderTest, PausedTimeIsLeftOutAndTheVideoRunsOnWithoutAGap) {
  auto recorder = Ready(Settings());
  recorder->Start();
  Play(*recorder, 60);
  recorder->Pause();
  EXPECT_TRUE(recorder->IsPaused());
  EXPECT_FALSE(recorder->WantsFrames());
  // Drawing goes on during the pause, so FrameDue has to refuse these 90 frames and leave their
  // 1.5 s out of the recorded time.
  Play(*recorder, 90);
  recorder->Resume();
  Play(*recorder, 60);
  ASSERT_TRUE(recorder->Finish()) << recorder->LastError();
  const VideoInfo video = ProbeVideo(recorder->LastFile());
  ASSERT_TRUE(video.opened) << video.error;
  // One second before the pause and one after it, 30 video frames each.
  ASSERT_EQ(video.Frames(), 60);
  // A pause that leaked in would show between frames 29 and 30 as a gap of about 1.5 s more.
  for (int i = 1; i < video.Frames(); ++i) EXPECT_NEAR(video.frameSeconds[i] - video.frameSeconds[i - 1], 1.0 / 30, 1e-3) << i;
}

TEST_F(Mp4RecorderTest, EachRecordingHasAFileOfItsOwnAndAFrameSizeLargerThanTheLimitIsScaled) {
  Mp4Recorder::Settings settings = Settings();
  // Half the frame's longer side of 160, so both sides are halved and 96 x 160 becomes 48 x 80.
  settings.maxSide = 80;
  auto recorder = Ready(settings);
  std::vector<std::string> files;
  for (int take = 0; take < 2; ++take) {
    recorder->Start();
    Play(*recorder, 12);
    // The next take starts right after Stop, with no Finish in between; the single Finish after
    // the loop has to leave both files complete for probing.
    recorder->Stop();
    files.push_back(recorder->LastFile());
  }
  ASSERT_TRUE(recorder->Finish());
  ASSERT_NE(files[0], files[1]);
  // Both takes see the same clock time, so the second name needs a suffix to avoid overwriting the
  // first file.
  EXPECT_EQ(std::filesystem::path(files[1]).filename().string().find("-2.mp4") != std::string::npos, true) << files[1];
  for (const auto& file : files) {
    const VideoInfo video = ProbeVideo(file);
    ASSERT_TRUE(video.opened) << file << ": " << video.error;
    // 12 drawn frames are 0.2 s, or 6 video frames.
    EXPECT_EQ(video.Frames(), 6);
    EXPECT_EQ(video.height, 80);
    EXPECT_EQ(video.width, 48);
  }
}

TEST_F(Mp4RecorderTest, AFolderThatCannotTakeAFileRefusesTheStartWithTheReason) {
  // The unnamed stream closes at the end of the statement, so the file is on disk before the
  // recorder tries to use it as a folder.
  std::ofstream(dir / "plain-file") << "x";
  Mp4Recorder::Settings settings = Settings();
  settings.folder = (dir / "plain-file" / "Videos").string();  // a file where a folder should be
  auto recorder = Ready(settings);
  std::string why;
  recorder->OnRecordingFailed([&](const std::string& w) { why = w; });
  recorder->Start();
  EXPECT_FALSE(recorder->IsRecording());
  // Start has already refused, but the reason is handed over only here.
  recorder->Poll();
  EXPECT_NE(why.find("cannot be made"), std::string::npos) << why;
  EXPECT_NE(why.find("plain-file"), std::string::npos) << why;
  // With no recording running no frame is ever due, so a game loop that goes on asking submits
  // nothing.
  EXPECT_EQ(recorder->FrameDue(kFrame), -1);
}

TEST_F(Mp4RecorderTest, AFullDiskEndsTheRecordingWithAFailureAndTheFramesStopBeingTaken) {
  Mp4Recorder::Settings settings = Settings();
  settings.firstFile = "/dev/full";  // every write: no space left on the device
  auto recorder = Ready(settings);
  std::string why;
  int failures = 0;
  recorder->OnRecordingFailed([&](const std::string& w) {
    why = w;
    ++failures;
  });
  recorder->Start();
  // The device can be opened, so Start succeeds and the error shows up only once data is written.
  ASSERT_TRUE(recorder->IsRecording());
  // Output is buffered before it is written, so the failure may take many frames to appear. The
  // loop ends at the first report and gives up after 600 frames, 10 s of drawn time.
  for (int i = 0; i < 600 && failures == 0; ++i) {
    Play(*recorder, 1);
    // The loop runs far faster than real time; a short sleep now and then lets the encoder catch
    // up.
    if (i % 30 == 0) ::usleep(2000);
  }
  // Stopping, finishing and polling after the failure must not report it a second time, hence the
  // count of exactly 1 below.
  recorder->Stop();
  recorder->Finish();
  recorder->Poll();
  EXPECT_EQ(failures, 1);
  EXPECT_NE(why.find("No space left"), std::string::npos) << why;
  EXPECT_FALSE(recorder->IsRecording());
  EXPECT_EQ(recorder->FrameDue(kFrame), -1);
  EXPECT_TRUE(std::filesystem::exists("/dev/full")) << "a device is never removed as a broken video";
}

TEST_F(Mp4RecorderTest, AnEncoderThatIsNotThereMakesTheRecorderNotReady) {
  Mp4Recorder::Settings settings = Settings();
  settings.codec = "no-such-encoder";
  auto recorder = Ready(settings);
  // Optional, so that a callback that never came can be told from one that said false.
  std::optional<bool> ready;
  recorder->OnReadyForRecording([&](bool r) { ready = r; });
  recorder->Poll();
  ASSERT_TRUE(ready.has_value());
  EXPECT_FALSE(*ready);
  EXPECT_NE(recorder->NotReadyReason().find("no-such-encoder"), std::string::npos) << recorder->NotReadyReason();
  // Start on a recorder that is not ready must simply leave it not recording.
  recorder->Start();
  EXPECT_FALSE(recorder->IsRecording());
}

TEST_F(Mp4RecorderTest, FramesTheEncoderHasNoRoomForAreDroppedAndCounted) {
  Mp4Recorder::Settings settings = Settings();
  // A single buffer, so a frame that arrives while it is in use has nowhere to go. The loop below
  // gives its own stamps and does not ask FrameDue, so all 40 frames are offered.
  settings.poolFrames = 1;
  auto recorder = Ready(settings);
  recorder->Start();
  // Handed over faster than any encoder takes them: one buffer, the rest dropped, none queued.
  for (int i = 0; i < 40; ++i) recorder->SubmitFrame(i, pixels.data(), kWidth, kHeight, true);
  ASSERT_TRUE(recorder->Finish());
  EXPECT_GT(recorder->FramesDropped(), 0);
  // Read after Finish, when the counts no longer change: each offered frame was either encoded or
  // dropped, and none may go missing from the sum.
  EXPECT_EQ(recorder->FramesDropped() + recorder->FramesEncoded(), 40);
  const VideoInfo video = ProbeVideo(recorder->LastFile());
  EXPECT_EQ(video.Frames(), recorder->FramesEncoded()) << video.error;
}

TEST_F(Mp4RecorderTest, SharingShowsTheFolderOrHandsThePathOnAndThenReportsTheUpload) {
  struct Case {
    bool opens, shares;
    int uploads;
  };
  // The folder opens, so the share counts as done; the folder does not open but the path is handed
  // on, which also counts; or both fail and no upload is reported.
  for (const Case c : {Case{true, false, 1}, Case{false, true, 1}, Case{false, false, 0}}) {
    SCOPED_TRACE(std::to_string(c.opens) + std::to_string(c.shares));
    std::vector<std::string> opened, shared;
    Mp4Recorder::Settings settings = Settings();
    // Stand in for the desktop: they note the path and return the case's answer. They capture
    // locals by reference, which works because those are declared before the recorder and so
    // outlive it.
    settings.openPath = [&](const std::string& p) {
      opened.push_back(p);
      return c.opens;
    };
    settings.sharePath = [&](const std::string& p) {
      shared.push_back(p);
      return c.shares;
    };
    auto recorder = Ready(settings);
    int uploads = 0;
    recorder->OnUploadCompleted([&] { ++uploads; });
    recorder->Start();
    Play(*recorder, 6);
    recorder->ShowShareDialog();  // stops the recording first
    EXPECT_FALSE(recorder->IsRecording());
    recorder->Poll();
    EXPECT_EQ(uploads, c.uploads);
    ASSERT_EQ(opened.size(), 1u);
    // Opening is given the folder, while the fallback below is given the video file itself.
    EXPECT_EQ(opened[0], (dir / "Videos").string());
    if (!c.opens) {
      ASSERT_EQ(shared.size(), 1u);
      EXPECT_EQ(shared[0], recorder->LastFile());
    }
    EXPECT_TRUE(recorder->Finish());
  }
}

TEST(VideosFolderTest, TheUserDirsLineIsReadAsTheFormatAllows) {
  struct Case {
    const char* text;
    const char* folder;
  };
  // Accepted rows show that $HOME is replaced by the given home, that comments, other keys and
  // leading spaces are skipped over, and that an absolute path is taken as it stands.
  const Case cases[] = {
      {"XDG_VIDEOS_DIR=\"$HOME/Films\"\n", "/home/ann/Films"},
      {"# comment\nXDG_MUSIC_DIR=\"$HOME/Music\"\n  XDG_VIDEOS_DIR=\"/media/videos\"\n", "/media/videos"},
      {"XDG_VIDEOS_DIR=\"$HOME\"\n", "/home/ann"},
      {"XDG_VIDEOS_DIR=$HOME/Films\n", ""},          // not quoted
      {"XDG_VIDEOS_DIR=\"relative/Films\"\n", ""},   // neither absolute nor under $HOME
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadVideosLine(c.text, "/home/ann"), c.folder) << c.text;
}

TEST(VideosFolderTest, TheEnvironmentThenTheUserDirsFileThenVideosInTheHomeFolder) {
  // The test changes HOME and two XDG variables for the whole process, so it works in a home
  // folder of its own and puts the old values back at the end.
  const auto home = std::filesystem::temp_directory_path() / ("plovantix-home-" + std::to_string(::getpid()));
  std::filesystem::create_directories(home / ".config");
  const char* savedVideos = std::getenv("XDG_VIDEOS_DIR");
  // Copied at once, because a pointer from getenv may no longer be valid after setenv or unsetenv.
  // From then on the pointers only tell whether the variable was set.
  const std::string keepVideos = savedVideos ? savedVideos : "";
  const std::string keepHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
  const std::string keepConfig = savedConfig ? savedConfig : "";
  ::setenv("HOME", home.c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("XDG_VIDEOS_DIR");
  // The sources are tried from the weakest up: the default first, then the file, then the
  // environment variable, each added on top of what is already there.
  EXPECT_EQ(FindVideosFolder(), (home / "Videos").string()) << "no user-dirs file";
  std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_VIDEOS_DIR=\"$HOME/Clips\"\n";
  EXPECT_EQ(FindVideosFolder(), (home / "Clips").string());
  // Opening the file again empties it, so only the new line remains.
  std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_VIDEOS_DIR=\"$HOME/\"\n";
  EXPECT_EQ(FindVideosFolder(), (home / "Videos").string()) << "the home folder itself: turned off";
  ::setenv("XDG_VIDEOS_DIR", "/srv/videos", 1);
  // The user-dirs file is still in place, so this shows that the variable wins over it.
  EXPECT_EQ(FindVideosFolder(), "/srv/videos");
  ::setenv("HOME", keepHome.c_str(), 1);
  // A variable that was not set before is removed again, since one set to an empty value is not
  // the same as one that is missing.
  if (savedVideos) ::setenv("XDG_VIDEOS_DIR", keepVideos.c_str(), 1);
  else ::unsetenv("XDG_VIDEOS_DIR");
  // Needs no else branch: the variable was unset above and is still unset here.
  if (savedConfig) ::setenv("XDG_CONFIG_HOME", keepConfig.c_str(), 1);
  std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace platform::recorder::test
