#pragma once
// Draws a headless run's frames into SDL's off-screen window (EGL, no display needed; the same
// drawing as the desktop window's) and hands them to the session's gameplay recorder.

#include "app/FrameDrawer.h"
#include "app/desktop/FrameRecording.h"

#include <memory>

namespace platform::gl {
class GlRenderer;
}  // namespace platform::gl
namespace platform::window {
class SdlWindow;
}  // namespace platform::window

namespace app {

class OffscreenDrawing : public FrameDrawer {
 public:
  OffscreenDrawing();
  ~OffscreenDrawing() override;
  bool Open(GameSession& session, int width, int height, std::string* error) override;
  void Draw(platform::engine::Engine& engine, double frameSeconds) override;
  void Finish() override;

 private:
  std::unique_ptr<platform::window::SdlWindow> window;
  std::unique_ptr<platform::gl::GlRenderer> renderer;  // destroyed before the window (its context)
  std::unique_ptr<FrameRecording> recording;           // its pixel buffers too
  int width = 0, height = 0;
};

}  // namespace app
