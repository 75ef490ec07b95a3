/*
 * Checks the screen rectangles that widgets get from anchors, pivots, canvas scale and layout
 * groups. The tests build a small tree in a UiScene, run a frame so that groups and fitters place
 * their children, and read ScreenRect, which is in pixels with y pointing up. The expected numbers
 * are worked out by hand from the canvas centre, (240, 400) on a 480 x 800 screen. The last test
 * makes its widgets from class names instead.
 */
#include "tests/platform/ui/UiTestScene.h"

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/UiClasses.h"
#include "platform/ui/VerticalLayoutGroup.h"

#include <gtest/gtest.h>

namespace platform::ui::test {
namespace {

// The tolerance of a hundredth of a pixel leaves room for float rounding and for scales given to
// five decimals. The text names the rectangle that failed.
void ExpectRect(const render::Rect& actual, const render::Rect& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-2) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-2) << what;
  EXPECT_NEAR(actual.width, expected.width, 1e-2) << what;
  EXPECT_NEAR(actual.height, expected.height, 1e-2) << what;
}

// Canvas scaling: one layout made for 480 x 800 on three screens.
struct ScreenCase {
  int width, height;
  // 0 scales by width, 1 by height, and values between blend the two ratios. For 1080 x 1920 they
  // are 1080 / 480 = 2.25 and 1920 / 800 = 2.4, and 0.5 gives their geometric mean, the root of
  // 5.4, about 2.32379.
  float match;
  float scale;
};

class CanvasScalingTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CanvasScalingTest, RectanglesFollowTheirAnchorsOnEveryScreen) {
  const ScreenCase& c = GetParam();
  UiScene scene(c.width, c.height);
  // Set before the frame, so that the scale read below is computed with it.
  scene.canvas->matchWidthOrHeight = c.match;
  scene.Frame();
  EXPECT_NEAR(scene.canvas->ScaleFactor(), c.scale, 1e-4);
  const float s = c.scale;
  const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
  ExpectRect(scene.canvasObject->GetComponent<RectTransform>()->ScreenRect(), {0, 0, w, h}, "canvas");

  // A bar stretched along the top, 100 high, 10 in from each side.
  RectTransform* bar = scene.Panel("TopBar", nullptr, {0, 0}, {0, 0})->GetComponent<RectTransform>();
  // Between two different anchors the size delta is added to the anchored span, so -20 means 20
  // narrower than the canvas. At 960 x 1600 the canvas is 480 units wide, and the bar is 460 units
  // or 920 pixels.
  bar->SetAnchors({0, 1}, {1, 1});
  // With the pivot on the top edge, position 0 puts that edge on the top of the screen.
  bar->SetPivot({0.5f, 1});
  bar->SetSizeDelta({-20, 100});
  bar->SetAnchoredPosition({0, 0});
  // No frame has run since the setters, so the rectangle must be worked out from the current
  // values when it is read.
  ExpectRect(bar->ScreenRect(), {10 * s, h - 100 * s, w - 20 * s, 100 * s}, "top bar");
  EXPECT_NEAR(bar->Width(), w / s - 20, 1e-2);

  // A 80 x 80 button 20 in from the bar's right end, centred on it vertically.
  RectTransform* button = scene.Panel("Pause", bar->ObjectPtr(), {0, 0}, {80, 80})->GetComponent<RectTransform>();
  button->SetAnchors({1, 0.5f}, {1, 0.5f});
  // The centre lies 60 left of the bar's end, and half the width is 40, which leaves 20. At scale
  // 1 the bar covers y 700 to 800, so the button starts at 750 - 40 = 710.
  button->SetAnchoredPosition({-60, 0});
  ExpectRect(button->ScreenRect(), {w - 10 * s - 100 * s, h - 90 * s, 80 * s, 80 * s}, "pause button");

  // A bottom-left corner label under a scaled-down parent (an opening dialog at half size).
  engine::Object* dialog = scene.Panel("Dialog", nullptr, {0, 0}, {400, 300});
  dialog->SetLocalScale({0.5f, 0.5f, 1});
  RectTransform* corner = scene.Panel("Corner", dialog, {0, 0}, {40, 20})->GetComponent<RectTransform>();
  corner->SetAnchors({0, 0}, {0, 0});
  corner->SetPivot({0, 0});
  corner->SetAnchoredPosition({0, 0});
  // At half scale the dialog covers 200 x 150 units around the centre, so its lower left corner is
  // 100 left of and 75 below it, and the label shrinks to 20 x 10.
  ExpectRect(corner->ScreenRect(), {w / 2 - 100 * s, h / 2 - 75 * s, 20 * s, 10 * s}, "corner label");
  EXPECT_TRUE(corner->ContainsScreenPoint({w / 2 - 95 * s, h / 2 - 70 * s}));
  // This point is 30 units in from the label's left edge: outside the halved width of 20, but
  // inside the unscaled 40. It would be hit if the parent's scale were ignored.
  EXPECT_FALSE(corner->ContainsScreenPoint({w / 2 - 70 * s, h / 2 - 70 * s}));
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScalingTest,
                         ::testing::Values(ScreenCase{480, 800, 0, 1}, ScreenCase{960, 1600, 0, 2},
                                           ScreenCase{1080, 1920, 0, 2.25f}, ScreenCase{1080, 1920, 1, 2.4f},
                                           ScreenCase{1080, 1920, 0.5f, 2.32379f}));

