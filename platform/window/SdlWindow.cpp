/*
 * Owns one SDL window with its OpenGL context and feeds its events to the engine. Open acquires
 * video, window and context in that order and the destructor releases them in reverse. The other
 * calls use the window handle, so they come after a successful Open. PollEvents passes each queued
 * event through WindowInput, carries out fullscreen requests itself and returns the rest to the
 * caller.
 */
#include "platform/window/SdlWindow.h"

#include "platform/engine/Engine.h"
#include "platform/ui/UISystem.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace platform::window {

// Each step checks its own member, so an Open that stopped halfway releases just what it had
// acquired.
SdlWindow::~SdlWindow() {
  if (context) SDL_GL_DeleteContext(context);
  if (window) SDL_DestroyWindow(window);
  if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// On failure, whatever was already created stays in the members until the destructor runs. `error`
// is written without a null check, so it must point to a string.
bool SdlWindow::Open(const std::string& title, int width, int height, bool hidden, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = std::string("no display: ") + SDL_GetError();
    return false;
  }
  videoStarted = true;
  // SDL applies these attributes when it creates the window and context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window) {
    *error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  context = SDL_GL_CreateContext(window);
  if (!context) {
    *error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window, context);
  // epoxy reports the version as ten times major plus minor, so 3.3 reads as 33. It asks the
  // current context, hence the call after SDL_GL_MakeCurrent.
  if (epoxy_gl_version() < 33) {
    *error = "the OpenGL context is older than 3.3";
    return false;
  }
  SDL_GL_SetSwapInterval(0);
  return true;
}

void SdlWindow::ToggleFullscreen() {
  fullscreen = !fullscreen;
  SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(window); }

void SdlWindow::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window, &width, &height); }

void SdlWindow::WindowSize(int& width, int& height) const { SDL_GetWindowSize(window, &width, &height); }

WindowEvents SdlWindow::PollEvents(engine::Engine& engine) {
  // Read once per call, so all events of this batch are converted with the same sizes.
  WindowGeometry geometry;
  DrawableSize(geometry.drawableWidth, geometry.drawableHeight);
  WindowSize(geometry.windowWidth, geometry.windowHeight);
  ui::UISystem* ui = engine.FindSystem<ui::UISystem>();
  WindowEvents events;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    input.Translate(event, geometry, engine.GetInput(), ui, events);
    if (events.toggleFullscreen) {
      ToggleFullscreen();
      // `events` gathers over the whole loop; without this reset, the next event would toggle
      // fullscreen again.
      events.toggleFullscreen = false;
    }
  }
  return events;
}

// The probe's destructor closes everything on return. SDL counts subsystem starts, so a window
// already open keeps its video.
bool SdlWindow::CanOpen() {
  SdlWindow probe;
  std::string error;
  return probe.Open("probe", 64, 64, true, &error);
}

}  // namespace platform::window
