/*
 * Drives sliders, text fields and scroll lists with a simulated finger, and checks the meshes that
 * labels and images build. Each press, move or release on UiScene queues one input event and runs
 * one frame of 1/60 second, so its effect can be read straight after the call. Widget callbacks
 * land in the scene's recorder, whose lists show both the values sent and how often a widget
 * notified. The mesh tests call BuildMesh directly without running a frame, then look at single
 * vertices or at the summed triangle area.
 */
#include "tests/platform/ui/UiTestScene.h"

#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/VertexHelper.h"
#include "platform/ui/VertexModifier.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform::ui::test {
namespace {

// The track is 200 units wide and centred on the canvas, so value 0 lies at x = -100 and value 1
// at x = 100.
class SliderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Object* o = scene.Panel("Sensitivity", nullptr, {0, 0}, {200, 40});
    slider = o->AddComponent<Slider>();
    engine::Object* fillArea = scene.Panel("Fill Area", o, {0, 0}, {200, 40}, false);
    // The fill has no size of its own, so its width comes from its anchors alone: with the right
    // anchor at 0.75 it is 0.75 * 200 = 150.
    engine::Object* fill = scene.Panel("Fill", fillArea, {0, 0}, {0, 0});
    slider->fillRect = fill->GetComponent<RectTransform>();
    slider->AddOnValueChanged(scene.recorderObject, "OnValue");
    scene.Frame();
  }
  // Fractions outside 0 to 1 are allowed and give points beyond the track's ends; 1.3 lands at x =
  // 160.
  engine::Vector2 Along(float fraction) { return scene.Screen({-100 + 200 * fraction, 0}); }

  UiScene scene;
  Slider* slider = nullptr;
};

TEST_F(SliderTest, PressAndDragSetTheValueAndStretchTheFill) {
  scene.Press(Along(0.25f));
  EXPECT_NEAR(slider->GetValue(), 0.25f, 1e-4);
  scene.Move(Along(0.6f));
  scene.Move(Along(1.3f));  // past the end: held at the maximum
  EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);
  // The value comes from where the finger is, not from its travel, so the overshoot to 1.3 leaves
  // no offset behind.
  scene.Move(Along(0.75f));
  scene.Release(Along(0.75f));
  EXPECT_NEAR(slider->GetValue(), 0.75f, 1e-4);
  ASSERT_FALSE(scene.recorder->values.empty());
  EXPECT_NEAR(scene.recorder->values.back(), 0.75f, 1e-4);
  EXPECT_NEAR(slider->fillRect->AnchorMax().x, 0.75f, 1e-4);
  EXPECT_NEAR(slider->fillRect->Width(), 150, 1e-3) << "the fill covers three quarters of the track";
}

TEST_F(SliderTest, WholeNumbersRoundAndRepeatedValuesDoNotNotify) {
  slider->SetRange(0, 100);
  slider->SetWholeNumbers(true);
  // Drops anything the change of range may have reported, so the list checked below holds only
  // what the finger caused.
  scene.recorder->values.clear();
  // 0.604 of 100 is 60.4 and the later 0.6041 is 60.41. Both round to 60, so the move must not add
  // a second entry.
  scene.Press(Along(0.604f));
  EXPECT_FLOAT_EQ(slider->GetValue(), 60);
  scene.Move(Along(0.6041f));  // the same whole number
  scene.Release(Along(0.6041f));
  EXPECT_EQ(scene.recorder->values, (std::vector<float>{60}));
  slider->SetValue(std::nanf(""));
  EXPECT_FLOAT_EQ(slider->GetValue(), 60) << "not a number is ignored";
}

// The recorder is not cleared first, so this also requires that the fixture's set-up notifies
// nothing.
TEST_F(SliderTest, ALockedSliderDoesNotMove) {
  slider->SetInteractable(false);
  scene.Press(Along(0.8f));
  scene.Move(Along(0.9f));
  scene.Release(Along(0.9f));
  EXPECT_FLOAT_EQ(slider->GetValue(), 0);
  EXPECT_TRUE(scene.recorder->values.empty());
}