TEST(CanvasScaling, AScreenSizeChangeKeepsEdgeAnchoredWidgetsOnTheirEdges) {
  UiScene scene(480, 800);
  RectTransform* top = scene.Panel("Top", nullptr, {0, 0}, {100, 50})->GetComponent<RectTransform>();
  top->SetAnchors({0.5f, 1}, {0.5f, 1});
  top->SetAnchoredPosition({0, -25});
  scene.canvas->matchWidthOrHeight = 0;
  // By width the scale becomes 2.25 and the canvas 1920 / 2.25, about 853 units high instead of
  // 800. Only a position measured from the top anchor still ends at the edge.
  scene.engine.GetInput().SetScreenSize(1080, 1920);
  scene.Frame();
  EXPECT_NEAR(top->ScreenRect().YMax(), 1920, 1e-2) << "still touching the top of the taller screen";
  EXPECT_NEAR(top->AnchoredPosition().y, -25, 1e-4);
}

TEST(LayoutGroups, AVerticalGroupStacksItsActiveChildrenFromTheTop) {
  UiScene scene;
  engine::Object* list = scene.Panel("Content", nullptr, {0, 0}, {300, 500}, false);
  auto* group = list->AddComponent<VerticalLayoutGroup>();
  // In the order left, right, top, bottom, as the expected positions below show.
  group->padding = {10, 10, 20, 0};
  group->spacing = 5;
  group->childControlWidth = true;
  group->childForceExpandHeight = false;
  for (int i = 0; i < 3; ++i) scene.Panel("Item" + std::to_string(i), list, {0, 0}, {50, 40 + 10.0f * i});
  engine::Object* hidden = scene.Panel("Hidden", list, {0, 0}, {50, 40});
  // Sits between the first two items, so if inactive children took up room, the items after it
  // would be pushed down.
  hidden->SetSiblingIndex(1);
  hidden->SetActive(false);
  scene.Frame();

  // The list's top edge is at canvas y 250; the items are 40, 50 and 60 high.
  const float top = 400 + 250;
  // That gives 630, 585 and 530: each step down is the height of the item above plus the spacing
  // of 5.
  const float expectedTops[3] = {top - 20, top - 20 - 40 - 5, top - 20 - 40 - 5 - 50 - 5};
  for (int i = 0; i < 3; ++i) {
    const render::Rect r = list->FindChild("Item" + std::to_string(i))->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(r.YMax(), expectedTops[i], 1e-3) << i;
    EXPECT_NEAR(r.height, 40 + 10.0f * i, 1e-3) << i;
    EXPECT_NEAR(r.x, 240 - 150 + 10, 1e-3) << "width controlled: padded on the left";
    EXPECT_NEAR(r.width, 280, 1e-3);
  }
  // Top padding, three heights and two gaps make 180. The hidden child adds neither a height nor a
  // gap.
  EXPECT_NEAR(group->PreferredSize().y, 20 + 40 + 50 + 60 + 2 * 5, 1e-3);
}

