/*
 * Covers what an Object offers by itself: finding children, placement in the world, changing
 * parents, ids and calling component methods by name. Each test builds a small hierarchy in its
 * own engine and reads the results back, mostly without running a frame. Where a call is meant to
 * be refused, an ExpectErrors object naming the message is created just before it.
 */
#include "TestComponents.h"
#include "tests/platform/testing/ExpectErrors.h"

#include <gtest/gtest.h>

namespace platform::engine::test {

namespace {

TEST(ObjectTest, ChildLookupIsDirectAndDescendantSearchIsDepthFirstInChildOrder) {
  Engine e;
  Object* root = e.CreateObject("Root");
  Object* a = e.CreateObject("A", root);
  // The deeper of the two Targets sits under the first child, so a breadth-first search would
  // return the one under B instead.
  Object* aDeep = e.CreateObject("Target", e.CreateObject("A1", a));
  Object* b = e.CreateObject("B", root);
  e.CreateObject("Target", b);

  EXPECT_EQ(root->FindChild("A"), a);
  EXPECT_EQ(root->FindChild("Target"), nullptr) << "FindChild looks at direct children only";
  EXPECT_EQ(root->FindDescendant("Target"), aDeep) << "the first child's subtree is searched before the next sibling";
  EXPECT_EQ(root->FindPath("A/A1/Target"), aDeep);
  EXPECT_EQ(root->FindPath("A/Missing"), nullptr);
}

TEST(ObjectTest, WorldPlacementFollowsTheParent) {
  Engine e;
  Object* parent = e.CreateObject("P");
  parent->SetPosition({10, 0, 0});
  parent->SetEulerAngles({0, 90, 0});
  parent->SetLocalScale({2, 2, 2});
  Object* child = e.CreateObject("C", parent);
  child->SetLocalPosition({0, 0, 1});

  const Vector3 p = child->Position();
  EXPECT_NEAR(p.x, 12, 1e-4);  // local +z, scaled by 2, turned 90 degrees onto +x
  EXPECT_NEAR(p.z, 0, 1e-4);

  parent->SetPosition({0, 5, 0});
  EXPECT_NEAR(child->Position().y, 5, 1e-4) << "the cached world placement is refreshed when the parent moves";

  // Sets a world position on a child whose parent is turned and scaled, so the value has to be
  // converted to local terms and come back unchanged.
  child->SetPosition({1, 2, 3});
  const Vector3 back = child->Position();
  EXPECT_NEAR(back.x, 1, 1e-4);
  EXPECT_NEAR(back.y, 2, 1e-4);
  EXPECT_NEAR(back.z, 3, 1e-4);
}

TEST(ObjectTest, ReparentingKeepsOrResetsTheWorldPlacement) {
  Engine e;
  Object* a = e.CreateObject("A");
  a->SetPosition({5, 0, 0});
  Object* b = e.CreateObject("B");
  b->SetPosition({0, 0, 7});
  Object* c = e.CreateObject("C", a);
  c->SetLocalPosition({1, 0, 0});

  // Keeping the world placement rewrites the local one: c stays at (6, 0, 0), so under b at (0, 0,
  // 7) its local position becomes (6, 0, -7).
  c->SetParent(b, true);
  EXPECT_NEAR(c->Position().x, 6, 1e-4);
  EXPECT_NEAR(c->Position().z, 0, 1e-4);

  // The local x of 6 is now read relative to a at x 5, which moves c to 11 in the world.
  c->SetParent(a, false);
  EXPECT_NEAR(c->LocalPosition().x, 6, 1e-4) << "without keeping, the local values stay as they are";
  EXPECT_NEAR(c->Position().x, 11, 1e-4);

  c->SetParent(nullptr, true);
  EXPECT_EQ(c->Parent(), nullptr);
  EXPECT_NEAR(c->Position().x, 11, 1e-4);
  a->SetParent(c);  // fine: c is no longer under a
  EXPECT_EQ(a->Parent(), c);
  platform::test::ExpectErrors cycle("C cannot become a child of its own descendant");
  // Accepting this would make a loop of parents with no root; the refusal leaves c without a
  // parent, as it was.
  c->SetParent(a);  // refused: a is now c's child
  EXPECT_EQ(c->Parent(), nullptr);
}

TEST(ObjectTest, InstanceIdsAreUniqueAndLookupsForgetDestroyedObjects) {
  Engine e;
  Object* a = e.CreateObject("A");
  Object* b = e.CreateObject("B");
  EXPECT_NE(a->InstanceId(), b->InstanceId());
  const int id = a->InstanceId();
  EXPECT_EQ(e.FindObjectById(id), a);
  // No frame runs before the lookup: an object marked for destruction without a delay is no longer
  // found by id.
  e.Destroy(a);
  EXPECT_EQ(e.FindObjectById(id), nullptr);
}

TEST(ObjectTest, MessagesByNameReachEveryComponentThatHasTheMethod) {
  std::vector<std::string> log;  // outlives the engine, whose teardown still logs
  Engine e;
  Object* o = e.CreateObject("O");
  auto* r1 = o->AddComponent<Recorder>();
  r1->tag = "one";
  r1->log = &log;
  // Sits between the two Recorders without an Add method, so the message must pass over it and
  // still reach the second one.
  o->AddComponent<Counter>();
  auto* r2 = o->AddComponent<Recorder>();
  r2->tag = "two";
  r2->log = &log;
  log.clear();

  EXPECT_TRUE(o->SendMessage("Add", Value(3)));
  EXPECT_EQ(log, (std::vector<std::string>{"one.Add3", "two.Add3"}));
  EXPECT_EQ(r1->total, 3);

  {
    // The inner scope ends the expected error before the next message is sent.
    platform::test::ExpectErrors misspelt("message NoSuchMethod has no receiver");  // a misspelt name is reported
    EXPECT_FALSE(o->SendMessage("NoSuchMethod"));
  }
  // The text "12" becomes the number 12, and the earlier 3 brings the total to 15.
  EXPECT_TRUE(o->SendMessage("Add", Value::FromText("12")));
  EXPECT_EQ(r1->total, 15) << "script words convert to the method's argument type";
}

TEST(ObjectTest, ACallByNameReachesOneComponentAndAMisspeltNameIsReported) {
  Engine e;
  auto* r = e.CreateObject("O")->AddComponent<Recorder>();
  EXPECT_TRUE(r->CallMethod("Add", Value(4)));
  EXPECT_EQ(r->total, 4);
  platform::test::ExpectErrors misspelt("Recorder has no method Ad to call");
  // A refused call must not run anything, so total keeps its 4.
  EXPECT_FALSE(r->CallMethod("Ad", Value(4)));
  EXPECT_EQ(r->total, 4);
}

}  // namespace
}  // namespace platform::engine::test
