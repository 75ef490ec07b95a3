/*
 * Sends presses, moves and releases to a small scene and checks who receives them: a button, a
 * scroll list or the touch surface behind the widgets. Where a press began decides its owner, and
 * the release then decides whether a button counts it as a click. Results collect in a recorder
 * object whose methods the buttons and surfaces call by name. Points are given in canvas units
 * from the centre and turned into screen pixels by Screen. A frame usually runs once the widgets
 * are in place and again before the counts are read.
 */
#include "tests/platform/ui/UiTestScene.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TouchSurface.h"

#include <gtest/gtest.h>

namespace platform::ui::test {
namespace {

// A 200 x 100 button at the centre of the screen; presses and releases at named places.
struct ClickCase {
  // Also becomes the end of the test's name, so it must be unique and hold only characters that
  // googletest accepts there.
  const char* name;
  engine::Vector2 pressAt;       // canvas units from the centre
  engine::Vector2 releaseAt;
  bool interactable;
  bool hidePanelFirst;
  int expectedClicks;
};

class ButtonClickTest : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ButtonClickTest, ClicksOnlyWhenPressedAndReleasedOverAUsableVisibleButton) {
  const ClickCase& c = GetParam();
  UiScene scene;
  engine::Object* panel = scene.Panel("Panel", nullptr, {0, 0}, {400, 400}, false);
  Button* button = scene.MakeButton("Button", panel, {0, 0}, {200, 100});
  button->SetInteractable(c.interactable);
  // Hides the parent, not the button, so the button has to be out of reach through its ancestor's
  // state.
  if (c.hidePanelFirst) panel->SetActive(false);
  scene.Frame();

  scene.Press(scene.Screen(c.pressAt));
  // The button covers 100 units to each side and 50 up and down. A release at (90, 40) is
  // therefore still on it, while (150, 0) is off the button but still on the panel.
  scene.Move(scene.Screen(c.releaseAt));
  scene.Release(scene.Screen(c.releaseAt));
  scene.Frame();