TEST(LayoutGroups, AHorizontalGroupSharesSpareWidthByFlexibleSize) {
  UiScene scene;
  engine::Object* row = scene.Panel("Row", nullptr, {0, 0}, {300, 50}, false);
  auto* group = row->AddComponent<HorizontalLayoutGroup>();
  group->childControlWidth = true;
  group->childControlHeight = true;
  // Otherwise the icon would be given a share of the spare width too.
  group->childForceExpandWidth = false;
  group->spacing = 10;
  engine::Object* fixed = scene.Panel("Icon", row, {0, 0}, {0, 0});
  auto* fixedElement = fixed->AddComponent<LayoutElement>();
  fixedElement->preferredWidth = 50;
  engine::Object* stretchy = scene.Panel("Name", row, {0, 0}, {0, 0});
  auto* stretchyElement = stretchy->AddComponent<LayoutElement>();
  stretchyElement->preferredWidth = 60;
  stretchyElement->flexibleWidth = 1;
  scene.Frame();

  const render::Rect a = fixed->GetComponent<RectTransform>()->ScreenRect();
  const render::Rect b = stretchy->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_NEAR(a.x, 90, 1e-3);
  EXPECT_NEAR(a.width, 50, 1e-3);
  EXPECT_NEAR(b.x, 90 + 50 + 10, 1e-3);
  // The preferred widths and the gap use 120 of 300. The spare 180 goes to the one child with a
  // flexible width: 60 + 180 = 240.
  EXPECT_NEAR(b.width, 300 - 50 - 10, 1e-3) << "the flexible child takes the rest";
  EXPECT_NEAR(b.height, 50, 1e-3);
}

TEST(LayoutGroups, AGridFillsRowsFromItsStartCornerAndAFitterGrowsTheContent) {
  UiScene scene;
  // 340 is just three cells of 100 and two gaps of 20. The height of 10 is too small on purpose,
  // so that the fitter has to replace it.
  engine::Object* grid = scene.Panel("Grid", nullptr, {0, 0}, {340, 10}, false);
  RectTransform* gridRect = grid->GetComponent<RectTransform>();
  // Pinned by its top edge, so the content grows downwards and the first row stays at y 700.
  gridRect->SetPivot({0.5f, 1});
  gridRect->SetAnchoredPosition({0, 300});
  auto* group = grid->AddComponent<GridLayoutGroup>();
  group->cellSize = {100, 80};
  group->spacing = {20, 10};
  group->constraint = GridConstraint::FixedColumnCount;
  group->constraintCount = 3;
  grid->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  for (int i = 0; i < 5; ++i) scene.Panel("Cell" + std::to_string(i), grid, {0, 0}, {10, 10});
  scene.Frame();

  EXPECT_NEAR(gridRect->Height(), 80 * 2 + 10, 1e-3) << "two rows";
  const float left = 240 - 170, top = 400 + 300;
  for (int i = 0; i < 5; ++i) {
    const render::Rect r = grid->FindChild("Cell" + std::to_string(i))->GetComponent<RectTransform>()->ScreenRect();
    // Columns are 120 apart and rows 90. Cell 4 falls in column 1 of row 1, so it starts at x 190
    // with its top at 610.
    EXPECT_NEAR(r.x, left + (i % 3) * 120, 1e-3) << i;
    EXPECT_NEAR(r.YMax(), top - (i / 3) * 90, 1e-3) << i;
    EXPECT_NEAR(r.width, 100, 1e-3);
  }

  group->startCorner = GridCorner::UpperRight;
  scene.Frame();
  const render::Rect first = grid->FindChild("Cell0")->GetComponent<RectTransform>()->ScreenRect();
  // The first cell now takes the place of the third column, at x 310.
  EXPECT_NEAR(first.x, left + 240, 1e-3) << "filled from the right";
}

TEST(LayoutGroups, ASteadyLayoutWritesNoPlacement) {
  UiScene scene;
  engine::Object* list = scene.Panel("Content", nullptr, {0, 0}, {300, 500}, false);
  list->AddComponent<VerticalLayoutGroup>();
  engine::Object* item = scene.Panel("Item", list, {0, 0}, {50, 40});
  scene.Frame();
  // Read after the first frame, which is the one that places the item.
  const auto version = item->TransformVersion();
  scene.Frame();
  scene.Frame();
  EXPECT_EQ(item->TransformVersion(), version) << "nothing moved, so renderers and physics see no change";
}

TEST(UiClasses, SceneDataCanMakeWidgetsByName) {
  // Must come before the lookups below, which find a class by its registered name.
  RegisterUiClasses();
  UiScene scene;
  engine::Object* o = scene.engine.CreateObject("Made", scene.canvasObject);
  for (const char* name : {"RectTransform", "Image", "Button", "VerticalLayoutGroup", "TouchSurface"}) {
    const engine::ClassInfo* info = engine::ClassInfo::Find(name);
    // Stops the test here, since the next line uses the pointer.
    ASSERT_NE(info, nullptr) << name;
    o->AddComponentInstance(info->Create());
  }
  scene.Frame();
  EXPECT_NE(o->GetComponent<Button>(), nullptr);
  // The button and the touch surface sit on the same object, but the ray cast reports the image,
  // the part that is drawn.
  EXPECT_EQ(scene.Ui().Raycast(scene.Screen({0, 0})), o->GetComponent<Image>());
}

}  // namespace
}  // namespace platform::ui::test
