// Labels with resizeTextForBestFit as the desktop renderer draws them: the size chosen for the label's
// rectangle, kept while nothing changes and chosen again after a change of text, rectangle or fields.

#include "platform/gl/UiBatch.h"
#include "platform/ui/Text.h"
#include "tests/platform/testing/AllocationCounter.h"
#include "tests/platform/ui/UiTestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace platform::ui::test {
namespace {

const std::string kNote =
    "While running, you will see different items on your way. Pick them up, if you collect the neccessary number, "
    "you will be rewarded with the gift as shown above.";

// Starts inside out, so the first vertex sets all four edges through min and max. If no glyph is
// drawn, the width and height stay negative.
struct Box {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  float Width() const { return x1 - x0; }
  float Height() const { return y1 - y0; }
  // Compares all four edges, so text of the right size in the wrong place fails too. The tests use
  // it to tell font sizes apart: the same text in the same rectangle at the same size must give
  // the same box.
  bool Near(const Box& o, float tolerance) const {
    return std::abs(x0 - o.x0) <= tolerance && std::abs(x1 - o.x1) <= tolerance && std::abs(y0 - o.y0) <= tolerance &&
           std::abs(y1 - o.y1) <= tolerance;
  }
};

// The screen box of every glyph the batch drew.
Box GlyphBox(const gl::UiBatch& batch) {
  Box b;
  for (const gl::UiRange& range : batch.Ranges()) {
    // Ranges drawn with other pictures, such as plain panels, would widen the box beyond the text.
    if (range.picture != gl::UiPicture::GlyphAtlas) continue;
    for (std::uint32_t i = range.firstIndex; i < range.firstIndex + range.indexCount; ++i) {
      // A range names a run of indices, not of vertices, so each corner is looked up through the
      // index list.
      const gl::UiVertex& v = batch.Vertices()[batch.Indices()[i]];
      b.x0 = std::min(b.x0, v.position[0]);
      b.y0 = std::min(b.y0, v.position[1]);
      b.x1 = std::max(b.x1, v.position[0]);
      b.y1 = std::max(b.y1, v.position[1]);
    }
  }
  return b;
}

// Filled by position in braces, so the order of the fields matters. Leaving out the later ones
// gives a plain label with best fit off, which is how Plain uses it.
struct LabelSetUp {
  std::string text;
  engine::Vector2 size;
  int fontSize = 14;
  bool bestFit = false;
  int minSize = 10, maxSize = 40;
};

// One label alone on a 480 x 800 screen (canvas scale 1), centred, drawn once.
class DrawnLabel {
 public:
  explicit DrawnLabel(const LabelSetUp& setUp) {
    engine::Object* o = scene.Panel("Label", nullptr, {0, 0}, setUp.size, false);
    label = o->AddComponent<Text>();
    label->fontSize = setUp.fontSize;
    label->alignment = TextAnchor::MiddleCenter;
    label->resizeTextForBestFit = setUp.bestFit;
    label->resizeTextMinSize = setUp.minSize;
    label->resizeTextMaxSize = setUp.maxSize;
    label->SetText(setUp.text);
    // The label has been drawn once when the constructor ends, so a test's own call to Draw is
    // already the second frame.
    Draw();
  }
  Box Draw() {
    // The frame runs before the batch is built, so changes made to the label since the last call
    // are in the returned box.
    scene.Frame();
    batch.Build(scene.engine);
    return GlyphBox(batch);
  }

  test::UiScene scene{480, 800};
  gl::UiBatch batch;
  Text* label = nullptr;
};

class BestFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without fonts no glyphs would be drawn and the boxes would mean nothing, so each test is
    // skipped instead of failing.
    if (!gl::UiBatch().HasFonts()) GTEST_SKIP() << "Noto Sans is not installed";
  }
  // The reference for the fitted labels: the same text and rectangle, drawn with best fit off at a
  // fixed font size.
  static Box Plain(const std::string& text, engine::Vector2 size, int fontSize) {
    return DrawnLabel({text, size, fontSize}).Draw();
  }
};

