// The main page's touch surface on a small scene: the swipe thresholds on screens of several sizes
// and at several sensitivities, one swipe per press, the double-tap window and the press dropped
// during the pause. The page's own swipe state shows what the runner would have been told.

#include "core/Modules.h"
#include "core/PageMainGame.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/ui/TouchSurface.h"
#include "tests/core/GameFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace core::test {
using platform::engine::Engine;
using platform::engine::Object;

namespace {

constexpr double kFrame = 1.0 / 60;

class TouchFixture : public GameFixture {
 protected:
  void SetUp() override {
    Modules::gameGuide = "NO";
    Modules::valueSensitivity = 60;
    Modules::fbHighScore.clear();
    e.GetInput().SetScreenSize(480, 800);
    Object* camera = e.CreateObject("Main Camera");
    page = camera->AddComponent<PageMainGame>();
    auto* surface = e.CreateObject("TouchPlay")->AddComponent<platform::ui::TouchSurface>();
    surface->target = camera;
    surface->pressMethod = "InputButtonDown";
    surface->holdMethod = "InputButtonStay";
    surface->releaseMethod = "InputButtonUp";
    e.Frame(kFrame);  // starts the page
  }
  void TearDown() override { platform::engine::Time::SetTimeScale(1); }

  void Event(platform::engine::InputEventKind kind, float x, float y) {
    platform::engine::InputEvent event;
    event.kind = kind;
    event.position = {x, y};
    e.GetInput().Queue(event);
    e.Frame(kFrame);
  }
  void Press(float x, float y) { Event(platform::engine::InputEventKind::PointerDown, x, y); }
  void Move(float x, float y) { Event(platform::engine::InputEventKind::PointerMove, x, y); }
  void Release(float x, float y) { Event(platform::engine::InputEventKind::PointerUp, x, y); }
  void Tap(float x, float y) {
    Press(x, y);
    Release(x, y);
  }
  void Wait(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kFrame) e.Frame(kFrame);
  }
  // A press in the middle of the screen and one movement by (dx, dy): the swipe it gave, if any.
  std::string SwipeBy(float dx, float dy) {
    const float cx = static_cast<float>(e.GetInput().ScreenWidth()) / 2;
    const float cy = static_cast<float>(e.GetInput().ScreenHeight()) / 2;
    Press(cx, cy);
    Move(cx + dx, cy + dy);
    const std::string swipe = page->oldSwipe;
    Release(cx + dx, cy + dy);
    return swipe;
  }

  Engine e;
  PageMainGame* page = nullptr;
};

struct ThresholdCase {
  int width, height, sensitivity;
  float dx, dy;
  const char* swipe;  // "" for none
};

TEST_F(TouchFixture, ASwipeNeedsMoreThanTheThresholdScaledToTheScreen) {
  const ThresholdCase cases[] = {
      // The reference screen at the default sensitivity: thresholds of 48 pixels.
      {480, 800, 60, 48, 0, ""},
      {480, 800, 60, 49, 0, "right"},
      {480, 800, 60, -48, 0, ""},
      {480, 800, 60, -49, 0, "left"},
      {480, 800, 60, 0, 48, ""},
      {480, 800, 60, 0, 49, "up"},
      {480, 800, 60, 0, -49, "down"},
      // Exactly diagonal counts as vertical, also when the sideways part alone would be enough.
      {480, 800, 60, 49, 49, "up"},
      {480, 800, 60, -49, -49, "down"},
      {480, 800, 60, 60, -48, "right"},
      // A screen twice the size in both directions doubles both thresholds.
      {960, 1600, 60, 96, 0, ""},
      {960, 1600, 60, 97, 0, "right"},
      {960, 1600, 60, 0, -96, ""},
      {960, 1600, 60, 0, -97, "down"},
      // A tall narrow screen scales each direction by its own side.
      {480, 1600, 60, -48, 0, ""},
      {480, 1600, 60, -49, 0, "left"},
      {480, 1600, 60, 0, 96, ""},
      {480, 1600, 60, 0, 97, "up"},
      // The sensitivity moves the thresholds: 40 at the top of the slider, 60 at the bottom.
      {480, 800, 100, 40, 0, ""},
      {480, 800, 100, 41, 0, "right"},
      {480, 800, 0, 0, 60, ""},
      {480, 800, 0, 0, 61, "up"},
      {480, 800, 50, 50, 0, ""},
      {480, 800, 50, 51, 0, "right"},
      // A value from outside the slider's range counts as its nearest end.
      {480, 800, 250, 41, 0, "right"},
      {480, 800, -30, 60, 0, ""},
  };
  for (const auto& c : cases) {
    e.GetInput().SetScreenSize(c.width, c.height);
    Modules::valueSensitivity = c.sensitivity;
    page->UpdateValueSensitivity();
    EXPECT_EQ(SwipeBy(c.dx, c.dy), c.swipe) << c.width << "x" << c.height << " sensitivity " << c.sensitivity
                                            << " moved (" << c.dx << ", " << c.dy << ")";
    Wait(0.3);  // no double tap with the next case's press
  }
}

