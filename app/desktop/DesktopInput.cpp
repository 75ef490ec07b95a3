/*
 * Translates SDL keys and window points into the engine's terms, with two functions that keep no
 * state.
 */
#include "app/desktop/DesktopInput.h"

#include <SDL_keycode.h>

namespace app {

std::optional<engine::KeyCode> KeyCodeFor(int sdlKey) {
  switch (sdlKey) {
    case SDLK_LEFT: case SDLK_a: return engine::KeyCode::Left;
    case SDLK_RIGHT: case SDLK_d: return engine::KeyCode::Right;
    case SDLK_UP: case SDLK_w: return engine::KeyCode::Up;
    case SDLK_DOWN: case SDLK_s: return engine::KeyCode::Down;
    case SDLK_SPACE: return engine::KeyCode::Space;
    // SDL reports Android's back button as AC_BACK.
    case SDLK_ESCAPE: case SDLK_AC_BACK: return engine::KeyCode::Escape;
    case SDLK_RETURN: case SDLK_KP_ENTER: return engine::KeyCode::Return;
    case SDLK_F11: return engine::KeyCode::F11;
    default: return std::nullopt;
  }
}

engine::Vector2 WindowToScreen(float x, float y, int windowWidth, int windowHeight, int drawableWidth,
                               int drawableHeight) {
  // A window without a size would make the scales below divide by zero.
  if (windowWidth <= 0 || windowHeight <= 0) return {0, 0};
  const float sx = static_cast<float>(drawableWidth) / static_cast<float>(windowWidth);
  const float sy = static_cast<float>(drawableHeight) / static_cast<float>(windowHeight);
  // The y axis is turned over after scaling: in an 800 x 600 window drawn at 1600 x 1200, the
  // point (100, 50) becomes (200, 1100).
  return {x * sx, static_cast<float>(drawableHeight) - y * sy};
}

}  // namespace app
