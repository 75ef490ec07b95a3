/*
 * Turns frames from the game's thread into video files encoded on a worker thread. Start picks a
 * file, resets the pool and launches Work; FrameDue then decides whether a drawn frame gets a time
 * stamp, and SubmitFrame copies its pixels into the pool, from which Work encodes them. Stop
 * merely closes the queue: the worker finishes the file afterwards and is joined by Poll, Finish
 * or the next Start. It reports back through failed, workerDone and workerError, which the game's
 * thread turns into an error text and a handler call.
 */
#include "platform/recorder/Mp4Recorder.h"

#include "platform/base/Log.h"
#include "platform/recorder/VideoEncoder.h"
#include "platform/recorder/VideosFolder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace platform::recorder {
namespace {

// The video's size for frames of `width` x `height`: the longer side at most `maxSide`, both even.
std::pair<int, int> VideoSize(int width, int height, int maxSide) {
  // With maxSide 1280, a 2560 x 1438 frame is halved to 1280 x 719, and clearing the lowest bit
  // gives 718. Even sides of at least 16 are what VideoEncoder::Open accepts.
  double scale = 1;
  if (std::max(width, height) > maxSide) scale = static_cast<double>(maxSide) / std::max(width, height);
  const int w = std::max(16, static_cast<int>(width * scale) & ~1);
  const int h = std::max(16, static_cast<int>(height * scale) & ~1);
  return {w, h};
}

// Opens (making or emptying) the file a recording was asked to go to, so that a folder that cannot
// take it is known at once.
bool PrepareNamedFile(const std::string& path, std::string* error) {
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // The error code only keeps this from throwing; if the folder is still missing, the open below
  // fails and gives the reason.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = "the video file " + path + " cannot be made: " + std::strerror(errno);
    return false;
  }
  ::close(fd);
  return true;
}

}  // namespace

Mp4Recorder::Mp4Recorder(Settings s) : settings(std::move(s)) {
  if (settings.folder.empty() && !settings.firstFile.empty()) {
    settings.folder = std::filesystem::path(settings.firstFile).parent_path().string();
  }
  std::string why;
  const std::string codec = VideoEncoder::Probe(settings.codec, &why);
  if (codec.empty()) {
    notReadyReason = why;
  } else if (settings.folder.empty() && settings.firstFile.empty()) {
    notReadyReason = "there is no videos folder (no home folder is set)";
  } else {
    ready = true;
    // The name Probe settled on replaces an empty one, so Work asks for the encoder that has just
    // been seen to open.
    settings.codec = codec;
  }
}

// Destroying a thread that is still joinable ends the program, so the worker is joined first.
Mp4Recorder::~Mp4Recorder() { Finish(); }

void Mp4Recorder::OnReadyForRecording(std::function<void(bool)> handler) {
  readyHandler = std::move(handler);
  // Raised again here because an earlier Poll, made with no handler set, has already used up the
  // first event.
  readyDue = true;
}

void Mp4Recorder::OnUploadCompleted(std::function<void()> handler) { uploadHandler = std::move(handler); }

void Mp4Recorder::OnRecordingFailed(std::function<void(const std::string&)> handler) {
  failureHandler = std::move(handler);
}

std::string Mp4Recorder::NextFile(std::string* error) {
  // Start counts a recording only once it has a file, so after a failed first attempt the named
  // file is tried again.
  if (recordings == 0 && !settings.firstFile.empty()) {
    return PrepareNamedFile(settings.firstFile, error) ? settings.firstFile : "";
  }
  const std::time_t now = settings.clock ? settings.clock() : std::time(nullptr);
  return ReserveVideoFile(settings.folder, settings.filePrefix, now, error);
}

void Mp4Recorder::Start() {
  if (!ready || state != State::Idle) return;
  EndWorker();  // the previous recording's file is finished before another starts
  std::string error;
  const std::string path = NextFile(&error);
  if (path.empty()) {
    Fail(error);
    return;
  }
  ++recordings;
  lastFile = path;
  lastError.clear();
  // Before SetFrameSize has given a size, the video is shaped for a 480 x 800 frame.
  const auto [w, h] = VideoSize(frameWidth > 0 ? frameWidth : 480, frameHeight > 0 ? frameHeight : 800, settings.maxSide);
  videoWidth = w;
  videoHeight = h;
  // With no frame size yet this asks for 4 bytes a buffer, and SubmitFrame enlarges each buffer
  // when it is used.
  pool.Reset(settings.poolFrames, static_cast<std::size_t>(std::max(frameWidth, 1)) * std::max(frameHeight, 1) * 4);
  recordedSeconds = 0;
  nextTimeStamp = 0;
  dropped = 0;
  encoded = 0;
  failed = false;
  workerDone = false;
  workerError.clear();
  // The results of the last run must be cleared before this line: the new thread may set failed
  // before Start returns.
  worker = std::thread(&Mp4Recorder::Work, this, path);
  state = State::Recording;
}

void Mp4Recorder::Stop() {
  if (state == State::Idle) return;
  state = State::Idle;
  pool.Close();  // the worker encodes what is queued, then finalises the file
}

void Mp4Recorder::Pause() {
  // While paused, FrameDue returns before adding any time, so the stamps after Resume carry on
  // from where they stopped.
  if (state == State::Recording) state = State::Paused;
}

void Mp4Recorder::Resume() {
  if (state == State::Paused) state = State::Recording;
}

void Mp4Recorder::PlayLastRecording() {
  if (lastFile.empty() || !settings.openPath) return;
  if (!settings.openPath(lastFile)) base::LogF(base::LogLevel::Warning, "the recording %s could not be shown", lastFile.c_str());
}