TEST_F(BestFitTest, LabelsAreDrawnAtTheSizeThatFitsTheirRectangle) {
  enum class Expect { Max, Min, Between };
  struct Case {
    const char* name;
    LabelSetUp setUp;
    Expect expect;
  };
  const std::vector<Case> cases = {
      {"ShortTextGrowsToTheMax", {"Tap to play", {300, 80}, 14, true, 10, 40}, Expect::Max},
      {"LongNoteShrinksIntoItsRectangle", {kNote, {300, 120}, 30, true, 10, 40}, Expect::Between},
      {"TextThatCannotFitStaysAtMinAndWraps", {kNote, {60, 20}, 30, true, 12, 40}, Expect::Min},
      {"MaxBelowMinCountsAsMin", {"Tap to play", {300, 80}, 14, true, 18, 5}, Expect::Min},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Box fitted = DrawnLabel(c.setUp).Draw();
    // Brings the bounds into usable order as the label is expected to: the minimum is at least 1
    // and the maximum at least the minimum. For 18 and 5 both become 18, so both references are
    // drawn at 18.
    const int low = std::max(1, c.setUp.minSize), high = std::max(low, c.setUp.maxSize);
    const Box atMin = Plain(c.setUp.text, c.setUp.size, low);
    const Box atMax = Plain(c.setUp.text, c.setUp.size, high);
    switch (c.expect) {
      case Expect::Max: EXPECT_TRUE(fitted.Near(atMax, 0.01f)); break;
      case Expect::Min: EXPECT_TRUE(fitted.Near(atMin, 0.01f)); break;
      case Expect::Between:
        // The exact size chosen for the note is not fixed here. It only has to lie strictly
        // between the bounds, which shows as a text block taller than at 10 and lower than at 40.
        EXPECT_GT(fitted.Height(), atMin.Height());
        EXPECT_LT(fitted.Height(), atMax.Height());
        // Inside the label's rectangle (centred on the screen), glyph ink only a little past it.
        EXPECT_GE(fitted.x0, 240 - 150 - 1.0f);
        EXPECT_LE(fitted.x1, 240 + 150 + 1.0f);
        EXPECT_GE(fitted.y0, 400 - 60 - 4.0f);
        EXPECT_LE(fitted.y1, 400 + 60 + 4.0f);
        EXPECT_GT(atMax.Height(), 120) << "at the largest size the note would run out of its rectangle";
        break;
    }
  }
}

TEST_F(BestFitTest, TheChoiceIsKeptWhileNothingChangesAndMadeAgainAfterAChange) {
  DrawnLabel drawn({kNote, {300, 120}, 30, true, 10, 40});
  const Box first = drawn.Draw();
  // A copy, because the next Build replaces the batch's own vertices.
  const std::vector<gl::UiVertex> vertices = drawn.batch.Vertices();
  {
    // Two draws have already happened, so the buffers have their size and the glyphs are known.
    // The counted block holds just one idle frame and one build.
    platform::test::AllocationCounter counter;
    drawn.scene.Frame();
    drawn.batch.Build(drawn.scene.engine);
    EXPECT_EQ(counter.Count(), 0) << "an unchanged label is not laid out again";
  }
  // Checked first, so that the loop can index both lists. The positions are then compared exactly,
  // without tolerance, since a kept layout has no reason to differ even by rounding.
  ASSERT_EQ(drawn.batch.Vertices().size(), vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    ASSERT_EQ(drawn.batch.Vertices()[i].position[0], vertices[i].position[0]) << i;
    ASSERT_EQ(drawn.batch.Vertices()[i].position[1], vertices[i].position[1]) << i;
  }

  // A shorter text grows back to the largest size.
  drawn.label->SetText("Pick them up");
  // The reference is drawn at 40, the label's maximum size.
  EXPECT_TRUE(drawn.Draw().Near(Plain("Pick them up", {300, 120}, 40), 0.01f));
  // A narrower rectangle makes it shrink.
  drawn.label->GetRectTransform()->SetSizeDelta({90, 120});
  const Box narrow = drawn.Draw();
  // At 40 the words need more height in a box 90 wide, so a lower block shows that a smaller size
  // was picked.
  EXPECT_LT(narrow.Height(), Plain("Pick them up", {90, 120}, 40).Height());
  EXPECT_LE(narrow.Width(), 90 + 2.0f);
  // Fields set directly (as a script's "set Text.resizeTextMaxSize" does) count from the next frame.
  drawn.label->GetRectTransform()->SetSizeDelta({300, 120});
  drawn.label->resizeTextMaxSize = 20;
  EXPECT_TRUE(drawn.Draw().Near(Plain("Pick them up", {300, 120}, 20), 0.01f));
  drawn.label->resizeTextForBestFit = false;
  // The label was set up with font size 30, which best fit leaves untouched while it chooses other
  // sizes.
  EXPECT_TRUE(drawn.Draw().Near(Plain("Pick them up", {300, 120}, 30), 0.01f)) << "back at its own font size";
  // Guards the comparisons above: Near must be able to tell two different layouts of this label
  // apart.
  EXPECT_FALSE(first.Near(narrow, 0.01f));
}

