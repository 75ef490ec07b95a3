// The board pieces on character and board models: the spare board shown while boards are in stock
// and none is ridden, the board's look taken from the board in use, and the extra part copied in.

#include "core/Modules.h"
#include "platform/engine/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "runner/AddChangeMesh.h"
#include "runner/ChangeMeshHoverboard.h"
#include "runner/CheckUseSkis.h"
#include "tests/core/GameFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace runner::test {
namespace {

constexpr float kStep = 0.02f;

class CheckUseSkisTest : public core::test::GameFixture {};

// Walks one character through stock without a board, a board ridden, the board gone, and an empty
// stock. The spare is judged anew in each frame, so every change needs a frame before it shows.
TEST_F(CheckUseSkisTest, TheSpareBoardShowsOnlyWithBoardsInStockAndNoneAtTheBone) {
  platform::engine::Engine e;
  platform::engine::Object* character = e.CreateObject("Character");
  platform::engine::Object* bone = e.CreateObject("BoneSkis", character);
  platform::engine::Object* spare = e.CreateObject("SpareSkis", character);
  auto* check = character->AddComponent<CheckUseSkis>();
  check->boneControllSkis = bone;
  check->meshShowSkis = spare;
  core::Modules::totalSkis = 2;
  // Turned off by hand, so the first frame has to switch it on.
  spare->SetActive(false);
  e.Frame(kStep);
  EXPECT_TRUE(spare->ActiveSelf());
  // Any child of the bone counts as a ridden board here; the test adds a plain object with no
  // board component.
  platform::engine::Object* ridden = e.CreateObject("Skis", bone);
  e.Frame(kStep);
  EXPECT_FALSE(spare->ActiveSelf()) << "a board is attached at the bone";
  e.Destroy(ridden);
  // Two frames, because a destroyed object can remain under the bone until the end of the frame,
  // and the check after that is the one that finds the bone empty.
  e.Frame(kStep);
  e.Frame(kStep);
  EXPECT_TRUE(spare->ActiveSelf());
  core::Modules::totalSkis = 0;
  e.Frame(kStep);
  EXPECT_FALSE(spare->ActiveSelf()) << "no board in stock";
}

class ChangeMeshHoverboardTest : public core::test::GameFixture {};

TEST_F(ChangeMeshHoverboardTest, TheBoardInUseGivesItsMeshAndMaterialAndAnUnknownOneChangesNothing) {
  platform::engine::Engine e;
  platform::engine::Object* board = e.CreateObject("Board");
  auto* renderer = board->AddComponent<platform::render::MeshRenderer>();
  auto original = std::make_shared<platform::render::Mesh>(platform::render::Mesh::CreateBox());
  renderer->SetMesh(original);
  auto mesh2 = std::make_shared<platform::render::Mesh>(platform::render::Mesh::CreateQuad());
  auto material2 = std::make_shared<platform::render::Material>();
  // The unknown code goes first, while the renderer still has its original mesh. The other way
  // round, the mesh from 002 would already be in place and the check for no change would fail.
  for (const char* code : {"009", "002"}) {
    core::Modules::codeSkisUse = code;
    platform::engine::Object* holder = e.CreateObject("Change", board);
    // The holder stays inactive while the component is added and its list filled; activating it
    // afterwards lets the component start with the records in place.
    holder->SetActive(false);
    auto* change = holder->AddComponent<ChangeMeshHoverboard>();
    // The second 002 record is empty on purpose: if a later match won, the renderer would end up
    // without a mesh.
    change->listHoverboard = {{"001", nullptr, nullptr}, {"002", mesh2, material2}, {"002", nullptr, nullptr}};
    holder->SetActive(true);
    if (std::string(code) == "009") {
      EXPECT_EQ(renderer->GetMesh(), original) << "no record for the board";
    } else {
      EXPECT_EQ(renderer->GetMesh(), mesh2) << "the first record of the board";
      EXPECT_EQ(renderer->GetMaterial(), material2.get());
    }
  }
}

TEST(AddChangeMesh, ACopyOfTheTemplateGoesUnderItsObjectAtStart) {
  platform::engine::Engine e;
  platform::engine::Object* part = e.CreateObject("Part");
  // A child inside the template shows whether the copy takes the whole hierarchy and not just the
  // top object.
  e.CreateObject("Inner", part);
  platform::engine::Object* owner = e.CreateObject("Owner");
  owner->AddComponent<AddChangeMesh>()->objectCheck = part;
  e.Frame(kStep);
  ASSERT_EQ(owner->ChildCount(), 1u);
  // Finding the template itself here would mean that it had been moved under the owner instead of
  // copied.
  EXPECT_NE(owner->Child(0), part);
  EXPECT_NE(owner->Child(0)->FindChild("Inner"), nullptr);
  e.Frame(kStep);
  EXPECT_EQ(owner->ChildCount(), 1u) << "once";
}

}  // namespace
}  // namespace runner::test