void Mp4Recorder::SetMetadata(const std::string& key, const std::string& value) {
  for (auto& entry : metadata) {
    if (entry.first == key) {
      entry.second = value;
      return;
    }
  }
  metadata.emplace_back(key, value);
}

void Mp4Recorder::ShowShareDialog() {
  Stop();
  if (lastFile.empty() || !lastError.empty()) return;
  const std::string folder = std::filesystem::path(lastFile).parent_path().string();
  // A file named without a folder has an empty parent path, which stands for the current folder.
  const bool shown = settings.openPath && settings.openPath(folder.empty() ? "." : folder);
  const bool shared = shown || (settings.sharePath && settings.sharePath(lastFile));
  if (!shared) {
    base::LogF(base::LogLevel::Warning, "the recording %s could be neither shown nor shared", lastFile.c_str());
    return;
  }
  uploadDue = true;
}

void Mp4Recorder::Poll() {
  if (readyDue) {
    // Each flag is lowered before its handler runs, so an event raised again from inside the
    // handler is not lost.
    readyDue = false;
    if (!ready) base::LogF(base::LogLevel::Warning, "gameplay recording is not possible: %s", notReadyReason.c_str());
    if (readyHandler) readyHandler(ready);
  }
  // After a failure the worker still waits for frames; closing the queue is what lets it end.
  if (failed.load() && state != State::Idle) Stop();
  // workerDone is the worker's last write, so the join hardly waits and workerError can then be
  // read without a lock.
  if (worker.joinable() && workerDone.load()) {
    worker.join();
    if (!workerError.empty()) Fail(workerError);
  }
  if (failureDue) {
    failureDue = false;
    if (failureHandler) failureHandler(lastError);
  }
  if (uploadDue) {
    uploadDue = false;
    if (uploadHandler) uploadHandler();
  }
}

void Mp4Recorder::SetFrameSize(int width, int height) {
  frameWidth = width;
  frameHeight = height;
}

// At 30 frames per second, drawn frames of 1/60 s start at 0, 1/60 and 2/60 s and give 0, -1 and
// 1. The tiny addition catches a sum that rounding left just short of a step.
std::int64_t Mp4Recorder::FrameDue(double frameSeconds) {
  if (!WantsFrames()) return -1;
  // A frame is taken at every whole step of the video's rate that the recorded time has reached; a
  // slow frame skips the steps it spanned, so the video keeps the time that passed.
  const auto reached = static_cast<std::int64_t>(std::floor(recordedSeconds * settings.framesPerSecond + 1e-6));
  // Added after the step is worked out, so a frame is stamped with the time it begins and the
  // first one gets 0.
  recordedSeconds += std::max(frameSeconds, 0.0);
  if (reached < nextTimeStamp) return -1;
  nextTimeStamp = reached + 1;
  return reached;
}

void Mp4Recorder::SubmitFrame(std::int64_t timeStamp, const std::uint8_t* rgba, int width, int height, bool bottomUp) {
  // A paused recording still accepts a frame here, since it may have been stamped just before the
  // pause.
  if (state == State::Idle || timeStamp < 0 || !rgba || width <= 0 || height <= 0 || failed.load()) return;
  FramePool::Frame* frame = pool.TakeFree();
  if (!frame) {
    ++dropped;  // the encoder is behind: this frame is left out rather than queued without end
    return;
  }
  const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
  if (frame->pixels.size() < bytes) frame->pixels.resize(bytes);  // only when the window grew while recording
  std::memcpy(frame->pixels.data(), rgba, bytes);
  frame->width = width;
  frame->height = height;
  frame->bottomUp = bottomUp;
  frame->timeStamp = timeStamp;
  // From here the worker may read the frame, so the pixels and fields must be complete.
  pool.PushFilled(frame);
}

bool Mp4Recorder::Finish() {
  Stop();
  EndWorker();
  return lastError.empty();
}

void Mp4Recorder::Fail(const std::string& why) {
  // Finish and ShowShareDialog read an empty lastError as success, so a failure needs some text.
  lastError = why.empty() ? "the recording failed" : why;
  failureDue = true;
  base::LogF(base::LogLevel::Warning, "gameplay recording failed: %s", lastError.c_str());
}

void Mp4Recorder::EndWorker() {
  if (!worker.joinable()) return;
  pool.Close();
  worker.join();
  if (!workerError.empty() && lastError.empty()) Fail(workerError);
}

void Mp4Recorder::Work(std::string path) {
  VideoEncoder encoder;
  VideoEncoder::Settings video;
  video.width = videoWidth;
  video.height = videoHeight;
  video.framesPerSecond = settings.framesPerSecond;
  video.codec = settings.codec;
  video.threads = settings.encoderThreads;
  video.metadata = metadata;
  std::string error;
  bool ok = encoder.Open(path, video, &error);
  if (!ok) failed = true;
  while (FramePool::Frame* frame = pool.WaitFilled()) {
    if (ok) {
      ok = encoder.Encode(frame->pixels.data(), frame->width, frame->height, frame->width * 4, frame->bottomUp,
                          frame->timeStamp, &error);
      if (ok) ++encoded;
      else failed = true;
    }
    // After a failure the loop goes on without encoding, so queued buffers still return to the
    // pool until the queue is closed and empty.
    pool.GiveBack(frame);
  }
  if (ok) ok = encoder.Finish(&error);
  if (!ok) {
    // A broken file is no video: it goes, and the space it took with it.
    std::error_code ec;
    // The check spares a path that names something else, such as a device.
    if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
    workerError = error;
  }
  workerDone = true;
}

}  // namespace platform::recorder