TEST(LabelLayoutFields, DirectChangesMarkTheVerticesOnceAndIdleFramesDoNot) {
  test::UiScene scene;
  Text* label = scene.Panel("Label", nullptr, {0, 0}, {100, 40}, false)->AddComponent<Text>();
  label->SetText("SCORE");
  scene.Frame();
  scene.Frame();
  // Read after two frames, so the work of the first layout is not counted as a change.
  const std::uint64_t settled = label->MeshVersion();
  scene.Frame();
  EXPECT_EQ(label->MeshVersion(), settled);

  struct Change {
    const char* name;
    void (*apply)(Text&);
  };
  // The changes pile up on one label, and best fit is switched on before its bounds change, so the
  // bounds are in use by then. NaN is there because it never equals itself: a plain comparison
  // with the last seen value would report a change in every frame.
  const std::vector<Change> changes = {
      {"fontSize", [](Text& t) { t.fontSize += 3; }},
      {"alignment", [](Text& t) { t.alignment = TextAnchor::LowerRight; }},
      {"lineSpacing", [](Text& t) { t.lineSpacing = 1.5f; }},
      {"lineSpacingNotANumber", [](Text& t) { t.lineSpacing = std::nanf(""); }},
      {"wrapLines", [](Text& t) { t.wrapLines = !t.wrapLines; }},
      {"bestFit", [](Text& t) { t.resizeTextForBestFit = true; }},
      {"minSize", [](Text& t) { t.resizeTextMinSize = 4; }},
      {"maxSize", [](Text& t) { t.resizeTextMaxSize = 90; }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    const std::uint64_t before = label->MeshVersion();
    c.apply(*label);
    scene.Frame();
    EXPECT_GT(label->MeshVersion(), before);
    const std::uint64_t after = label->MeshVersion();
    // A second frame without any change must leave the version alone. From the NaN entry on, the
    // spacing stays NaN, so the later entries repeat that check as well.
    scene.Frame();
    EXPECT_EQ(label->MeshVersion(), after) << "nothing changed since";
  }
}

TEST(LabelLayoutFields, BestFitBoundsAreUsable) {
  struct Case {
    int min, max;
    int expectedMin, expectedMax;
  };
  // A minimum of 0 or -7 is raised to 1, and a maximum below the minimum is raised to it: 30 and
  // 20 give 30 and 30, while -7 and -3 give 1 and 1.
  const std::vector<Case> cases = {{10, 40, 10, 40}, {0, 40, 1, 40}, {-7, -3, 1, 1}, {30, 20, 30, 30}, {5, 5, 5, 5}};
  // Needs no scene or object, as the two bounds are worked out from the fields alone.
  Text t;
  for (const Case& c : cases) {
    t.resizeTextMinSize = c.min;
    t.resizeTextMaxSize = c.max;
    EXPECT_EQ(t.BestFitMinSize(), c.expectedMin) << c.min << ".." << c.max;
    EXPECT_EQ(t.BestFitMaxSize(), c.expectedMax) << c.min << ".." << c.max;
  }
}

}  // namespace
}  // namespace platform::ui::test
