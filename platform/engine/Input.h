#pragma once
// Pointer and key input as the game reads it, one consistent picture per frame. The platform (the
// desktop window, the headless script) queues events; the engine applies them at the start of a frame.
// A pointer behaves like one finger on a touch screen: pointer 0 is the primary touch.

#include "platform/engine/Vector2.h"

#include <array>
#include <cstdint>

namespace platform::engine {

enum class KeyCode : std::uint8_t {
  Escape, Left, Right, Up, Down, Space, Return, F11, Count
};

enum class InputEventKind : std::uint8_t { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };

struct InputEvent {
  InputEventKind kind = InputEventKind::PointerMove;
  Vector2 position;              // screen pixels, origin bottom-left, for pointer events
  KeyCode key = KeyCode::Escape; // for key events
};

class Input {
 public:
  // Platform side
  void Queue(const InputEvent& event);   // applied at the start of the next frame
  void BeginFrame();                     // applies queued events, resets per-frame edges
  void SetScreenSize(int width, int height) { screenWidth = width; screenHeight = height; }

  // Game side, for the current frame
  bool PointerDown() const { return pointerDownThisFrame; }  // pressed this frame
  bool PointerHeld() const { return pointerHeld; }
  bool PointerUp() const { return pointerUpThisFrame; }      // released this frame
  Vector2 PointerPosition() const { return pointerPosition; }
  bool KeyDown(KeyCode key) const { return keyDown[static_cast<int>(key)]; }
  bool KeyHeld(KeyCode key) const { return keyHeld[static_cast<int>(key)]; }
  int ScreenWidth() const { return screenWidth; }
  int ScreenHeight() const { return screenHeight; }

  // The current engine's input.
  static Input& Current();

 private:
  static constexpr int kQueueSize = 64;  // events beyond this in one frame are dropped
  std::array<InputEvent, kQueueSize> queue{};
  int queued = 0;
  bool pointerHeld = false;
  bool pointerDownThisFrame = false;
  bool pointerUpThisFrame = false;
  Vector2 pointerPosition;
  std::array<bool, static_cast<int>(KeyCode::Count)> keyDown{};
  std::array<bool, static_cast<int>(KeyCode::Count)> keyHeld{};
  int screenWidth = 480;
  int screenHeight = 800;
};

}  // namespace platform::engine
