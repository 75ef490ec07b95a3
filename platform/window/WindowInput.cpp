/*
 * Turns single SDL events into engine input events, UI typing and requests to the window.
 * Translate does the sorting: pointer positions are converted to engine pixels before queueing,
 * keys go through KeyCodeFor, and text goes straight to the UI system. The only state kept between
 * events is which finger is being followed, so one WindowInput has to see the whole event stream
 * in order.
 */
#include "platform/window/WindowInput.h"

#include "platform/ui/UISystem.h"

#include <SDL.h>

namespace platform::window {
namespace {

void QueuePointer(engine::Input& input, engine::InputEventKind kind, engine::Vector2 at) {
  engine::InputEvent e;
  e.kind = kind;
  e.position = at;
  input.Queue(e);
}

void QueueKey(engine::Input& input, engine::InputEventKind kind, engine::KeyCode key) {
  engine::InputEvent e;
  e.kind = kind;
  e.key = key;
  input.Queue(e);
}

}  // namespace

// Two keys may share one code, so the engine cannot tell the left arrow from A.
std::optional<engine::KeyCode> KeyCodeFor(int sdlKey) {
  switch (sdlKey) {
    case SDLK_LEFT: case SDLK_a: return engine::KeyCode::Left;
    case SDLK_RIGHT: case SDLK_d: return engine::KeyCode::Right;
    case SDLK_UP: case SDLK_w: return engine::KeyCode::Up;
    case SDLK_DOWN: case SDLK_s: return engine::KeyCode::Down;
    case SDLK_SPACE: return engine::KeyCode::Space;
    case SDLK_ESCAPE: case SDLK_AC_BACK: return engine::KeyCode::Escape;
    case SDLK_RETURN: case SDLK_KP_ENTER: return engine::KeyCode::Return;
    case SDLK_F11: return engine::KeyCode::F11;
    default: return std::nullopt;
  }
}

engine::Vector2 WindowToScreen(float x, float y, int windowWidth, int windowHeight, int drawableWidth,
                               int drawableHeight) {
  // A window without area would mean dividing by zero; its points all map to the origin.
  if (windowWidth <= 0 || windowHeight <= 0) return {0, 0};
  const float sx = static_cast<float>(drawableWidth) / static_cast<float>(windowWidth);
  const float sy = static_cast<float>(drawableHeight) / static_cast<float>(windowHeight);
  // The scale is applied first, then y is flipped. In an 800x600 window over a 1600x1200 frame
  // buffer, (100, 50) becomes (200, 1100).
  return {x * sx, static_cast<float>(drawableHeight) - y * sy};
}

void WindowInput::Translate(const SDL_Event& event, const WindowGeometry& g, engine::Input& input, ui::UISystem* ui,
                            WindowEvents& events) {
  auto toScreen = [&](float x, float y) {
    return WindowToScreen(x, y, g.windowWidth, g.windowHeight, g.drawableWidth, g.drawableHeight);
  };
  switch (event.type) {
    case SDL_QUIT: events.quit = true; break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) events.focusLost = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches arrive as finger events; SDL's mouse copies of them would press twice.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      QueuePointer(input, event.type == SDL_MOUSEBUTTONDOWN ? engine::InputEventKind::PointerDown
                                                            : engine::InputEventKind::PointerUp,
                   toScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      break;
    case SDL_MOUSEMOTION:
      // Drops the mouse copies of touches, as for the buttons above. Real motion is queued whether
      // or not a button is held.
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      QueuePointer(input, engine::InputEventKind::PointerMove,
                   toScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // The first finger down is the game's one finger until it is lifted.
      if (event.type == SDL_FINGERDOWN && !fingerDown) {
        fingerDown = true;
        finger = event.tfinger.fingerId;
      } else if (!fingerDown || event.tfinger.fingerId != finger) {
        // Drops events of additional fingers. A second finger still down after the first is lifted
        // is not taken over: only a new SDL_FINGERDOWN can start following.
        break;
      }
      // SDL gives finger positions as fractions of the window, so they scale by the frame buffer
      // directly and do not pass through toScreen. On a height of 1200, y = 0.25 from the top
      // becomes 900 from the bottom.
      const engine::Vector2 at{event.tfinger.x * static_cast<float>(g.drawableWidth),
                               (1.0f - event.tfinger.y) * static_cast<float>(g.drawableHeight)};
      engine::InputEventKind kind = engine::InputEventKind::PointerMove;
      if (event.type == SDL_FINGERDOWN) kind = engine::InputEventKind::PointerDown;
      if (event.type == SDL_FINGERUP) {
        kind = engine::InputEventKind::PointerUp;
        // Frees the slot, so that the next finger to touch down can be followed.
        fingerDown = false;
      }
      QueuePointer(input, kind, at);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is ignored: a held key gives one KeyDown, and a held Backspace is queued once.
      if (event.key.repeat) break;
      const bool down = event.type == SDL_KEYDOWN;
      // F11 also has a key code, so the engine receives it below in addition to the window's
      // request.
      if (down && event.key.keysym.sym == SDLK_F11) events.toggleFullscreen = true;
      // KeyCodeFor does not know Backspace, so the UI system is the only receiver of it.
      if (down && event.key.keysym.sym == SDLK_BACKSPACE && ui) ui->QueueBackspace();
      if (auto key = KeyCodeFor(event.key.keysym.sym)) {
        QueueKey(input, down ? engine::InputEventKind::KeyDown : engine::InputEventKind::KeyUp, *key);
      }
      break;
    }
    case SDL_TEXTINPUT:
      if (ui) ui->QueueTextInput(event.text.text);
      break;
    default: break;
  }
}

}  // namespace platform::window
