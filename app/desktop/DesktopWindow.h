#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context (no vertical sync: the frame loop paces
// itself), portrait 480 x 800 by default, resizable, F11 between windowed and fullscreen.

#include <string>

struct SDL_Window;

namespace app {

class DesktopWindow {
 public:
  DesktopWindow() = default;
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Opens the window and makes its context current; false with `error` when there is no display or no
  // OpenGL 3.3 context. `hidden` keeps the window off screen (for the --has-desktop probe).
  bool Open(int width, int height, bool hidden, std::string* error);
  void ToggleFullscreen();
  void Swap();
  void DrawableSize(int& width, int& height) const;   // pixels of the frame buffer
  void WindowSize(int& width, int& height) const;     // window units of mouse events
  SDL_Window* Handle() const { return window; }

  // True when a window with a GL 3.3 core context can be made here.
  static bool CanOpen();

 private:
  SDL_Window* window = nullptr;
  void* context = nullptr;
  bool videoStarted = false;
  bool fullscreen = false;
};

}  // namespace app