// The field is centred at y = 100 and 60 high, so it spans y from 70 to 130: a tap at (0, 100)
// hits it and one at (0, -200) misses.
class InputFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Object* o = scene.Panel("RoomName", nullptr, {0, 100}, {300, 60});
    field = o->AddComponent<InputField>();
    label = scene.Panel("Text", o, {0, 0}, {300, 60}, false)->AddComponent<Text>();
    field->textComponent = label;
    field->SetCharacterLimit(5);
    field->AddOnEndEdit(scene.recorderObject, "OnEndEdit");
    scene.Frame();
  }
  UiScene scene;
  InputField* field = nullptr;
  Text* label = nullptr;
};

TEST_F(InputFieldTest, TypedTextGoesToTheFieldBeingEditedAndReturnEndsTheEdit) {
  // This text must be dropped, not saved up: the text checked after the tap contains no "ab".
  scene.Ui().QueueTextInput("ab");
  scene.Frame();
  EXPECT_EQ(field->GetText(), "") << "typing before the field is clicked goes nowhere";

  scene.Tap(scene.Screen({0, 100}));
  ASSERT_TRUE(field->IsFocused());
  // Seven characters arrive. The limit of five keeps "héllo" and the backspace then removes the o.
  // If the limit were applied after the backspace, "héllo" would remain, so the order of the queue
  // matters.
  scene.Ui().QueueTextInput("h\xc3\xa9llo!!");  // é is one character
  scene.Ui().QueueBackspace();
  scene.Frame();
  EXPECT_EQ(field->GetText(), "h\xc3\xa9ll") << "five characters at most, then one rubbed out";
  EXPECT_EQ(label->GetText(), field->GetText());

  scene.Ui().QueueSubmit();
  scene.Frame();
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(scene.recorder->edits, (std::vector<std::string>{"h\xc3\xa9ll"}));
}

TEST_F(InputFieldTest, BrokenAndControlInputIsDroppedAndAPressElsewhereEndsTheEdit) {
  scene.Tap(scene.Screen({0, 100}));
  // 0xff is never valid and 0xc3 needs a continuation byte, which "(" is not, so 0xc3 goes but "("
  // stays. The bytes ed a0 80 would encode the surrogate U+D800, which UTF-8 forbids. With the
  // control characters gone, "a(b" is left.
  scene.Ui().QueueTextInput(std::string("a\xff\xc3(b\x1b\r\n\xed\xa0\x80", 11));  // bad bytes, escape, surrogate
  scene.Frame();
  EXPECT_EQ(field->GetText(), "a(b");

  scene.Tap(scene.Screen({0, -200}));
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(scene.recorder->edits, (std::vector<std::string>{"a(b"}));
}

// The content is 1000 high in a view of 400, so it can travel from 0 at the top to 1000 - 400 =
// 600 at the end. Moving the finger up raises the content's y.
TEST(ScrollRectMotion, AFlungListGlidesSlowsAndComesToRestInsideItsBounds) {
  UiScene scene;
  ScrollRect* scroll = scene.MakeScrollList({300, 400}, 1000);
  RectTransform* content = scroll->content;
  scene.Frame();

  // A quick upward flick of 150 pixels over five frames.
  const engine::Vector2 start = scene.Screen({0, 0});
  scene.Press(start);
  // Each move runs a frame, so 30 pixels a step is a speed of 1800 pixels a second, well above the
  // 500 asked for below.
  for (int i = 1; i <= 5; ++i) scene.Move(start + engine::Vector2{0, 30.0f * i});
  scene.Release(start + engine::Vector2{0, 150});
  const float atRelease = content->AnchoredPosition().y;
  // The drag starts once the finger has moved past the drag threshold, so the first 30 pixels are not dragged.
  EXPECT_GE(atRelease, 120 - 1e-3f);
  EXPECT_GT(scroll->Velocity().y, 500) << "the flick's speed carries on";

  float previous = atRelease;
  bool slowed = false;
  // Runs until the speed is exactly zero, for at most 600 frames or ten seconds. The i < 2 part
  // forces two frames even if the speed is already zero.
  for (int i = 0; i < 600 && (scroll->Velocity().y != 0 || i < 2); ++i) {
    const float speedBefore = scroll->Velocity().y;
    scene.Frame();
    EXPECT_GE(content->AnchoredPosition().y, previous - 1e-3f) << "it keeps going the same way";
    if (scroll->Velocity().y < speedBefore) slowed = true;
    previous = content->AnchoredPosition().y;
  }
  EXPECT_TRUE(slowed);
  EXPECT_EQ(scroll->Velocity().y, 0) << "it came to rest";
  EXPECT_GT(content->AnchoredPosition().y, atRelease + 50);
  EXPECT_LE(content->AnchoredPosition().y, 600 + 1e-3f) << "the content's end does not pass the view's";
}

