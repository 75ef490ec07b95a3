/*
 * Builds small widget trees, turns them into screen quads with UiBatch and reads the vertices,
 * indices and ranges back, without drawing anything. A test adds widgets to the fixture's scene,
 * calls scene.Frame() once, then batch.Build(scene.engine). Later changes to a label or its
 * modifier are followed by Build alone, so Build has to notice them itself. Ranges come out in
 * draw order and index into one shared vertex list. Tests that look at glyph quads skip themselves
 * when the batch has no fonts.
 */
#include "platform/gl/UiBatch.h"

#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"
#include "platform/ui/VertexHelper.h"
#include "platform/ui/VertexModifier.h"
#include "tests/platform/testing/AllocationCounter.h"
#include "tests/platform/ui/UiTestScene.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace platform::gl::test {
namespace {

// A small gradient: vertices above the widget's pivot take `top`, the others `bottom`.
class TwoTone : public engine::Behaviour<TwoTone>, public ui::VertexModifier {
 public:
  static constexpr const char* kClassName = "TwoTone";
  static void Register(engine::ClassBuilder<TwoTone>&) {}
  // Overwrites the colour instead of multiplying it, so the widget's own colour is lost while the
  // modifier is on. A vertex at exactly y = 0 counts as bottom.
  void ModifyMesh(ui::VertexHelper& helper) override {
    for (ui::UIVertex& v : helper.Vertices()) v.color = v.position.y > 0 ? top : bottom;
  }
  // Public and mutable, so a test can change the tones after a first build and see whether the
  // next build picks them up.
  render::Color32 top{255, 0, 0, 255};
  render::Color32 bottom{0, 0, 255, 255};
};

// Starts inside out, so the first vertex replaces all four edges. A range with no indices leaves
// it inside out.
struct Box {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

// Goes through the indices, so only vertices the range really draws count. The indices are used as
// positions in the whole batch's vertex list, with no base added per range.
Box BoundsOf(const UiBatch& batch, const UiRange& range) {
  Box b;
  for (std::uint32_t i = range.firstIndex; i < range.firstIndex + range.indexCount; ++i) {
    const UiVertex& v = batch.Vertices()[batch.Indices()[i]];
    b.x0 = std::min(b.x0, v.position[0]);
    b.y0 = std::min(b.y0, v.position[1]);
    b.x1 = std::max(b.x1, v.position[0]);
    b.y1 = std::max(b.y1, v.position[1]);
  }
  return b;
}

class UiBatchTest : public ::testing::Test {
 protected:
  // The last argument, false, leaves the object without a picture of its own. That is why a panel
  // and a label make two ranges in the tests, not three.
  ui::Text* Label(const std::string& text, engine::Vector2 position, engine::Vector2 size) {
    engine::Object* o = scene.Panel("Label", nullptr, position, size, false);
    auto* label = o->AddComponent<ui::Text>();
    label->fontSize = 30;
    label->alignment = ui::TextAnchor::MiddleCenter;
    label->SetText(text);
    return label;
  }
  // The centre of this screen is (240, 400). Widgets placed at {0, 0} are centred there, and the
  // expected edges below are worked out from that point.
  ui::test::UiScene scene{480, 800};
  UiBatch batch;
};

// The panel is 100 by 50 around (240, 400), so its edges fall at 240 ± 50 = 190 and 290, and at
// 400 ± 25 = 375 and 425.
TEST_F(UiBatchTest, ImagesAndTextsBecomeScreenQuadsInDrawOrder) {
  if (!batch.HasFonts()) GTEST_SKIP() << "Noto Sans is not installed";
  engine::Object* panel = scene.Panel("Panel", nullptr, {0, 0}, {100, 50});
  panel->GetComponent<ui::Image>()->SetColor({1, 0, 0, 1});
  Label("Tap to play", {0, 0}, {300, 60});
  scene.Frame();
  batch.Build(scene.engine);
  ASSERT_EQ(batch.Ranges().size(), 2u);
  const UiRange& image = batch.Ranges()[0];
  EXPECT_EQ(image.picture, UiPicture::White);
  const Box b = BoundsOf(batch, image);
  EXPECT_NEAR(b.x0, 190, 0.01);
  EXPECT_NEAR(b.x1, 290, 0.01);
  EXPECT_NEAR(b.y0, 375, 0.01);
  EXPECT_NEAR(b.y1, 425, 0.01);
  EXPECT_EQ(batch.Vertices()[0].color, (render::Color32{255, 0, 0, 255}));
  const UiRange& text = batch.Ranges()[1];
  EXPECT_EQ(text.picture, UiPicture::GlyphAtlas);
  // "Tap to play" has 11 characters, two of them spaces, which leaves 9 quads of two triangles: 54
  // indices.
  EXPECT_EQ(text.indexCount, 9u * 6) << "one quad per glyph with ink: the space has none";
  const Box t = BoundsOf(batch, text);
  // Centred in the label's rectangle, both ways.
  EXPECT_NEAR((t.x0 + t.x1) / 2, 240, 6);
  // The tolerance is loose because the box is measured round the letters' quads, and tall letters
  // and descenders need not balance about the middle of the line.
  EXPECT_NEAR((t.y0 + t.y1) / 2, 400, 8);
  // The label is 300 wide round x = 240, so its rectangle runs from 90 to 390 and the text has to
  // stay strictly inside it.
  EXPECT_GT(t.x0, 90);
  EXPECT_LT(t.x1, 390);
}

// Four pictures are made and two survive: the inactive one and the one with alpha 0 add no
// vertices. The overlay is created before "Under", so creation order alone would put blue first;
// its sortingOrder of 5 moves it to the end.
TEST_F(UiBatchTest, HiddenAndClearWidgetsAreLeftOutAndHigherCanvasesDrawLast) {
  engine::Object* hidden = scene.Panel("Hidden", nullptr, {0, 0}, {10, 10});
  hidden->SetActive(false);
  scene.Panel("Clear", nullptr, {0, 0}, {10, 10})->GetComponent<ui::Image>()->SetColor({1, 1, 1, 0});
  engine::Object* overlay = scene.engine.CreateObject("Overlay");
  overlay->AddComponent<ui::Canvas>()->sortingOrder = 5;
  engine::Object* top = scene.engine.CreateObject("Top", overlay);
  // This object comes straight from the engine and not from scene.Panel, so it needs its rectangle
  // and size set by hand.
  ui::RectTransform::Ensure(*top)->SetSizeDelta({20, 20});
  top->AddComponent<ui::Image>()->SetColor({0, 0, 1, 1});
  scene.Panel("Under", nullptr, {100, 0}, {20, 20})->GetComponent<ui::Image>()->SetColor({0, 1, 0, 1});
  scene.Frame();
  batch.Build(scene.engine);
  // Two quads of four corners each. Vertex 0 therefore belongs to the first widget drawn and
  // vertex 4 to the second.
  ASSERT_EQ(batch.Vertices().size(), 8u);
  EXPECT_EQ(batch.Vertices()[0].color, (render::Color32{0, 255, 0, 255}));
  EXPECT_EQ(batch.Vertices()[4].color, (render::Color32{0, 0, 255, 255}));
}

TEST_F(UiBatchTest, AnUnchangedLabelKeepsItsGlyphsAndAChangedOneIsShapedAgain) {
  if (!batch.HasFonts()) GTEST_SKIP() << "Noto Sans is not installed";
  ui::Text* label = Label("123", {0, 0}, {200, 60});
  scene.Frame();
  batch.Build(scene.engine);
  batch.Build(scene.engine);  // the atlas may have grown on the first build
  // A copy, because the next Build refills the batch's own list and a reference would compare that
  // list with itself.
  const std::vector<UiVertex> first = batch.Vertices();
  batch.Build(scene.engine);
  ASSERT_EQ(batch.Vertices().size(), first.size());
  // Compares raw bytes, so every field of the vertices has to repeat exactly, not just positions
  // within a tolerance.
  EXPECT_EQ(std::memcmp(batch.Vertices().data(), first.data(), first.size() * sizeof(UiVertex)), 0);
  label->SetText("12345");
  // There is no scene.Frame() in between: Build itself must see that the text changed. Five digits
  // give 5 quads, 20 vertices, where "123" gave 12.
  batch.Build(scene.engine);
  EXPECT_EQ(batch.Vertices().size(), 5u * 4);
}

// A quarter of the 200 wide bar is 50. The fill has to show in the geometry itself, since only the
// vertex positions are measured.
TEST_F(UiBatchTest, FillAmountShortensAFilledBar) {
  engine::Object* bar = scene.Panel("Bar", nullptr, {0, 0}, {200, 20});
  auto* image = bar->GetComponent<ui::Image>();
  image->SetType(ui::ImageType::Filled);
  image->SetFillMethod(ui::FillMethod::Horizontal);
  image->SetFillAmount(0.25f);
  scene.Frame();
  batch.Build(scene.engine);
  ASSERT_EQ(batch.Ranges().size(), 1u);
  const Box b = BoundsOf(batch, batch.Ranges()[0]);
  EXPECT_NEAR(b.x1 - b.x0, 50, 0.01);
}

}  // namespace
}  // namespace platform::gl::test

