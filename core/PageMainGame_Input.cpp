// The run's touch surface: a press and the finger's movement become at most one swipe for the runner,
// two presses close together in time and place a hoverboard ride. Distances are screen pixels scaled
// to the reference screen (480 x 800) of the state record.

#include "core/Modules.h"
#include "core/PageMainGame.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "runner/HeroController.h"

#include <algorithm>
#include <cmath>

namespace core {
namespace {

constexpr float kDoubleTapDistance = 10;   // reference pixels between the two presses of a double tap
constexpr float kDoubleTapWindow = 0.25f;  // seconds the first press waits for the second
const platform::engine::Vector2 kNoTap{-1000, -1000};

runner::HeroController* Runner() {
  return Modules::mainCharacter ? Modules::mainCharacter->GetComponent<runner::HeroController>() : nullptr;
}

float ScreenWidth() { return static_cast<float>(platform::engine::Input::Current().ScreenWidth()); }
float ScreenHeight() { return static_cast<float>(platform::engine::Input::Current().ScreenHeight()); }

}  // namespace

void PageMainGame::InputButtonDown() {
  const platform::engine::Vector2 pointer = platform::engine::Input::Current().PointerPosition();
  const float d = platform::engine::Vector2::Distance(pointer, oldTap);
  if (d <= kDoubleTapDistance * ScreenWidth() / Modules::KTCScenes.x) {
    // The hoverboard ride belongs to the runner's power-ups; it is reached by name.
    ++countDoubleTap;
    if (runner::HeroController* runner = Runner()) runner->UseSkis();
    oldTap = kNoTap;
    CancelInvoke(&PageMainGame::ResetDoubleTap);
  } else {
    oldTap = pointer;
    CancelInvoke(&PageMainGame::ResetDoubleTap);  // the window runs from the latest single press
    Invoke(&PageMainGame::ResetDoubleTap, kDoubleTapWindow);
  }
  startPos = pointer;
  firstSwipe = true;
}

void PageMainGame::InputButtonStay() {
  if (!firstSwipe) return;
  const platform::engine::Vector2 pointer = platform::engine::Input::Current().PointerPosition();
  const float dx = std::fabs(pointer.x - startPos.x);
  const float dy = std::fabs(pointer.y - startPos.y);
  const char* swipe = nullptr;
  if (dx <= dy) {
    if (dy <= minSwipeDistY * ScreenHeight() / Modules::KTCScenes.y) return;
    if (pointer.y > startPos.y) swipe = "up";
    else if (pointer.y < startPos.y) swipe = "down";
  } else {
    if (dx <= minSwipeDistX * ScreenWidth() / Modules::KTCScenes.x) return;
    swipe = pointer.x > startPos.x ? "right" : "left";
  }
  if (!swipe) return;
  const bool checkMoreMove = oldSwipe.empty();
  oldSwipe = swipe;
  firstSwipe = false;
  runner::HeroController* runner = Runner();
  if (!runner) return;
  switch (swipe[0]) {
    case 'u': runner->MoveUp(checkMoreMove); break;
    case 'd': runner->MoveDown(checkMoreMove); break;
    case 'r': runner->MoveRight(checkMoreMove); break;
    default: runner->MoveLeft(checkMoreMove); break;
  }
}

void PageMainGame::InputButtonUp() {
  firstSwipe = false;
  oldSwipe.clear();
}

void PageMainGame::ResetDoubleTap() { oldTap = kNoTap; }

// The keyboard plays as the finger does: the arrows (or WASD, mapped by the window) swipe, the space
// bar is the double tap's hoverboard.
void PageMainGame::InputKeys() {
  if (Modules::statusGame != StatusGame::play || platform::engine::Time::TimeScale() <= 0) return;
  const platform::engine::Input& input = platform::engine::Input::Current();
  runner::HeroController* runner = Runner();
  if (!runner) return;
  if (input.KeyDown(platform::engine::KeyCode::Left)) runner->MoveLeft(true);
  if (input.KeyDown(platform::engine::KeyCode::Right)) runner->MoveRight(true);
  if (input.KeyDown(platform::engine::KeyCode::Up)) runner->MoveUp(true);
  if (input.KeyDown(platform::engine::KeyCode::Down)) runner->MoveDown(true);
  if (input.KeyDown(platform::engine::KeyCode::Space)) runner->UseSkis();
}

int PageMainGame::SensitivityOffset(int valueSensitivity) {
  // A value from outside the slider's range (an edited profile) counts as its nearest end.
  const int s = std::clamp(valueSensitivity, 0, 100);
  return static_cast<int>(std::nearbyint(2.0f * static_cast<float>(50 - s) / 10.0f));
}

void PageMainGame::UpdateValueSensitivity() {
  const float r = static_cast<float>(SensitivityOffset(Modules::valueSensitivity));
  minSwipeDistY = originSwipeDistY + r;
  minSwipeDistX = originSwipeDistX + r;
}
}  // namespace core
