#pragma once
// How the window's input becomes the engine's: keys to key codes (arrows and WASD the four swipes'
// keys, Space the hoverboard, Escape the back key, Return, F11) and window points (origin top-left,
// window units) to engine screen pixels (origin bottom-left, frame-buffer pixels).

#include "platform/engine/Input.h"
#include "platform/engine/Vector2.h"

#include <optional>

namespace app {

// `sdlKey` is an SDL_Keycode; nullopt for keys the game does not use.
std::optional<engine::KeyCode> KeyCodeFor(int sdlKey);

// A point in window units over a window of windowWidth x windowHeight units drawn into a frame buffer
// of drawableWidth x drawableHeight pixels (larger on high-density screens).
engine::Vector2 WindowToScreen(float x, float y, int windowWidth, int windowHeight, int drawableWidth,
                               int drawableHeight);

}  // namespace app
