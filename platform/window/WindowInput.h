#pragma once
// How a desktop window's input becomes the engine's: the mouse and the first finger down are the one
// finger of a touch screen, keys become key codes (arrows and WASD the four swipes' keys, Space,
// Escape and the back key, Return, F11), typing and Backspace go to the focused input field, and
// window points (origin top-left, window units) become engine screen pixels (origin bottom-left,
// frame-buffer pixels).

#include "platform/engine/Input.h"
#include "platform/engine/Vector2.h"

#include <cstdint>
#include <optional>

union SDL_Event;

namespace platform::ui {
class UISystem;
}  // namespace platform::ui

namespace platform::window {

// `sdlKey` is an SDL_Keycode; nullopt for keys the engine does not know.
std::optional<engine::KeyCode> KeyCodeFor(int sdlKey);

// A point in window units over a window of windowWidth x windowHeight units drawn into a frame buffer
// of drawableWidth x drawableHeight pixels (larger on high-density screens).
engine::Vector2 WindowToScreen(float x, float y, int windowWidth, int windowHeight, int drawableWidth,
                               int drawableHeight);

// The window's sizes while its events are read.
struct WindowGeometry {
  int windowWidth = 0, windowHeight = 0;      // window units of mouse events
  int drawableWidth = 0, drawableHeight = 0;  // pixels of the frame buffer
};

// What the events asked of the program beyond the engine's input.
struct WindowEvents {
  bool quit = false;              // the window was closed
  bool focusLost = false;         // the window lost the keyboard focus
  bool toggleFullscreen = false;  // F11 was pressed
};

class WindowInput {
 public:
  // Queues what `event` means into `input` (and typing into `ui`, when there is one) and notes in
  // `events` what the window itself must do.
  void Translate(const SDL_Event& event, const WindowGeometry& geometry, engine::Input& input, ui::UISystem* ui,
                 WindowEvents& events);

 private:
  std::int64_t finger = 0;  // the finger that is the game's one finger while `fingerDown`
  bool fingerDown = false;
};

}  // namespace platform::window
