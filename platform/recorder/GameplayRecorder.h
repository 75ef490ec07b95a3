#pragma once
// The facility that records gameplay videos and shares them. Its events (ready for recording,
// upload completed, a recording that failed) arrive on the game's thread, from `Poll`, which the game
// calls once a frame. The desktop's is `Mp4Recorder`.

#include <functional>
#include <string>

namespace platform::recorder {

class GameplayRecorder {
 public:
  virtual ~GameplayRecorder() = default;

  virtual void OnReadyForRecording(std::function<void(bool ready)> handler) = 0;
  virtual void OnUploadCompleted(std::function<void()> handler) = 0;
  // A recording that could not be made or written (no file, a full disk): it is over, with the reason.
  virtual void OnRecordingFailed(std::function<void(const std::string& why)>) {}

  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual bool IsRecording() const = 0;
  virtual bool IsPaused() const = 0;
  virtual void TakeThumbnail() = 0;
  virtual void PlayLastRecording() = 0;
  virtual void SetMetadata(const std::string& key, const std::string& value) = 0;
  virtual void ShowShareDialog() = 0;

  virtual void Poll() = 0;
};

// A build without a recording facility: it reports once that it is not ready, and does nothing.
class NoGameplayRecorder : public GameplayRecorder {
 public:
  void OnReadyForRecording(std::function<void(bool)> handler) override {
    ready = std::move(handler);
    readyDue = true;
  }
  void OnUploadCompleted(std::function<void()>) override {}
  void Start() override {}
  void Stop() override {}
  void Pause() override {}
  void Resume() override {}
  bool IsRecording() const override { return false; }
  bool IsPaused() const override { return false; }
  void TakeThumbnail() override {}
  void PlayLastRecording() override {}
  void SetMetadata(const std::string&, const std::string&) override {}
  void ShowShareDialog() override {}
  void Poll() override {
    if (!readyDue) return;
    readyDue = false;
    if (ready) ready(false);
  }

 private:
  std::function<void(bool)> ready;
  bool readyDue = false;
};

}  // namespace platform::recorder