TEST_F(TouchFixture, TheSensitivityGivesAWholeNumberOfPixelsFromMinusTenToTen) {
  const std::pair<int, int> cases[] = {{60, -2}, {100, -10}, {0, 10}, {50, 0}, {55, -1}, {57, -1},
                                       {58, -2}, {43, 1},    {-5, 10}, {250, -10}};
  for (const auto& [sensitivity, offset] : cases) {
    EXPECT_EQ(PageMainGame::SensitivityOffset(sensitivity), offset) << "sensitivity " << sensitivity;
  }
  EXPECT_EQ(page->originSwipeDistX, 50) << "the scene's thresholds are kept";
  EXPECT_EQ(page->minSwipeDistX, 48) << "the page starts at the saved sensitivity";
  EXPECT_EQ(page->minSwipeDistY, 48);
}

TEST_F(TouchFixture, OnePressGivesAtMostOneSwipe) {
  Press(240, 400);
  Move(230, 400);
  EXPECT_EQ(page->oldSwipe, "") << "10 pixels: still waiting";
  EXPECT_TRUE(page->firstSwipe);
  Move(180, 400);
  EXPECT_EQ(page->oldSwipe, "left");
  EXPECT_FALSE(page->firstSwipe);
  Move(400, 400);
  Move(400, 700);
  EXPECT_EQ(page->oldSwipe, "left") << "a long drag back the other way within the press gives nothing more";
  Release(400, 700);
  EXPECT_EQ(page->oldSwipe, "");
  EXPECT_FALSE(page->firstSwipe);
  Wait(0.3);
  EXPECT_EQ(SwipeBy(0, 100), "up") << "the next press swipes again";
}

struct DoubleTapCase {
  int width;
  double gap;   // seconds between the two taps
  float apart;  // pixels between them
  bool doubleTap;
};

TEST_F(TouchFixture, TwoTapsCloseInTimeAndPlaceAreADoubleTap) {
  const DoubleTapCase cases[] = {
      {480, 0.1, 0, true},   {480, 0.2, 10, true}, {480, 0.3, 0, false},
      {480, 0.1, 11, false}, {960, 0.1, 20, true}, {960, 0.1, 21, false},
  };
  for (const auto& c : cases) {
    e.GetInput().SetScreenSize(c.width, 800);
    const int before = page->countDoubleTap;
    Tap(100, 300);
    Wait(c.gap - 2 * kFrame);  // the tap itself takes two frames
    Tap(100 + c.apart, 300);
    EXPECT_EQ(page->countDoubleTap - before, c.doubleTap ? 1 : 0)
        << "screen width " << c.width << ", " << c.gap << " s and " << c.apart << " px apart";
    Wait(0.5);
  }
}

TEST_F(TouchFixture, AThirdTapAfterADoubleTapStartsANewPair) {
  Tap(100, 300);
  Tap(100, 300);
  EXPECT_EQ(page->countDoubleTap, 1);
  EXPECT_EQ(page->oldTap.x, -1000);
  Tap(100, 300);
  EXPECT_EQ(page->countDoubleTap, 1) << "the third tap is the first of a new pair";
  Tap(100, 300);
  EXPECT_EQ(page->countDoubleTap, 2);
}

TEST_F(TouchFixture, APressDuringThePauseNeverSwipes) {
  platform::engine::Time::SetTimeScale(0);
  Press(240, 400);
  Move(240, 500);
  EXPECT_EQ(page->oldSwipe, "");
  EXPECT_FALSE(page->firstSwipe) << "the page drops the press every paused frame";
  platform::engine::Time::SetTimeScale(1);
  Move(240, 600);
  EXPECT_EQ(page->oldSwipe, "") << "the press begun in the pause stays dead after it";
  Release(240, 600);
}

TEST_F(TouchFixture, APressHeldIntoThePauseIsDropped) {
  Press(240, 400);
  Move(240, 420);
  ASSERT_TRUE(page->firstSwipe);
  platform::engine::Time::SetTimeScale(0);
  e.Frame(kFrame);
  Move(240, 600);
  EXPECT_EQ(page->oldSwipe, "");
  platform::engine::Time::SetTimeScale(1);
  Move(240, 700);
  EXPECT_EQ(page->oldSwipe, "");
  Release(240, 700);
}

}  // namespace
}  // namespace core::test
