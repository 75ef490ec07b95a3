/*
 * Renders a headless run's frames in a hidden window and feeds them to the session's recorder.
 * Open builds window, renderer and recording in that order; Draw renders first, then lets the
 * recording read the result. Finish must come before the recorder stops, or reads still waiting
 * are lost.
 */
#include "app/desktop/OffscreenDrawing.h"

#include "app/GameSession.h"
#include "core/GameIdentity.h"
#include "platform/gl/GlRenderer.h"
#include "platform/window/SdlWindow.h"

#include <cstdlib>

namespace app {

OffscreenDrawing::OffscreenDrawing() = default;

OffscreenDrawing::~OffscreenDrawing() {
  recording.reset();
  renderer.reset();
  window.reset();
}

bool OffscreenDrawing::Open(GameSession& session, int w, int h, std::string* error) {
  // A headless run shows nothing: always SDL's off-screen driver, unless the caller chose another.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  window = std::make_unique<platform::window::SdlWindow>();
  if (!window->Open(core::GameIdentity::kProductName, w, h, true, error)) {
    window.reset();
    return false;
  }
  renderer = std::make_unique<platform::gl::GlRenderer>();
  if (!renderer->Initialize(error)) {
    // Leaves both pointers null again, so a later Draw or Finish does nothing.
    renderer.reset();
    window.reset();
    return false;
  }
  // Drawing and read-back share the size the frame buffer really has, not the one asked for.
  window->DrawableSize(width, height);
  recording = std::make_unique<FrameRecording>(session.VideoRecorder());
  return true;
}

void OffscreenDrawing::Draw(platform::engine::Engine& engine, double frameSeconds) {
  if (!renderer) return;
  renderer->Render(engine, width, height);
  recording->AfterDraw(width, height, frameSeconds);
}

void OffscreenDrawing::Finish() {
  if (recording) recording->Flush();
}

}  // namespace app