namespace platform::gl::test {
namespace {

TEST_F(UiBatchTest, ASteadyInterfaceIsBatchedWithoutAllocating) {
  for (int i = 0; i < 20; ++i) {
    scene.Panel("Panel" + std::to_string(i), nullptr, {static_cast<float>(i * 10 - 100), 0}, {8, 8});
  }
  engine::Object* overlay = scene.engine.CreateObject("Overlay");
  // An extra canvas with nothing on it, so the measured build also has to put canvases in order
  // without allocating.
  overlay->AddComponent<ui::Canvas>()->sortingOrder = -1;
  Label("Score 000123", {0, 200}, {300, 60});
  scene.Frame();
  // The first builds may allocate while buffers grow and glyphs are prepared. Only the build after
  // them is measured, so the counter must be created after this loop.
  for (int i = 0; i < 3; ++i) batch.Build(scene.engine);
  platform::test::AllocationCounter counter;
  batch.Build(scene.engine);
  EXPECT_EQ(counter.Count(), 0);
}

}  // namespace
}  // namespace platform::gl::test

namespace platform::gl::test {
namespace {

// The view is 100 square round (240, 400), so its clip ends at x = 190 and 290 and at y = 350 and
// 450. The ranges are View, Line, Deep and After; "Inner" has a mask but no picture and adds none.
TEST_F(UiBatchTest, WidgetsUnderAMaskCarryItsScreenRectangle) {
  engine::Object* view = scene.Panel("View", nullptr, {0, 0}, {100, 100});
  view->AddComponent<ui::RectMask2D>();
  scene.Panel("Line", view, {0, 80}, {100, 40});  // half of it scrolled out of the view
  engine::Object* inner = scene.Panel("Inner", view, {0, 0}, {60, 60}, false);
  inner->AddComponent<ui::RectMask2D>();
  scene.Panel("Deep", inner, {0, 0}, {200, 10});
  scene.Panel("After", nullptr, {0, 0}, {10, 10});
  scene.Frame();
  batch.Build(scene.engine);
  ASSERT_EQ(batch.Ranges().size(), 4u);
  EXPECT_FALSE(batch.Ranges()[0].clip.active) << "the mask's own picture is not cut";
  const UiClip& line = batch.Ranges()[1].clip;
  EXPECT_TRUE(line.active);
  EXPECT_NEAR(line.x0, 190, 0.01);
  EXPECT_NEAR(line.y1, 450, 0.01);
  // "Deep" is 200 wide, but its clip is that of the 60 wide inner mask: 240 ± 30 = 210 and 270.
  // The inner mask lies wholly within the view, so the intersection is the inner rectangle.
  const UiClip& deep = batch.Ranges()[2].clip;
  EXPECT_NEAR(deep.x0, 210, 0.01) << "nested masks intersect";
  EXPECT_NEAR(deep.x1, 270, 0.01);
  // A widget outside the masked subtree must not inherit the clip of the one drawn before it.
  EXPECT_FALSE(batch.Ranges()[3].clip.active);
}

// The colours a modifier writes are the colours drawn, for images and labels alike, and a label
// follows a change of its modifier's settings without being shaped again.
TEST_F(UiBatchTest, VertexModifiersColourImagesAndLabels) {
  if (!batch.HasFonts()) GTEST_SKIP() << "Noto Sans is not installed";
  engine::Object* panel = scene.Panel("Panel", nullptr, {0, -200}, {100, 50});
  panel->AddComponent<TwoTone>();
  ui::Text* label = Label("Gradient", {0, 100}, {300, 60});
  auto* labelTone = label->GetObject().AddComponent<TwoTone>();
  scene.Frame();
  batch.Build(scene.engine);
  batch.Build(scene.engine);  // the atlas may have grown on the first build
  ASSERT_EQ(batch.Ranges().size(), 2u);
  // Counts per index, not per vertex, so a corner shared by two triangles counts twice. That makes
  // the sum comparable with indexCount.
  auto coloursOf = [&](const UiRange& range, int& red, int& blue) {
    red = blue = 0;
    for (std::uint32_t i = range.firstIndex; i < range.firstIndex + range.indexCount; ++i) {
      const render::Color32 c = batch.Vertices()[batch.Indices()[i]].color;
      red += c == render::Color32{255, 0, 0, 255};
      blue += c == render::Color32{0, 0, 255, 255};
    }
  };
  for (const UiRange& range : batch.Ranges()) {
    int red = 0, blue = 0;
    coloursOf(range, red, blue);
    EXPECT_GT(red, 0) << "picture " << static_cast<int>(range.picture);
    EXPECT_GT(blue, 0);
    EXPECT_EQ(red + blue, static_cast<int>(range.indexCount)) << "every vertex as the modifier wrote it";
  }
  // Both tones become green, so whichever corner comes first in the index list has to be green.
  // Neither SetText nor Frame is called.
  labelTone->top = labelTone->bottom = {0, 255, 0, 255};
  batch.Build(scene.engine);
  const UiRange& text = batch.Ranges()[1];
  ASSERT_EQ(text.picture, UiPicture::GlyphAtlas);
  EXPECT_EQ(batch.Vertices()[batch.Indices()[text.firstIndex]].color, (render::Color32{0, 255, 0, 255}));
  // The test never set the label's colour, so white is its default. It can only return if the
  // build starts from the label's own colour and not from what the modifier wrote last time.
  labelTone->SetEnabled(false);
  batch.Build(scene.engine);
  EXPECT_EQ(batch.Vertices()[batch.Indices()[batch.Ranges()[1].firstIndex]].color, (render::Color32{255, 255, 255, 255}))
      << "off again: the label's own colour";
}

}  // namespace
}  // namespace platform::gl::test
