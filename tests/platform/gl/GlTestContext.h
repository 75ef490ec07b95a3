#pragma once
// An OpenGL 3.3 core context for tests: SDL's own video driver when a display is there, else SDL's
// offscreen driver (EGL without any display). Tests GTEST_SKIP() when neither gives a context.

#include <SDL.h>
#include <epoxy/gl.h>

#include <string>

namespace platform::gl::test {

class GlTestContext {
 public:
  GlTestContext(int width, int height) {
    for (const char* driver : {static_cast<const char*>(nullptr), "offscreen"}) {
      if (SDL_VideoInit(driver) != 0) continue;
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
      SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
      window = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
      if (window) context = SDL_GL_CreateContext(window);
      if (context && SDL_GL_MakeCurrent(window, context) == 0 && epoxy_gl_version() >= 33) return;
      Close();
    }
  }
  ~GlTestContext() { Close(); }
  bool Ok() const { return context != nullptr; }

 private:
  void Close() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (window || context || SDL_WasInit(SDL_INIT_VIDEO)) SDL_VideoQuit();
    context = nullptr;
    window = nullptr;
  }
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
};

}  // namespace platform::gl::test
