#include "platform/engine/Input.h"

#include "platform/engine/Engine.h"

namespace platform::engine {

void Input::Queue(const InputEvent& event) {
  if (queued < kQueueSize) queue[queued++] = event;
}

void Input::BeginFrame() {
  pointerDownThisFrame = false;
  pointerUpThisFrame = false;
  keyDown.fill(false);
  for (int i = 0; i < queued; ++i) {
    const InputEvent& e = queue[i];
    switch (e.kind) {
      case InputEventKind::PointerDown:
        // A press and release within one frame still shows as a press this frame and a release the
        // next, so that a quick tap is never lost.
        if (pointerUpThisFrame) {
          for (int j = i; j < queued; ++j) queue[j - i] = queue[j];
          queued -= i;
          return;
        }
        pointerHeld = true;
        pointerDownThisFrame = true;
        pointerPosition = e.position;
        break;
      case InputEventKind::PointerMove:
        pointerPosition = e.position;
        break;
      case InputEventKind::PointerUp:
        if (pointerDownThisFrame) {
          // Keep the release for the next frame.
          for (int j = i; j < queued; ++j) queue[j - i] = queue[j];
          queued -= i;
          return;
        }
        if (pointerHeld) pointerUpThisFrame = true;
        pointerHeld = false;
        pointerPosition = e.position;
        break;
      case InputEventKind::KeyDown:
        if (!keyHeld[static_cast<int>(e.key)]) keyDown[static_cast<int>(e.key)] = true;
        keyHeld[static_cast<int>(e.key)] = true;
        break;
      case InputEventKind::KeyUp:
        keyHeld[static_cast<int>(e.key)] = false;
        break;
    }
  }
  queued = 0;
}

Input& Input::Current() { return Engine::Current().GetInput(); }

}  // namespace platform::engine
