// Models a character wears for a power-up: copied from their template onto the bone of the body,
// taken off, and put on again from the hidden ones taken off before.

#include "core/ItemAddHero.h"
#include "core/Modules.h"
#include "platform/engine/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "tests/core/GameFixture.h"
#include "tests/platform/testing/AllocationCounter.h"

#include <gtest/gtest.h>

namespace core::test {
namespace {

constexpr float kStep = 0.02f;

class WornModelTest : public GameFixture {
 protected:
  void SetUp() override {
    runner = e.CreateObject("Runner");
    bone = e.CreateObject("Feet", e.CreateObject("Body", runner));
    shoe = e.CreateObject("ShoeTemplate");
    shoe->SetLocalScale({2, 2, 2});
    shoe->AddComponent<ItemAddHero>()->setupItem = {{"N01", "Feet", {0.25f, 0.05f, 0}, {0, 90, 0}, {0.5f, 0.5f, 0.5f}}};
    e.CreateObject("Sole", shoe)->AddComponent<platform::render::MeshRenderer>();
  }
  platform::engine::Object* Wear() { return Modules::SetModelUseItem(runner, "N01", shoe, "ShoeLeft", true); }
  size_t Worn() const {
    size_t n = 0;
    for (size_t i = 0; i < bone->ChildCount(); ++i) n += bone->Child(i)->Name() == "ShoeLeft";
    return n;
  }

  platform::engine::Engine e;
  platform::engine::Object* runner = nullptr;
  platform::engine::Object* bone = nullptr;
  platform::engine::Object* shoe = nullptr;
};

TEST_F(WornModelTest, AModelTakenOffIsPutOnAgainWithTheTemplatesPlacement) {
  platform::engine::Object* first = Wear();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Parent(), bone);
  const int id = first->InstanceId();
  Modules::RemoveModelUseItem(runner, "ShoeLeft");
  e.Frame(kStep);
  EXPECT_EQ(Modules::GetChildObject(runner, "ShoeLeft"), nullptr) << "taken off the runner at once";
  EXPECT_FALSE(first->ActiveInHierarchy());

  // A hidden renderer (the runner was hidden while it wore the model) shows again on the next wear.
  first->Child(0)->GetComponent<platform::render::MeshRenderer>()->SetEnabled(false);
  platform::engine::Object* again = Wear();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->InstanceId(), id) << "the same copy, not a new one";
  EXPECT_EQ(again->Parent(), bone);
  EXPECT_TRUE(again->ActiveInHierarchy());
  EXPECT_TRUE(again->Child(0)->GetComponent<platform::render::MeshRenderer>()->Enabled());
  EXPECT_EQ(again->Name(), "ShoeLeft");
  EXPECT_NEAR(again->LocalPosition().x, 0.25f, 1e-5f);
  EXPECT_NEAR(again->LocalScale().x, 1.0f, 1e-5f) << "the template's scale times the body's, not squared again";
  EXPECT_EQ(Worn(), 1u);
}

TEST_F(WornModelTest, TwoWornAtOnceAreTwoCopiesAndEachComesBack) {
  platform::engine::Object* a = Wear();
  platform::engine::Object* b = Wear();
  ASSERT_NE(a, b);
  Modules::RemoveModelUseItem(runner, "ShoeLeft");
  Modules::RemoveModelUseItem(runner, "ShoeLeft");
  EXPECT_EQ(Worn(), 0u);
  platform::engine::Object* c = Wear();
  platform::engine::Object* d = Wear();
  EXPECT_TRUE((c == a && d == b) || (c == b && d == a)) << "both parked copies are used before a new one is made";
}

// The game reset parks a copy of each power-up model and makes room on the bones, so the first
// pickup of a run takes no memory for its model.
TEST_F(WornModelTest, ModelsParkedAtTheResetAreWornWithoutANewCopy) {
  Modules::itemShoeLeft = shoe;
  Modules::itemMagnet = e.CreateObject("NoPlacements");  // not a wearable model: nothing parked for it
  Modules::ParkModelsUseItem(e);
  Modules::ParkModelsUseItem(e);  // once per template, whoever asks again
  Modules::ReserveRoomUseItem(runner, "N01", nullptr);
  const platform::engine::Object* holder = nullptr;  // a hidden root
  for (size_t i = 0; i < e.RootCount(); ++i) {
    if (e.Root(i)->Name() == "ParkedModels") holder = e.Root(i);
  }
  ASSERT_NE(holder, nullptr);
  ASSERT_EQ(holder->ChildCount(), 1u);
  const int parked = holder->Child(0)->InstanceId();
  // The renderers' list of a fresh engine grows with its first few; a game's has long had room.
  for (int i = 0; i < 4; ++i) e.CreateObject("Warm")->AddComponent<platform::render::MeshRenderer>()->GetObject().SetActive(false);
  platform::engine::Object* worn = nullptr;
  {
    platform::test::AllocationCounter counter;
    worn = Wear();
    EXPECT_EQ(counter.Count(), 0) << "worn from the parked copy, on a bone with room for it";
  }
  ASSERT_NE(worn, nullptr);
  EXPECT_EQ(worn->InstanceId(), parked);
  EXPECT_EQ(worn->Parent(), bone);
  EXPECT_TRUE(worn->ActiveInHierarchy());
  EXPECT_NEAR(worn->LocalScale().x, 1.0f, 1e-5f);
  Modules::itemShoeLeft = Modules::itemMagnet = nullptr;
}

TEST_F(WornModelTest, AModelWhoseTemplateIsGoneIsDestroyedNotKept) {
  platform::engine::Object* worn = Wear();
  const int id = worn->InstanceId();
  e.Destroy(shoe);
  e.Frame(kStep);
  Modules::RemoveModelUseItem(runner, "ShoeLeft");
  e.Frame(kStep);
  EXPECT_EQ(e.FindObjectById(id), nullptr);
}

TEST_F(WornModelTest, ARunnerDestroyedWithItsModelsOnLeavesTheTemplateUsable) {
  Wear();
  e.Destroy(runner);
  e.Frame(kStep);
  runner = e.CreateObject("Runner");
  bone = e.CreateObject("Feet", runner);
  platform::engine::Object* worn = Wear();
  ASSERT_NE(worn, nullptr);
  EXPECT_EQ(worn->Parent(), bone);
}

}  // namespace
}  // namespace core::test