TEST(ScrollRectMotion, ContentPulledPastItsEndSpringsBack) {
  UiScene scene;
  ScrollRect* scroll = scene.MakeScrollList({300, 400}, 1000);
  RectTransform* content = scroll->content;
  scene.Frame();

  const engine::Vector2 start = scene.Screen({0, 0});
  scene.Press(start);
  for (int i = 1; i <= 10; ++i) scene.Move(start - engine::Vector2{0, 20.0f * i});  // pull the top down, past its end
  const float pulled = content->AnchoredPosition().y;
  EXPECT_LT(pulled, -10);
  EXPECT_GT(pulled, -200) << "an elastic view gives less than the finger's travel";
  // Lifts at the point of the last move, so the release adds no travel of its own.
  scene.Release(start - engine::Vector2{0, 200});
  // Two seconds of frames. The position may be 0.01 off, but the speed must be exactly zero, so
  // the spring has to finish rather than creep.
  for (int i = 0; i < 120; ++i) scene.Frame();
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.01f);
  EXPECT_EQ(scroll->Velocity().y, 0);
}

// A modifier in the way a label gradient works: recolours the vertices from bottom to top.
class TestGradient : public engine::Behaviour<TestGradient>, public VertexModifier {
 public:
  static constexpr const char* kClassName = "TestGradient";
  // The sign of y tells top from bottom only for a rectangle centred on its own origin, as in the
  // test below. GetVertex fills a local copy here, so the change counts only once SetVertex writes
  // it back.
  void ModifyMesh(VertexHelper& helper) override {
    for (int i = 0; i < helper.VertexCount(); ++i) {
      UIVertex v = helper.GetVertex(i);
      v.color = v.position.y > 0 ? render::Color32{255, 0, 0, 255} : render::Color32{0, 0, 255, 255};
      helper.SetVertex(i, v);
    }
  }
};

TEST(VertexModifiers, ALiveModifierRecoloursTheWidgetsVertices) {
  UiScene scene;
  engine::Object* o = scene.Panel("Title", nullptr, {0, 0}, {200, 50}, false);
  auto* text = o->AddComponent<Text>();
  auto* gradient = o->AddComponent<TestGradient>();
  VertexHelper helper;
  text->BuildMesh(helper);
  ASSERT_EQ(helper.VertexCount(), 4);
  EXPECT_EQ(helper.GetVertex(0).color, (render::Color32{0, 0, 255, 255}));  // bottom-left
  EXPECT_EQ(helper.GetVertex(1).color, (render::Color32{255, 0, 0, 255}));  // top-left

  gradient->SetEnabled(false);
  // Reuses the helper that holds the recoloured mesh, so vertex 1 reads white only if building
  // replaces the old vertices.
  text->BuildMesh(helper);
  EXPECT_EQ(helper.GetVertex(1).color, (render::Color32{255, 255, 255, 255})) << "a disabled modifier is skipped";
}

