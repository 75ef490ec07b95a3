/*
 * Checks how SDL events become the engine's pointer and key input. Key mapping and point
 * conversion are tested as plain functions. The fixture instead passes one event at a time through
 * Translate, which feeds the engine input and reports window matters in a WindowEvents, and then
 * begins an input frame so the result can be read. Translator and input last for a whole test, so
 * the order of events matters: what an event does can depend on which finger or key is already
 * down.
 */
#include "platform/window/WindowInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace platform::window::test {
namespace {

TEST(WindowInput, KeysMapToTheEnginesKeyCodes) {
  struct Case {
    int sdl;
    engine::KeyCode key;
  };
  // Arrow keys and the letters W, A, S and D share codes, so code that reads Up answers to either
  // key.
  const Case cases[] = {{SDLK_LEFT, engine::KeyCode::Left},   {SDLK_a, engine::KeyCode::Left},
                        {SDLK_RIGHT, engine::KeyCode::Right}, {SDLK_d, engine::KeyCode::Right},
                        {SDLK_UP, engine::KeyCode::Up},       {SDLK_w, engine::KeyCode::Up},
                        {SDLK_DOWN, engine::KeyCode::Down},   {SDLK_s, engine::KeyCode::Down},
                        {SDLK_SPACE, engine::KeyCode::Space}, {SDLK_ESCAPE, engine::KeyCode::Escape},
                        {SDLK_RETURN, engine::KeyCode::Return}, {SDLK_F11, engine::KeyCode::F11}};
  for (const Case& c : cases) {
    const auto key = KeyCodeFor(c.sdl);
    // Must stop the test on an unmapped key, because the next line dereferences the optional.
    ASSERT_TRUE(key.has_value()) << c.sdl;
    EXPECT_EQ(*key, c.key) << c.sdl;
  }
  EXPECT_FALSE(KeyCodeFor(SDLK_q).has_value());
  EXPECT_FALSE(KeyCodeFor(SDLK_F1).has_value());
}

TEST(WindowInput, WindowPointsBecomeScreenPixelsFromTheBottomLeft) {
  // A 480 x 800 window on a screen of twice the density draws into 960 x 1600 pixels.
  const engine::Vector2 topLeft = WindowToScreen(0, 0, 480, 800, 960, 1600);
  // SDL counts y downwards from the top and the screen counts upwards from the bottom, so window y
  // 0 becomes 1600.
  EXPECT_EQ(topLeft.x, 0);
  EXPECT_EQ(topLeft.y, 1600);
  // x is 240 * 960 / 480 = 480, and y is (800 - 600) * 1600 / 800 = 400.
  const engine::Vector2 p = WindowToScreen(240, 600, 480, 800, 960, 1600);
  EXPECT_EQ(p.x, 480);
  EXPECT_EQ(p.y, 400);
  // A window of zero size leaves no scale to divide by, so the expected result is the origin
  // instead of infinity or not a number.
  const engine::Vector2 minimised = WindowToScreen(10, 10, 0, 0, 0, 0);
  EXPECT_EQ(minimised.x, 0);
  EXPECT_EQ(minimised.y, 0);
}

// Feeds events one frame at a time into an engine input, as the window does.
class WindowInputTest : public ::testing::Test {
 protected:
  // Translating comes before BeginFrame, so the event belongs to the frame being checked. Each
  // call starts a new frame, which is why PointerDown and KeyDown must be read before the next
  // call.
  WindowEvents Frame(const SDL_Event& event) {
    WindowEvents events;
    translator.Translate(event, geometry, input, nullptr, events);
    input.BeginFrame();
    return events;
  }
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union in which motion and button events are laid out differently, so the
    // fields filled in must match the type.
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = which;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = button;
      e.button.which = which;
    }
    return e;
  }
  // SDL gives touch positions as fractions of the window from 0 to 1, with y downwards, not as
  // window points.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  static SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
  }

  WindowGeometry geometry{480, 800, 960, 1600};
  engine::Input input;
  WindowInput translator;
};

