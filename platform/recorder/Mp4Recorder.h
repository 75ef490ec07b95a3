#pragma once
// The desktop's gameplay recorder: the frames the front end reads back from the game's frame buffer
// at 30 frames per second of recorded time, encoded on a worker thread by `VideoEncoder` into an MP4
// file in the user's videos folder (one new file per recording). Pausing leaves the paused time out
// of the video; stopping finalises the file. Sharing shows the folder with the file (or hands its
// path on) and then reports the upload as completed.
//
// Once recording, the game's thread allocates nothing: a frame is copied into one of a few buffers
// made at the start, and when the encoder falls behind and none is free the frame is dropped and
// counted. Without an encoder (a build without the codec library, an encoder that does not open, no
// videos folder) the recorder says once that it is not ready, and recording is refused.
//
// Events (ready, upload completed, a recording that failed) are delivered by Poll on the game's thread.

#include "platform/recorder/FramePool.h"
#include "platform/recorder/GameplayRecorder.h"

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform::recorder {

class Mp4Recorder : public GameplayRecorder {
 public:
  struct Settings {
    std::string folder;                 // where recordings go (FindVideosFolder())
    std::string firstFile;              // when set, the first recording's file, as named; later ones go beside it
    std::string filePrefix = "recording";
    int framesPerSecond = 30;
    int maxSide = 1280;                 // a larger frame is scaled down to fit
    int poolFrames = 8;                 // frames waiting for the encoder at most
    std::string codec;                  // the encoder's name; "" the best available
    int encoderThreads = 2;
    // Shows a file or a folder with the desktop's own program; false when that could not start.
    std::function<bool(const std::string& path)> openPath;
    // Hands a recording's path on (the share sheet); false when it could not.
    std::function<bool(const std::string& path)> sharePath;
    std::function<std::time_t()> clock;  // the time in file names; the system's when not set
  };

  explicit Mp4Recorder(Settings settings);
  ~Mp4Recorder() override;  // finalises a recording still open
  Mp4Recorder(const Mp4Recorder&) = delete;
  Mp4Recorder& operator=(const Mp4Recorder&) = delete;

  // GameplayRecorder
  void OnReadyForRecording(std::function<void(bool ready)> handler) override;
  void OnUploadCompleted(std::function<void()> handler) override;
  void OnRecordingFailed(std::function<void(const std::string& why)> handler) override;
  void Start() override;   // refused (IsRecording stays false, the failure reported) when no file can be made
  void Stop() override;
  void Pause() override;
  void Resume() override;
  bool IsRecording() const override { return state == State::Recording; }
  bool IsPaused() const override { return state == State::Paused; }
  void TakeThumbnail() override {}  // a desktop file manager makes its own from the video
  void PlayLastRecording() override;
  void SetMetadata(const std::string& key, const std::string& value) override;
  void ShowShareDialog() override;
  void Poll() override;

  // The front end's side, once per drawn frame.
  void SetFrameSize(int width, int height);  // the size of the frames to come; a recording's video keeps its start's
  bool WantsFrames() const { return state == State::Recording && !failed.load(); }
  // This frame's time stamp when it is to be recorded, else -1; `frameSeconds` is the time the frame stands for.
  std::int64_t FrameDue(double frameSeconds);
  // The pixels of the frame FrameDue stamped (RGBA rows of width * 4 bytes); dropped when the
  // recording has stopped or the encoder has no free buffer.
  void SubmitFrame(std::int64_t timeStamp, const std::uint8_t* rgba, int width, int height, bool bottomUp);
  // Stops and waits until the file is finalised; false when the recording failed. True when none was open.
  bool Finish();

  bool Ready() const { return ready; }
  const std::string& NotReadyReason() const { return notReadyReason; }
  const std::string& LastFile() const { return lastFile; }      // the latest recording's file
  const std::string& LastError() const { return lastError; }    // why the latest recording failed
  std::int64_t FramesDropped() const { return dropped; }        // of the latest recording
  std::int64_t FramesEncoded() const { return encoded.load(); } // of the latest recording
  int VideoWidth() const { return videoWidth; }
  int VideoHeight() const { return videoHeight; }

 private:
  enum class State { Idle, Recording, Paused };

  std::string NextFile(std::string* error);
  void Fail(const std::string& why);    // on the game's thread: the failure event at the next Poll
  void EndWorker();                     // closes the queue and joins the worker
  void Work(std::string path);          // the worker thread

  Settings settings;
  bool ready = false;
  std::string notReadyReason;
  bool readyDue = true;
  bool uploadDue = false;
  bool failureDue = false;
  std::function<void(bool)> readyHandler;
  std::function<void()> uploadHandler;
  std::function<void(const std::string&)> failureHandler;

  State state = State::Idle;
  int frameWidth = 0, frameHeight = 0;   // of the frames to come
  int videoWidth = 0, videoHeight = 0;   // of the recording under way
  double recordedSeconds = 0;
  std::int64_t nextTimeStamp = 0;
  std::int64_t dropped = 0;
  int recordings = 0;
  std::string lastFile, lastError;
  std::vector<std::pair<std::string, std::string>> metadata;

  FramePool pool;
  std::thread worker;
  std::atomic<bool> failed{false};       // set by the worker when the encoder or the file failed
  std::atomic<bool> workerDone{false};
  std::atomic<std::int64_t> encoded{0};
  std::string workerError;               // written by the worker before workerDone
};

}  // namespace platform::recorder
