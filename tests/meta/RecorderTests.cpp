// Gameplay videos: nothing is possible until the recorder says it is ready; a recording made is
// available for sharing until its upload completes; the game's own build has no recorder.

#include "core/Modules.h"
#include "meta/Recorder.h"
#include "platform/engine/Engine.h"
#include "platform/recorder/GameplayRecorder.h"
#include "tests/core/GameFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace meta::test {
namespace {

// Plays both sides of the gameplay recorder: the component under test asks for recording, and a
// scripted device keeps the handlers it registers so that a test can answer as the device would.
// The device is installed with the static SetService before the component is created, and a frame
// runs before any handler is called. A test then fires ready, failed or uploaded by hand and
// checks what the component reports about its video.
class ScriptedRecorder : public platform::recorder::GameplayRecorder {
 public:
  void OnReadyForRecording(std::function<void(bool)> handler) override { ready = std::move(handler); }
  void OnUploadCompleted(std::function<void()> handler) override { uploaded = std::move(handler); }
  void OnRecordingFailed(std::function<void(const std::string&)> handler) override { failed = std::move(handler); }
  // Start returns nothing, so with refuseStart set the one sign of the refusal here is that
  // IsRecording stays false.
  void Start() override { recording = !refuseStart; }
  void Stop() override { recording = paused = false; }
  // A paused recording is no longer a running one: the two flags are not true together.
  void Pause() override { paused = true, recording = false; }
  void Resume() override { recording = true, paused = false; }
  bool IsRecording() const override { return recording; }
  bool IsPaused() const override { return paused; }
  void TakeThumbnail() override {}
  void PlayLastRecording() override {}
  void SetMetadata(const std::string& key, const std::string& value) override { metadata[key] = value; }
  void ShowShareDialog() override { ++shareDialogs; }
  void Poll() override {}

  std::function<void(bool)> ready;
  std::function<void()> uploaded;
  std::function<void(const std::string&)> failed;
  bool recording = false, paused = false, refuseStart = false;
  std::map<std::string, std::string> metadata;
  int shareDialogs = 0;
};

class RecorderTest : public core::test::GameFixture {};

TEST_F(RecorderTest, RecordsPausesSharesOnlyOnceReady) {
  ScriptedRecorder device;
  Recorder::SetService(&device);
  {
    // The engine has its own block so that the component goes while the device is still alive to
    // be examined below.
    platform::engine::Engine e;
    auto* recorder = e.CreateObject("Recorder")->AddComponent<Recorder>();
    e.Frame(1.0 / 60);
    EXPECT_FALSE(recorder->StartRecord()) << "not ready yet";
    device.ready(true);
    EXPECT_TRUE(recorder->StartRecord());
    EXPECT_TRUE(recorder->isAvailableVideo);
    // Recording is running at this point, and resuming is still refused, since it needs an earlier
    // pause.
    EXPECT_FALSE(recorder->ResumeRecord()) << "not paused";
    EXPECT_TRUE(recorder->PauseRecord());
    EXPECT_TRUE(recorder->ResumeRecord());
    EXPECT_TRUE(recorder->StopRecord());
    // The score is sent as whole points: 1234.4 goes out as "1234".
    core::Modules::totalScore = 1234.4f;
    EXPECT_TRUE(recorder->ShareRecord());
    EXPECT_EQ(device.metadata["score"], "1234");
    EXPECT_EQ(device.shareDialogs, 1);
    device.uploaded();
    EXPECT_FALSE(recorder->isAvailableVideo);
  }
  EXPECT_FALSE(device.ready) << "a gone recorder component is no longer called";
  Recorder::SetService(nullptr);
}

TEST_F(RecorderTest, ARecordingThatCannotStartOrFailsLeavesNoVideoToShare) {
  ScriptedRecorder device;
  Recorder::SetService(&device);
  {
    platform::engine::Engine e;
    auto* recorder = e.CreateObject("Recorder")->AddComponent<Recorder>();
    e.Frame(1.0 / 60);
    device.ready(true);
    device.refuseStart = true;  // no file could be made
    EXPECT_FALSE(recorder->StartRecord()) << "not reported as started";
    EXPECT_FALSE(recorder->isAvailableVideo);
    device.refuseStart = false;
    ASSERT_TRUE(recorder->StartRecord());
    // Only growth of the counter is required, not a step of one, so the component may count more
    // than one change for a failure.
    const int before = recorder->changes;
    device.failed("No space left on device");
    EXPECT_FALSE(recorder->isAvailableVideo);
    EXPECT_EQ(recorder->lastFailure, "No space left on device");
    EXPECT_GT(recorder->changes, before) << "the menu looks again";
    ASSERT_TRUE(recorder->StartRecord());
    EXPECT_EQ(recorder->lastFailure, "") << "a new recording forgets the old failure";
  }
  Recorder::SetService(nullptr);
}

TEST_F(RecorderTest, TheBuildWithoutARecorderSaysSoAndDoesNothing) {
  platform::engine::Engine e;
  auto* recorder = e.CreateObject("Recorder")->AddComponent<Recorder>();
  e.Frame(1.0 / 60);
  EXPECT_FALSE(recorder->isEnable);
  // No service is installed in this test. All four calls run, in the order written, before the
  // first result is checked.
  for (bool done : {recorder->StartRecord(), recorder->StopRecord(), recorder->PauseRecord(), recorder->ShareRecord()}) {
    EXPECT_FALSE(done);
  }
  EXPECT_FALSE(recorder->isAvailableVideo);
}

}  // namespace
}  // namespace meta::test
