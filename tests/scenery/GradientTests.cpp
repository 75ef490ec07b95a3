/*
 * Checks how Gradient recolours the vertices of a UI mesh. The first four cases build a
 * VertexHelper by hand, pass it straight to ModifyMesh and read the colours back. The last one
 * goes through the Image, whose BuildMesh has to apply the gradient that sits on the same object.
 */
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/VertexHelper.h"
#include "scenery/Gradient.h"
#include "tests/core/GameFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace scenery::test {
namespace {

using platform::render::Color32;

// A gradient from black (bottom / left) to white (top / right) on an image widget.
class GradientFixture : public core::test::GameFixture {
 protected:
  void SetUp() override {
    platform::engine::Object* label = e.CreateObject("Banner");
    image = label->AddComponent<platform::ui::Image>();
    gradient = label->AddComponent<Gradient>();
    // The start colour belongs to the highest coordinate and the end colour to the lowest, so the
    // greys rise with y or x.
    gradient->StartColor = platform::engine::Color::White();
    gradient->EndColor = platform::engine::Color::Black();
  }
  // Vertices at (x, y) in white, as a widget builds them.
  static platform::ui::VertexHelper At(const std::vector<platform::engine::Vector2>& points) {
    platform::ui::VertexHelper helper;
    for (auto p : points) helper.AddVertex({{p.x, p.y, 0}, Color32(255, 255, 255, 255), {0, 0}});
    return helper;
  }
  // Reads red alone, which is enough while both colours are greys with equal channels.
  static std::vector<int> Greys(const platform::ui::VertexHelper& helper) {
    std::vector<int> out;
    for (const auto& v : helper.Vertices()) out.push_back(v.color.r);
    return out;
  }

  platform::engine::Engine e;
  platform::ui::Image* image = nullptr;
  Gradient* gradient = nullptr;
};

TEST_F(GradientFixture, VerticesBlendByTheirPlaceAlongTheAxisShiftedByTheOffset) {
  struct Case {
    Gradient::Type type;
    float offset;
    std::vector<int> greys;  // of the vertices at y (or x) = -10, 0, 5, 10
  };
  // The points span 20 units, so their shares are 0, 0.5, 0.75 and 1. The offset is subtracted and
  // the result held within 0 to 1: with 0.5 the point at 5 gets 0.25, and 63.75 rounds to 64; with
  // -0.5 it gets 1.25, held at 1, so 255.
  const Case cases[] = {
      {Gradient::Type::Vertical, 0, {0, 128, 191, 255}},
      {Gradient::Type::Vertical, 0.5f, {0, 0, 64, 128}},
      {Gradient::Type::Vertical, -0.5f, {128, 255, 255, 255}},
      {Gradient::Type::Horizontal, 0, {0, 128, 191, 255}},
  };
  for (const Case& c : cases) {
    gradient->GradientType = c.type;
    gradient->Offset = c.offset;
    const bool vertical = c.type == Gradient::Type::Vertical;
    // The other coordinate gets uneven values such as -7 and 100, so a blend along the wrong axis
    // would give different greys.
    auto place = [vertical](float a, float other) { return vertical ? platform::engine::Vector2{other, a} : platform::engine::Vector2{a, other}; };
    auto helper = At({place(-10, 3), place(0, -7), place(5, 1), place(10, 100)});
    gradient->ModifyMesh(helper);
    EXPECT_EQ(Greys(helper), c.greys) << (vertical ? "vertical" : "horizontal") << " offset " << c.offset;
  }
}

TEST_F(GradientFixture, ColoursBlendChannelByChannelIncludingAlpha) {
  gradient->StartColor = {1, 0, 0, 1};
  gradient->EndColor = {0, 0, 1, 0};
  // Only y differs and the type is left unset, so the expected colours need Vertical as the
  // default. The middle point takes half of each channel, 127.5 rounded to 128.
  auto helper = At({{0, 0}, {0, 2}, {0, 4}});
  gradient->ModifyMesh(helper);
  EXPECT_EQ(helper.GetVertex(0).color, Color32(0, 0, 255, 0));
  EXPECT_EQ(helper.GetVertex(1).color, Color32(128, 0, 128, 128));
  EXPECT_EQ(helper.GetVertex(2).color, Color32(255, 0, 0, 255));
}

TEST_F(GradientFixture, VerticesAllOnOneLineTakeTheEndColour) {
  // Equal y values make the extent zero, so no share can be divided out; the case pins the result
  // to the end colour.
  auto helper = At({{-5, 2}, {5, 2}, {0, 2}});
  gradient->ModifyMesh(helper);
  EXPECT_EQ(Greys(helper), (std::vector<int>{0, 0, 0}));
  for (const auto& v : helper.Vertices()) EXPECT_EQ(v.color.a, 255);
}

TEST_F(GradientFixture, AnUnknownTypeAnOffWidgetOrNoVerticesLeaveTheMeshAlone) {
  gradient->GradientType = static_cast<Gradient::Type>(7);
  auto helper = At({{0, 0}, {0, 10}});
  gradient->ModifyMesh(helper);
  EXPECT_EQ(Greys(helper), (std::vector<int>{255, 255}));

  gradient->GradientType = Gradient::Type::Vertical;
  // ModifyMesh is called directly, so the component itself has to honour its enabled state.
  gradient->SetEnabled(false);
  gradient->ModifyMesh(helper);
  EXPECT_EQ(Greys(helper), (std::vector<int>{255, 255}));

  gradient->SetEnabled(true);
  platform::ui::VertexHelper empty;
  gradient->ModifyMesh(empty);
  EXPECT_EQ(empty.VertexCount(), 0);
}

TEST_F(GradientFixture, TheWidgetBuildsItsVerticesWithTheGradientAndRebuildsWhenItIsSwitched) {
  platform::ui::VertexHelper built;
  image->BuildMesh(built);
  ASSERT_GT(built.VertexCount(), 0);
  int lowest = 255, highest = 0;
  for (const auto& v : built.Vertices()) {
    lowest = std::min<int>(lowest, v.color.r);
    highest = std::max<int>(highest, v.color.r);
  }
  EXPECT_EQ(lowest, 0);
  EXPECT_EQ(highest, 255);

  const auto version = image->MeshVersion();
  gradient->SetEnabled(false);
  EXPECT_GT(image->MeshVersion(), version) << "the label is drawn again without its gradient";
  // The helper still holds the gradient's vertices, so this passes only if BuildMesh replaces them
  // instead of appending.
  image->BuildMesh(built);
  for (const auto& v : built.Vertices()) EXPECT_EQ(v.color.r, 255);
}

}  // namespace
}  // namespace scenery::test
