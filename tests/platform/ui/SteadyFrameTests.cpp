// Interface frames that change nothing, and swipes on the run's touch surface, take no heap memory:
// the run's display is on screen for the whole game.

#include "tests/platform/ui/UiTestScene.h"

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchSurface.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "tests/platform/testing/AllocationCounter.h"

#include <gtest/gtest.h>

namespace platform::ui::test {
namespace {

TEST(SteadyFrames, RunDisplayFramesAndSwipesAllocateNothing) {
  UiScene scene;
  for (int i = 0; i < 20; ++i) {
    Button* b = scene.MakeButton("Button" + std::to_string(i), nullptr, {-200.0f + 20 * i, 300}, {18, 18});
    scene.Panel("Label", &b->GetObject(), {0, 0}, {18, 18}, false)->AddComponent<Text>()->SetText("<color=lime>x</color>");
  }
  engine::Object* view = scene.Panel("View", nullptr, {0, -200}, {300, 200});
  auto* scroll = view->AddComponent<ScrollRect>();
  view->AddComponent<RectMask2D>();  // the lines below the view must not catch the swipe
  engine::Object* content = scene.Panel("Content", view, {0, 0}, {300, 10}, false);
  content->AddComponent<VerticalLayoutGroup>();
  content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  scroll->content = content->GetComponent<RectTransform>();
  for (int i = 0; i < 30; ++i) scene.Panel("Item", content, {0, 0}, {300, 40});
  auto* surface = scene.engine.CreateObject("Touch")->AddComponent<TouchSurface>();
  surface->target = scene.recorderObject;
  surface->pressMethod = "Down";
  surface->holdMethod = "Stay";
  surface->releaseMethod = "Up";

  auto swipe = [&] {
    scene.Press(scene.Screen({0, 0}));
    for (int i = 1; i <= 4; ++i) scene.Move(scene.Screen({25.0f * i, 0}));
    scene.Release(scene.Screen({100, 0}));
    for (int i = 0; i < 10; ++i) scene.Frame();
  };
  scene.recorder->swipes.reserve(16);  // the recorder's own list is not under test
  swipe();  // lists and scratch space reach their working size
  platform::test::AllocationCounter counter;
  for (int i = 0; i < 5; ++i) swipe();
  EXPECT_EQ(counter.Count(), 0);
  EXPECT_EQ(scene.recorder->swipes.size(), 6u);
}

}  // namespace
}  // namespace platform::ui::test
