#include "app/desktop/FrameRecording.h"

#include "platform/recorder/Mp4Recorder.h"

namespace app {

void FrameRecording::AfterDraw(int width, int height, double frameSeconds) {
  if (!recorder) return;
  // The read of an earlier frame has had a whole frame to finish: fetching it does not wait.
  while (readback.Pending()) HandOver();
  recorder->SetFrameSize(width, height);
  const std::int64_t stamp = recorder->FrameDue(frameSeconds);
  if (stamp >= 0) readback.Request(width, height, stamp);
}

void FrameRecording::Flush() {
  while (readback.Pending()) HandOver();
}

void FrameRecording::HandOver() {
  int width = 0, height = 0;
  std::int64_t stamp = -1;
  const std::uint8_t* pixels = readback.MapOldest(width, height, stamp);
  if (!pixels) return;
  recorder->SubmitFrame(stamp, pixels, width, height, true);
  readback.Release();
}

}  // namespace app
