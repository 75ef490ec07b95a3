#pragma once
// Hands the frames the renderer draws to the gameplay recorder: after each drawn frame, the frame
// read back earlier goes to the recorder and this one is read back when the recorder wants it (at its
// 30 frames per second), through pixel buffers, so drawing never waits for the copy.

#include "platform/gl/GlFrameReadback.h"

namespace platform::recorder {
class Mp4Recorder;
}  // namespace platform::recorder

namespace app {

class FrameRecording {
 public:
  explicit FrameRecording(platform::recorder::Mp4Recorder* recorder) : recorder(recorder) {}
  // After a frame of `width` x `height` pixels standing for `frameSeconds` has been drawn (before the swap).
  void AfterDraw(int width, int height, double frameSeconds);
  void Flush();  // hands every read still waiting to the recorder (before it stops for good)

 private:
  void HandOver();  // the oldest waiting read to the recorder

  platform::recorder::Mp4Recorder* recorder;
  platform::gl::GlFrameReadback readback;
};

}  // namespace app
