#pragma once
// What the autoplay bot's hands do, for every program that lets it play: a gesture as the timed
// pointer events a finger makes on the screen (its button presses are calls by name, CallByName in
// app/ScriptPlayer.h). Nothing here allocates, so the bot can play inside a measured frame loop.

#include "app/AutoPlayer.h"
#include "platform/engine/Input.h"

#include <array>

namespace app {

struct GestureStep {
  int frameOffset = 0;  // frames after the gesture starts
  platform::engine::InputEventKind kind = platform::engine::InputEventKind::PointerDown;
  platform::engine::Vector2 position;
};
using GestureSteps = std::array<GestureStep, 8>;

// The pointer events of `gesture` on a screen of `width` x `height` pixels; returns how many of
// `steps` it filled. A tap presses and lifts at `at`; a swipe is a finger moving a fifth of the screen
// height over three frames from the centre and lifted on the fifth; a double tap is two taps at the
// centre 0.1 s apart.
inline int BotGestureSteps(BotGesture gesture, float width, float height, GestureSteps& steps, platform::engine::Vector2 at = {}) {
  using K = platform::engine::InputEventKind;
  const platform::engine::Vector2 centre{width * 0.5f, height * 0.5f};
  int n = 0;
  if (gesture == BotGesture::None) return 0;
  if (gesture == BotGesture::Tap) {
    steps[n++] = {0, K::PointerDown, at};
    steps[n++] = {1, K::PointerUp, at};
    return n;
  }
  if (gesture == BotGesture::DoubleTap) {
    for (int start : {0, 6}) {
      steps[n++] = {start, K::PointerDown, centre};
      steps[n++] = {start + 1, K::PointerUp, centre};
    }
    return n;
  }
  const float length = height * 0.2f;
  float dx = 0, dy = 0;
  if (gesture == BotGesture::Left) dx = -1;
  if (gesture == BotGesture::Right) dx = 1;
  if (gesture == BotGesture::Up) dy = 1;
  if (gesture == BotGesture::Down) dy = -1;
  steps[n++] = {0, K::PointerDown, centre};
  for (int i = 1; i <= 3; ++i) {
    const float f = length * static_cast<float>(i) / 3.0f;
    steps[n++] = {i, K::PointerMove, {centre.x + dx * f, centre.y + dy * f}};
  }
  steps[n++] = {4, K::PointerUp, {centre.x + dx * length, centre.y + dy * length}};
  return n;
}

}  // namespace app