  EXPECT_EQ(scene.recorder->clicks, c.expectedClicks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonClickTest,
    ::testing::Values(ClickCase{"ReleasedOverIt", {0, 0}, {90, 40}, true, false, 1},
                      ClickCase{"ReleasedElsewhere", {0, 0}, {150, 0}, true, false, 0},
                      ClickCase{"PressedElsewhereReleasedOverIt", {150, 0}, {0, 0}, true, false, 0},
                      ClickCase{"NotInteractable", {0, 0}, {0, 0}, false, false, 0},
                      ClickCase{"PanelHidden", {0, 0}, {0, 0}, true, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PointerRouting, ATapClicksOnceEvenWhenPressAndReleaseArriveInOneFrame) {
  UiScene scene;
  scene.MakeButton("Button", nullptr, {0, 0}, {200, 100});
  scene.Frame();
  engine::InputEvent down{engine::InputEventKind::PointerDown, scene.Screen({0, 0})};
  engine::InputEvent up{engine::InputEventKind::PointerUp, scene.Screen({0, 0})};
  // Both events wait in the queue before any frame runs. Code that only looked at whether the
  // pointer is down once per frame would miss this tap.
  scene.engine.GetInput().Queue(down);
  scene.engine.GetInput().Queue(up);
  // The extra frames would show a click that is repeated or comes late.
  for (int i = 0; i < 3; ++i) scene.Frame();
  EXPECT_EQ(scene.recorder->clicks, 1);
}

TEST(PointerRouting, TheTopmostOfOverlappingWidgetsTakesThePress) {
  UiScene scene;
  Button* under = scene.MakeButton("Under", nullptr, {0, 0}, {200, 100});
  // Removes the handler that MakeButton installed, so that each button reports its own name
  // instead of adding to a common count.
  under->ClearOnClick();
  under->AddOnClick(scene.recorderObject, "OnClickWith", engine::Value("under"));
  Button* over = scene.MakeButton("Over", nullptr, {50, 0}, {200, 100});  // a later sibling draws on top
  over->ClearOnClick();
  over->AddOnClick(scene.recorderObject, "OnClickWith", engine::Value("over"));
  scene.Frame();

  // The lower button spans x -100 to 100 and the upper one -50 to 150, so 0 lies on both and -80
  // only on the lower.
  scene.Tap(scene.Screen({0, 0}));     // both are under the finger
  scene.Tap(scene.Screen({-80, 0}));   // only the lower one is
  scene.Frame();
  EXPECT_EQ(scene.recorder->arguments, (std::vector<std::string>{"over", "under"}));

  // Moving the lower one after its sibling puts it on top.
  under->GetObject().SetSiblingIndex(5);
  scene.recorder->arguments.clear();
  scene.Tap(scene.Screen({0, 0}));
  scene.Frame();
  EXPECT_EQ(scene.recorder->arguments, (std::vector<std::string>{"under"}));
}

TEST(PointerRouting, AHigherSortingOrderCanvasIsOnTopWhateverTheSceneOrder) {
  UiScene scene;
  Button* low = scene.MakeButton("Low", nullptr, {0, 0}, {200, 100});
  low->ClearOnClick();
  low->AddOnClick(scene.recorderObject, "OnClickWith", engine::Value("low"));
  engine::Object* dialogCanvas = scene.engine.CreateObject("DialogCanvas");
  // This canvas is also created later, so the first tap alone could not tell sorting order from
  // scene order. Lowering the order afterwards settles it.
  dialogCanvas->AddComponent<Canvas>()->sortingOrder = 5;
  Button* high = scene.MakeButton("High", dialogCanvas, {0, 0}, {200, 100});
  high->ClearOnClick();
  high->AddOnClick(scene.recorderObject, "OnClickWith", engine::Value("high"));
  scene.Frame();

  scene.Tap(scene.Screen({0, 0}));
  // Now below the scene's own canvas although it still comes later in the scene, so the second tap
  // must reach the other button.
  dialogCanvas->GetComponent<Canvas>()->sortingOrder = -1;
  scene.Tap(scene.Screen({0, 0}));
  scene.Frame();
  EXPECT_EQ(scene.recorder->arguments, (std::vector<std::string>{"high", "low"}));
}

TEST(PointerRouting, ACanvasGroupLocksOrLetsPressesThrough) {
  UiScene scene;
  engine::Object* panel = scene.Panel("Panel", nullptr, {0, 0}, {400, 400}, false);
  auto* group = panel->AddComponent<CanvasGroup>();
  scene.MakeButton("Button", panel, {0, 0}, {200, 100});
  auto* surface = scene.engine.CreateObject("Touch")->AddComponent<TouchSurface>();
  surface->target = scene.recorderObject;
  surface->pressMethod = "Down";
  scene.Frame();

  // Locks the button through its parent's group but leaves it in the ray cast: it takes the press
  // without a click and keeps it from the surface.
  group->interactable = false;
  scene.Tap(scene.Screen({0, 0}));
  EXPECT_EQ(scene.recorder->clicks, 0);
  EXPECT_EQ(scene.recorder->downs, 0) << "a locked button still covers the touch surface";

  group->interactable = true;
  // The button can be used again, but the ray cast now passes it by, so the press lands on the
  // surface and the button still does not click.
  group->blocksRaycasts = false;
  scene.Tap(scene.Screen({0, 0}));
  scene.Frame();
  EXPECT_EQ(scene.recorder->clicks, 0);
  EXPECT_EQ(scene.recorder->downs, 1) << "with raycasts off the press goes through to the run";
}

class TouchSurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Covers x 140 to 220 and y 310 to 390 from the centre, near the upper right corner, which
    // leaves the middle of the screen free for presses that hit no widget.
    button = scene.MakeButton("Pause", nullptr, {180, 350}, {80, 80});
    auto* surface = scene.engine.CreateObject("PageMainGame")->AddComponent<TouchSurface>();
    surface->target = scene.recorderObject;
    surface->pressMethod = "Down";
    surface->holdMethod = "Stay";
    surface->releaseMethod = "Up";
    scene.Frame();
  }

  // Presses at one point, passes through the midpoint and releases at the other, then runs a frame
  // so that the recorder is up to date.
  void Swipe(engine::Vector2 from, engine::Vector2 to) {
    scene.Press(from);
    // Has to be read here, while the finger is down, because the release ends the press and clears
    // the answer.
    consumedWhileHeld = scene.Ui().IsPointerConsumed();
    scene.Move({(from.x + to.x) / 2, (from.y + to.y) / 2});
    scene.Move(to);
    scene.Release(to);
    scene.Frame();
  }

  UiScene scene;
  Button* button = nullptr;
  bool consumedWhileHeld = false;
};

TEST_F(TouchSurfaceTest, ASwipeStartingOutsideWidgetsReachesTheTouchSurface) {
  // It ends over the button: where it started decides.
  Swipe(scene.Screen({0, 0}), scene.Screen({180, 350}) + engine::Vector2{0, -0.1f});
  EXPECT_FALSE(consumedWhileHeld);
  EXPECT_EQ(scene.recorder->downs, 1);
  // A lower bound, as the number of hold calls depends on how many steps the press takes. The two
  // moves account for at least two.
  EXPECT_GE(scene.recorder->stays, 2);
  EXPECT_EQ(scene.recorder->ups, 1);
  EXPECT_EQ(scene.recorder->swipes, (std::vector<std::string>{"up"}));
  EXPECT_EQ(scene.recorder->clicks, 0);
}

TEST_F(TouchSurfaceTest, ASwipeStartingOnAButtonIsIgnoredByTheTouchSurface) {
  Swipe(scene.Screen({180, 350}), scene.Screen({-100, 0}));
  EXPECT_TRUE(consumedWhileHeld);
  // The surface hears nothing of the whole gesture, not even the part after the finger has left
  // the button.
  EXPECT_EQ(scene.recorder->downs, 0);
  EXPECT_EQ(scene.recorder->stays, 0);
  EXPECT_EQ(scene.recorder->ups, 0);
  EXPECT_TRUE(scene.recorder->swipes.empty());
  EXPECT_EQ(scene.recorder->clicks, 0) << "released away from the button";
  EXPECT_FALSE(scene.Ui().IsPointerConsumed()) << "the press is over";
}

// Shows the difference between two questions: PointerOverWidget looks at where the finger is now,
// IsPointerConsumed at where the press began.
TEST_F(TouchSurfaceTest, PointerOverWidgetFollowsTheFinger) {
  scene.Press(scene.Screen({0, 0}));
  EXPECT_FALSE(scene.Ui().PointerOverWidget());
  scene.Move(scene.Screen({180, 350}));
  EXPECT_TRUE(scene.Ui().PointerOverWidget());
  EXPECT_FALSE(scene.Ui().IsPointerConsumed()) << "the press began on the run's surface";
  scene.Release(scene.Screen({180, 350}));
  scene.Frame();
  EXPECT_FALSE(scene.Ui().PointerOverWidget()) << "no finger down";
}

TEST(PointerRouting, DraggingAListFromOneOfItsButtonsScrollsAndDoesNotClick) {
  UiScene scene;
  // The content is 1200 high in a view of 400, so there is plenty left to scroll.
  RectTransform* contentRect = scene.MakeScrollList({300, 400}, 1200)->content;
  Button* item = scene.MakeButton("Item", contentRect->ObjectPtr(), {0, -100}, {300, 100});
  item->GetComponent<RectTransform>()->SetAnchors({0.5f, 1}, {0.5f, 1});  // 100 below the content's top
  scene.Frame();
  const engine::Vector2 itemOnScreen = scene.Screen({0, 100});  // the item's centre: 100 below the view's top

  scene.Press(itemOnScreen);
  // Five steps of 20 move the finger up by 100 in all. The release is still at the last of these
  // points.
  for (int i = 1; i <= 5; ++i) scene.Move(itemOnScreen + engine::Vector2{0, 20.0f * i});
  scene.Release(itemOnScreen + engine::Vector2{0, 100});
  scene.Frame();

  // The drag takes the press away from the button, so letting go does not click it.
  EXPECT_EQ(scene.recorder->clicks, 0);
  // Content moves up with the finger. The bound is half the finger's way, so the list need not
  // follow it for the full 100.
  EXPECT_GT(contentRect->AnchoredPosition().y, 50);
}

}  // namespace
}  // namespace platform::ui::test

