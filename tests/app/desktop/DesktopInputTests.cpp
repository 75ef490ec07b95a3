/*
 * Checks how desktop input is translated for the game: SDL key codes into its own, and window
 * points, with y down from the top, into drawable pixels with y up from the bottom.
 */
#include "app/desktop/DesktopInput.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

namespace app {
namespace {

TEST(DesktopInput, KeysMapToTheGamesKeyCodes) {
  struct Case {
    int sdl;
    engine::KeyCode key;
  };
  const Case cases[] = {{SDLK_LEFT, engine::KeyCode::Left},   {SDLK_a, engine::KeyCode::Left},
                        {SDLK_RIGHT, engine::KeyCode::Right}, {SDLK_d, engine::KeyCode::Right},
                        {SDLK_UP, engine::KeyCode::Up},       {SDLK_w, engine::KeyCode::Up},
                        {SDLK_DOWN, engine::KeyCode::Down},   {SDLK_s, engine::KeyCode::Down},
                        {SDLK_SPACE, engine::KeyCode::Space}, {SDLK_ESCAPE, engine::KeyCode::Escape},
                        {SDLK_RETURN, engine::KeyCode::Return}, {SDLK_F11, engine::KeyCode::F11}};
  for (const Case& c : cases) {
    const auto key = KeyCodeFor(c.sdl);
    // An unmapped key must end the test here, because the next line dereferences the optional.
    ASSERT_TRUE(key.has_value()) << c.sdl;
    EXPECT_EQ(*key, c.key) << c.sdl;
  }
  EXPECT_FALSE(KeyCodeFor(SDLK_q).has_value());
  EXPECT_FALSE(KeyCodeFor(SDLK_F1).has_value());
}

TEST(DesktopInput, WindowPointsBecomeScreenPixelsFromTheBottomLeft) {
  // A 480 x 800 window on a screen of twice the density draws into 960 x 1600 pixels.
  const engine::Vector2 topLeft = WindowToScreen(0, 0, 480, 800, 960, 1600);
  EXPECT_EQ(topLeft.x, 0);
  EXPECT_EQ(topLeft.y, 1600);
  // Both axes scale by 2, then y flips: 600 becomes 1200 from the top, so 1600 - 1200 = 400.
  const engine::Vector2 p = WindowToScreen(240, 600, 480, 800, 960, 1600);
  EXPECT_EQ(p.x, 480);
  EXPECT_EQ(p.y, 400);
  // With a zero window size there is no ratio to scale by, so the origin is expected.
  const engine::Vector2 minimised = WindowToScreen(10, 10, 0, 0, 0, 0);
  EXPECT_EQ(minimised.x, 0);
  EXPECT_EQ(minimised.y, 0);
}

}  // namespace
}  // namespace app