// Area of the triangles a filled image is drawn with.
float DrawnArea(const VertexHelper& h) {
  float area = 0;
  const auto idx = h.Indices();
  // Writing the bound as t + 2 < size avoids an unsigned wrap-around when there are no indices; an
  // empty mesh then has area 0.
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    const engine::Vector3 a = h.GetVertex(idx[t]).position, b = h.GetVertex(idx[t + 1]).position, c = h.GetVertex(idx[t + 2]).position;
    // Half the cross product of two edges. The absolute value ignores winding, so overlapping or
    // flipped triangles add to the sum instead of cancelling out.
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

TEST(ImageFill, FilledImagesCoverTheirFillAmount) {
  UiScene scene;
  auto* image = scene.Panel("Timer", nullptr, {0, 0}, {100, 100})->GetComponent<Image>();
  image->SetType(ImageType::Filled);
  VertexHelper helper;
  // The radial amounts are angles at which the share of the angle equals the share of the area.
  // For example, 0.125 of a full turn is 45 degrees, a triangle with legs of 50 and an area of
  // 1250, one eighth of 10000.
  const struct { FillMethod method; float amount; } cases[] = {
      {FillMethod::Horizontal, 0.3f}, {FillMethod::Vertical, 0.7f}, {FillMethod::Radial360, 0.25f},
      {FillMethod::Radial360, 0.125f}, {FillMethod::Radial360, 0.5f}, {FillMethod::Radial180, 0.5f}, {FillMethod::Radial90, 1.0f},
      {FillMethod::Radial360, 0.0f},
  };
  for (const auto& c : cases) {
    // Direction changes which part is drawn but not how much, so both must give the same area.
    for (bool clockwise : {true, false}) {
      image->SetFillMethod(c.method);
      image->SetFillAmount(c.amount);
      image->SetFillClockwise(clockwise);
      image->BuildMesh(helper);
      EXPECT_NEAR(DrawnArea(helper), 10000 * c.amount, 1) << static_cast<int>(c.method) << " " << c.amount;
    }
  }

  // A 2:1 sprite keeping its proportions in the square: 100 x 50, centred; half a bar is 50 x 50.
  image->SetSprite(render::Sprite::Create(std::make_shared<render::Texture2D>(64, 32)));
  image->preserveAspect = true;
  image->SetFillMethod(FillMethod::Horizontal);
  image->SetFillAmount(0.5f);
  image->SetFillOrigin(1);
  image->BuildMesh(helper);
  EXPECT_NEAR(DrawnArea(helper), 2500, 1e-2);
  EXPECT_EQ(helper.GetVertex(0).position, (engine::Vector3{0, -25, 0})) << "the right half, from the centre";
  // The cut edge samples the middle of the texture: a fill crops the sprite rather than squeezing
  // it into the smaller bar.
  EXPECT_NEAR(helper.GetVertex(0).uv.x, 0.5f, 1e-5);
}

TEST(ImageSliced, BordersKeepTheirSizeAndShrinkTogetherWhenTooWide) {
  UiScene scene;
  auto* image = scene.Panel("Background", nullptr, {0, 0}, {200, 100})->GetComponent<Image>();
  auto sprite = render::Sprite::Create(std::make_shared<render::Texture2D>(40, 40));
  sprite->border = {10, 10, 10, 10};
  image->SetSprite(sprite);
  image->SetType(ImageType::Sliced);
  VertexHelper helper;
  image->BuildMesh(helper);
  // Nine quads with four vertices each; neighbours do not share vertices.
  ASSERT_EQ(helper.VertexCount(), 36);
  EXPECT_NEAR(DrawnArea(helper), 200 * 100, 1e-2);
  // Borders of 10 put this corner at -100 + 10 = -90 and -50 + 10 = -40, and 10 of the texture's
  // 40 pixels is 0.25.
  const UIVertex corner = helper.GetVertex(2);  // the bottom-left quad's top-right corner
  EXPECT_EQ(corner.position, (engine::Vector3{-90, -40, 0}));
  EXPECT_NEAR(corner.uv.x, 0.25f, 1e-5);

  // Two borders of 10 do not fit in a width of 10, so each shrinks to 5 and they meet at -5 + 5 =
  // 0. Unshrunk they would cross, and the columns would add up to 10 + 10 + 10 = 30 wide, an area
  // of 3000 instead of 1000.
  image->GetRectTransform()->SetSizeDelta({10, 100});
  image->BuildMesh(helper);
  EXPECT_NEAR(DrawnArea(helper), 10 * 100, 1e-2) << "still covers the rectangle, no inverted middle";
  EXPECT_NEAR(helper.GetVertex(2).position.x, 0, 1e-4) << "the side borders share the width";
}

}  // namespace
}  // namespace platform::ui::test