namespace platform::ui::test {
namespace {

TEST(PointerRouting, AWidgetDestroyedOrHiddenMidPressIsForgotten) {
  UiScene scene;
  Button* doomed = scene.MakeButton("Doomed", nullptr, {0, 0}, {200, 100});
  Button* hidden = scene.MakeButton("Hidden", nullptr, {0, 200}, {200, 100});
  scene.Frame();

  scene.Press(scene.Screen({0, 0}));
  // The frame that follows lets the destruction take effect before the finger lifts, so the
  // release finds that its button is gone.
  scene.engine.Destroy(&doomed->GetObject());
  scene.Frame();
  scene.Release(scene.Screen({0, 0}));

  scene.Press(scene.Screen({0, 200}));
  // No explicit frame runs between hiding and release here, so the release itself has to notice
  // that the button is no longer active.
  hidden->GetObject().SetActive(false);
  scene.Release(scene.Screen({0, 200}));
  scene.Frame();
  EXPECT_EQ(scene.recorder->clicks, 0);
  // No pointer to either button may remain once both presses are over.
  EXPECT_EQ(scene.Ui().PressedComponent(), nullptr);
}

TEST(PointerRouting, ACopiedRowsButtonCallsTheCopyNotTheTemplate) {
  UiScene scene;
  engine::Object* row = scene.Panel("Item", nullptr, {0, 0}, {300, 60}, false);
  auto* rowRecorder = row->AddComponent<UiRecorder>();
  Button* button = scene.MakeButton("Button", row, {0, 0}, {300, 60});
  button->ClearOnClick();
  // The target is the row above the button, inside the tree that is copied next.
  button->AddOnClick(row, "OnClick");  // a language row's button calls its own row
  // The copied button must have its target moved to the new row. If the reference were kept as it
  // is, a tap on the copy would count on the template.
  engine::Object* copy = scene.engine.Instantiate(*row, scene.canvasObject);
  // Rows are 60 high, so the copy covers y -130 to -70 and the template -30 to 30. The tap at -100
  // can hit only the copy.
  copy->GetComponent<RectTransform>()->SetAnchoredPosition({0, -100});
  scene.Frame();

  scene.Tap(scene.Screen({0, -100}));
  scene.Frame();
  EXPECT_EQ(copy->GetComponent<UiRecorder>()->clicks, 1);
  EXPECT_EQ(rowRecorder->clicks, 0);
}

}  // namespace
}  // namespace platform::ui::test
