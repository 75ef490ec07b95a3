/*
 * Exercises Engine::Instantiate on small hierarchies whose components point at each other. The
 * tests build an original, copy it, then compare the two to see which references were redirected,
 * which values carried over and which callbacks ran. Visibility matters throughout, since a copy
 * wakes when it first becomes active in its hierarchy.
 */
#include "TestComponents.h"

#include <gtest/gtest.h>

namespace platform::engine::test {

namespace {

TEST(CopyTest, ReferencesInsideTheCopyPointIntoTheCopyAndOthersStay) {
  Engine e;
  Object* templates = e.CreateObject("Templates");
  templates->SetActive(false);  // templates are kept hidden
  Object* outside = e.CreateObject("Outside");

  // The coin is active in itself and hidden just through Templates, so a copy placed without that
  // parent comes out visible.
  Object* original = e.CreateObject("Coin", templates);
  Object* model = e.CreateObject("Model", original);
  auto* counter = model->AddComponent<Counter>();
  auto* linker = original->AddComponent<Linker>();
  linker->target = model;
  linker->counter = counter;
  // One entry for each case the copying must tell apart: an object inside the hierarchy, one
  // outside it, and null.
  linker->many = {model, outside, nullptr};

  Object* copy = e.Instantiate(*original, {1, 2, 3}, Quaternion::Identity());
  EXPECT_EQ(copy->Name(), "Coin(Clone)");
  EXPECT_TRUE(copy->ActiveInHierarchy()) << "a copy of a hidden template is shown once it is placed";
  EXPECT_NEAR(copy->Position().y, 2, 1e-5);

  auto* copiedLinker = copy->GetComponent<Linker>();
  ASSERT_NE(copiedLinker, nullptr);
  Object* copiedModel = copy->FindChild("Model");
  ASSERT_NE(copiedModel, nullptr);
  EXPECT_NE(copiedModel, model);
  EXPECT_EQ(copiedLinker->target, copiedModel);
  EXPECT_EQ(copiedLinker->counter, copiedModel->GetComponent<Counter>());
  ASSERT_EQ(copiedLinker->many.size(), 3u);
  EXPECT_EQ(copiedLinker->many[0], copiedModel);
  EXPECT_EQ(copiedLinker->many[1], outside) << "a reference outside the copied hierarchy is kept";
  EXPECT_EQ(copiedLinker->many[2], nullptr);
  EXPECT_EQ(linker->target, model) << "the original is untouched";
}

TEST(CopyTest, CopiesKeepFieldValuesAndGetTheirOwnCallbacks) {
  std::vector<std::string> log;  // outlives the engine, whose teardown still logs
  Engine e;
  Object* original = e.CreateObject("T");
  original->SetActive(false);
  auto* r = original->AddComponent<Recorder>();
  r->tag = "copy";
  r->total = 41;
  // The log pointer and the tag are copied along with total, which is why the copy's callbacks
  // later appear in this same list as copy.Awake and copy.OnEnable.
  r->log = &log;
  e.CreateObject("Child", original)->SetLocalPosition({0, 0, 5});

  Object* parent = e.CreateObject("Parent");
  parent->SetPosition({10, 0, 0});
  Object* copy = e.Instantiate(*original, parent);
  EXPECT_FALSE(copy->ActiveSelf()) << "a hidden original gives a hidden copy";
  EXPECT_TRUE(log.empty());
  copy->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"copy.Awake", "copy.OnEnable"}));
  EXPECT_EQ(copy->GetComponent<Recorder>()->total, 41);
  // Child has a local x of 0, so its world x of 10 comes wholly from Parent.
  EXPECT_NEAR(copy->FindChild("Child")->Position().x, 10, 1e-5) << "local placement is kept under the new parent";
  EXPECT_EQ(copy->Parent(), parent);
}

}  // namespace
}  // namespace platform::engine::test