TEST_F(WindowInputTest, TheLeftMouseButtonIsTheFingerAndTouchCopiesAreLeftOut) {
  Frame(Mouse(SDL_MOUSEBUTTONDOWN, 240, 600));
  EXPECT_TRUE(input.PointerDown());
  EXPECT_EQ(input.PointerPosition().x, 480);
  EXPECT_EQ(input.PointerPosition().y, 400);
  Frame(Mouse(SDL_MOUSEMOTION, 0, 0));
  EXPECT_TRUE(input.PointerHeld());
  EXPECT_EQ(input.PointerPosition().y, 1600);
  Frame(Mouse(SDL_MOUSEBUTTONUP, 0, 0));
  EXPECT_TRUE(input.PointerUp());
  // The right button, and SDL's mouse copies of touches, press nothing.
  Frame(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
  EXPECT_FALSE(input.PointerDown());
  Frame(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  EXPECT_FALSE(input.PointerDown());
  // Had this copy been followed, y would be (800 - 10) * 2 = 1580; it stays at 1600 from the last
  // real mouse event.
  Frame(Mouse(SDL_MOUSEMOTION, 10, 10, 0, SDL_TOUCH_MOUSEID));
  EXPECT_EQ(input.PointerPosition().y, 1600);
}

TEST_F(WindowInputTest, TheFirstFingerDownIsTheOneFingerUntilItIsLifted) {
  Frame(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f));
  EXPECT_TRUE(input.PointerDown());
  // 0.25 * 960 = 240, and (1 - 0.75) * 1600 = 400.
  EXPECT_EQ(input.PointerPosition().x, 240);
  EXPECT_EQ(input.PointerPosition().y, 400);
  // A second finger neither presses, moves nor lifts the first.
  Frame(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.1f));
  EXPECT_FALSE(input.PointerDown());
  Frame(Finger(SDL_FINGERMOTION, 8, 0.9f, 0.1f));
  // Following the second finger would give 0.9 * 960 = 864.
  EXPECT_EQ(input.PointerPosition().x, 240);
  Frame(Finger(SDL_FINGERUP, 8, 0.9f, 0.1f));
  EXPECT_FALSE(input.PointerUp());
  Frame(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
  EXPECT_EQ(input.PointerPosition().x, 480);
  Frame(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
  EXPECT_TRUE(input.PointerUp());
  // Once it is lifted, the next finger down is the one.
  Frame(Finger(SDL_FINGERDOWN, 8, 0.0f, 1.0f));
  // The same finger id was ignored earlier while finger 7 was down, so being passed over once must
  // not shut it out for good.
  EXPECT_TRUE(input.PointerDown());
  EXPECT_EQ(input.PointerPosition().y, 0);
}

TEST_F(WindowInputTest, KeysPressOnceAndTheWindowsOwnEventsAreReported) {
  WindowEvents events = Frame(Key(SDL_KEYDOWN, SDLK_w));
  EXPECT_TRUE(input.KeyDown(engine::KeyCode::Up));
  EXPECT_FALSE(events.toggleFullscreen);
  Frame(Key(SDL_KEYUP, SDLK_w));
  // The key was released just before, so only the repeat flag tells this event from a new press.
  Frame(Key(SDL_KEYDOWN, SDLK_w, 1));  // the key's auto-repeat
  EXPECT_FALSE(input.KeyDown(engine::KeyCode::Up));
  events = Frame(Key(SDL_KEYDOWN, SDLK_F11));
  // F11 is reported to the window and also reaches the engine as a key; neither replaces the
  // other.
  EXPECT_TRUE(events.toggleFullscreen);
  EXPECT_TRUE(input.KeyDown(engine::KeyCode::F11));
  EXPECT_FALSE(Frame(Key(SDL_KEYDOWN, SDLK_q)).quit);  // a key the engine does not know

  SDL_Event focus{};
  // SDL puts window changes under one event type and names the change in window.event, so both
  // fields are needed.
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  events = Frame(focus);
  EXPECT_TRUE(events.focusLost);
  EXPECT_FALSE(events.quit);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_TRUE(Frame(quit).quit);
}

}  // namespace
}  // namespace platform::window::test
