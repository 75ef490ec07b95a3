#pragma once
// A desktop window: SDL2 with an OpenGL 3.3 core context (no vertical sync: the program paces its
// frames itself), resizable, F11 between windowed and fullscreen. Its events reach the engine's input
// through WindowInput.

#include "platform/window/WindowInput.h"

#include <string>

struct SDL_Window;

namespace platform::engine {
class Engine;
}  // namespace platform::engine

namespace platform::window {

class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Opens the window and makes its context current; false with `error` when there is no display or no
  // OpenGL 3.3 context. `hidden` keeps the window off screen (for a probe).
  bool Open(const std::string& title, int width, int height, bool hidden, std::string* error);
  void ToggleFullscreen();
  void Swap();
  void DrawableSize(int& width, int& height) const;   // pixels of the frame buffer
  void WindowSize(int& width, int& height) const;     // window units of mouse events
  SDL_Window* Handle() const { return window; }

  // Hands every event SDL has queued to the engine's input (typing to its UI system) and switches
  // fullscreen on F11; returns what else the events asked for (closing, focus loss).
  WindowEvents PollEvents(engine::Engine& engine);

  // True when a window with a GL 3.3 core context can be made here.
  static bool CanOpen();

 private:
  SDL_Window* window = nullptr;
  void* context = nullptr;
  bool videoStarted = false;
  bool fullscreen = false;
  WindowInput input;
};

}  // namespace platform::window
