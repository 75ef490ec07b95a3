/*
 * Pins down when the engine calls a component's callbacks and in what order, from waking to
 * destruction. Recorder components append "tag.Callback" strings to a log shared through the
 * fixture; a test drives frames, then takes the log and compares the sequence. Small helper
 * components destroy or reparent objects from within a callback, to check that the engine copes
 * with changes made while it is walking its objects. Pausing through the time scale separates game
 * time from the number of frames run.
 */
#include "TestComponents.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace platform::engine::test {

namespace {

// Destroys its victim during Update: the rest of the frame still sees it.
class Killer : public Behaviour<Killer> {
 public:
  static constexpr const char* kClassName = "Killer";
  // Asks for the destruction again in each frame it runs, as victim is never cleared, so a test
  // should stop running frames with a live Killer once the victim is gone.
  void Update() override { GetObject().GetEngine().Destroy(victim); }
  Object* victim = nullptr;
};

// Takes another object down at once from its own OnDestroy (a destruction inside a destruction).
class Taker : public Behaviour<Taker> {
 public:
  static constexpr const char* kClassName = "Taker";
  void OnDestroy() override { GetObject().GetEngine().DestroyImmediate(other); }
  Object* other = nullptr;
};

class LifecycleTest : public ::testing::Test {
 protected:
  // Adds a Recorder and makes its log read as if it had been attached from the start. On a hidden
  // object nothing is noted by hand, because Awake and OnEnable are still to come and will be
  // logged when they run.
  Recorder* Add(Object* o, const std::string& tag) {
    auto* r = o->AddComponent<Recorder>();
    r->tag = tag;
    r->log = &log;
    // Awake and OnEnable ran inside AddComponent, before the log was attached: note them by hand.
    if (o->ActiveInHierarchy()) {
      log.push_back(tag + ".Awake");
      log.push_back(tag + ".OnEnable");
    }
    return r;
  }
  // Hands over the entries and leaves the log empty, so each check sees just the calls made since
  // the previous Take.
  std::vector<std::string> Take() { return std::exchange(log, {}); }

  // Must stay declared above e: members are destroyed in reverse order, so the engine goes first
  // and its last callbacks still find a live log.
  std::vector<std::string> log;  // outlives the engine, whose teardown still logs
  Engine e;
};

TEST_F(LifecycleTest, FirstFrameRunsStartBeforeStepsAndUpdatesInOrder) {
  Object* o = e.CreateObject("O");
  Add(o, "a");
  Take();
  e.Frame(0.02);  // exactly one physics step
  // Start comes even before the first physics step and is absent from the second frame, which is
  // also too short for a FixedUpdate.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  e.Frame(0.01);  // no step
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, HidingAndShowingFiresDisableAndEnableDownTheHierarchy) {
  Object* parent = e.CreateObject("P");
  Object* child = e.CreateObject("C", parent);
  Add(parent, "p");
  Add(child, "c");
  Tick(e);
  Take();

  parent->SetActive(false);
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_EQ(Take(), (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
  Tick(e);
  EXPECT_TRUE(Take().empty()) << "hidden objects get no per-frame calls";

  // Nothing is logged for this call, as the child was already inactive through its parent. The
  // next Take covers both calls and still holds p.OnEnable alone.
  child->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"p.OnEnable"})) << "a child hidden by itself stays hidden";
  child->SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnEnable"}));
}

TEST_F(LifecycleTest, AwakeWaitsUntilTheObjectIsFirstActive) {
  Object* hidden = e.CreateObject("H");
  hidden->SetActive(false);
  // Added directly instead of through Add: the object is hidden, so the log is in place before
  // Awake runs and no entry has to be noted by hand.
  auto* r = hidden->AddComponent<Recorder>();
  r->log = &log;
  r->tag = "h";
  EXPECT_TRUE(Take().empty());
  hidden->SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"h.Awake", "h.OnEnable"}));
  hidden->SetActive(false);
  hidden->SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"h.OnDisable", "h.OnEnable"})) << "Awake runs once";
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyOnceEnabled) {
  Object* o = e.CreateObject("O");
  Recorder* r = Add(o, "a");
  // Disabled before any frame has run, so Start is still pending. The Take below drops the entries
  // for waking and disabling.
  r->SetEnabled(false);
  Take();
  Tick(e, 3);
  EXPECT_TRUE(Take().empty()) << "a disabled component does not start";
  r->SetEnabled(true);
  Tick(e);
  const auto got = Take();
  // Guards the two indexed reads below. Update entries may follow them, so the size is not checked
  // exactly.
  ASSERT_GE(got.size(), 2u);
  EXPECT_EQ(got[0], "a.OnEnable");
  EXPECT_EQ(got[1], "a.Start");
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  Object* o = e.CreateObject("O");
  Object* child = e.CreateObject("C", o);
  Add(o, "o");
  Add(child, "c");
  Tick(e);
  Take();

  auto* k = e.CreateObject("K")->AddComponent<Killer>();
  k->victim = o;
  // Read the id while the object exists; after the frame o dangles and the id is the one way left
  // to ask about it.
  const int id = o->InstanceId();
  e.Frame(0.01);
  const auto got = Take();
  // o's own Update may run before or after the killer's; both LateUpdates run, then the teardown.
  EXPECT_NE(std::find(got.begin(), got.end(), "o.LateUpdate"), got.end());
  // The teardown alone makes four entries, so stepping back four from the end stays inside the
  // list. Hiding runs over the whole subtree before the first OnDestroy, with the parent ahead of
  // the child in both passes.
  const std::vector<std::string> tail(got.end() - 4, got.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"o.OnDisable", "c.OnDisable", "o.OnDestroy", "c.OnDestroy"}));
  EXPECT_EQ(e.FindObjectById(id), nullptr);
  EXPECT_EQ(e.FindObject("O"), nullptr);
}

TEST_F(LifecycleTest, DestroyAfterADelayUsesGameTime) {
  Object* o = e.CreateObject("O");
  const int id = o->InstanceId();
  e.Destroy(o, 0.5f);
  // The delay outlasts 29 ticks, gains nothing from 100 ticks at time scale 0, and is used up
  // within two more once the scale is 1 again.
  Tick(e, 29);
  EXPECT_NE(e.FindObjectById(id), nullptr);
  Time::SetTimeScale(0);
  Tick(e, 100);
  EXPECT_NE(e.FindObjectById(id), nullptr) << "a paused game holds up delayed destruction";
  Time::SetTimeScale(1);
  Tick(e, 2);
  EXPECT_EQ(e.FindObjectById(id), nullptr);
}

TEST_F(LifecycleTest, HideLaterHidesWhenADelayedDestructionWouldComeAndKeepsTheObject) {
  Object* o = e.CreateObject("O");
  Object* child = e.CreateObject("C", o);
  Add(o, "o");
  Tick(e);
  Take();
  e.HideLater(o, 0.5f);
  Tick(e, 29);
  EXPECT_TRUE(o->ActiveSelf());
  Time::SetTimeScale(0);
  Tick(e, 100);
  EXPECT_TRUE(o->ActiveSelf()) << "a paused game holds it up too";
  Time::SetTimeScale(1);
  Tick(e, 2);
  EXPECT_FALSE(o->ActiveSelf());
  EXPECT_EQ(e.FindObjectById(o->InstanceId()), o) << "hidden, not destroyed";
  EXPECT_EQ(child->Parent(), o);
  const auto got = Take();
  EXPECT_NE(std::find(got.begin(), got.end(), "o.OnDisable"), got.end());
  EXPECT_EQ(std::find(got.begin(), got.end(), "o.OnDestroy"), got.end());

  // Shown again first, so that the hide without a delay has a visible effect to check.
  o->SetActive(true);
  e.HideLater(o, 0);
  e.Frame(0.01);
  EXPECT_FALSE(o->ActiveSelf()) << "no delay: hidden at the end of this frame";
  Object* gone = e.CreateObject("Gone");
  // The object is destroyed while its hide is still pending. No expectation follows: running past
  // the 0.1 s is the check, since the engine must not touch the freed object.
  e.HideLater(gone, 0.1f);
  e.Destroy(gone);
  Tick(e, 10);  // the hide of an object that went is forgotten
}

TEST_F(LifecycleTest, ADestructionInsideADestructionTakesBothSubtrees) {
  Object* first = e.CreateObject("First");
  e.CreateObject("FirstChild", first);
  Object* second = e.CreateObject("Second");
  e.CreateObject("SecondChild", second);
  Add(second, "s");
  // Destroying first at the end of the frame runs this OnDestroy, which removes second and its
  // child at once while the outer destruction is still in progress.
  first->AddComponent<Taker>()->other = second;
  // Both ids are taken before the destruction, because neither pointer may be used afterwards.
  const int firstId = first->InstanceId(), secondId = second->InstanceId();
  Tick(e);
  Take();
  e.Destroy(first);
  e.Frame(0.01);
  EXPECT_EQ(e.FindObjectById(firstId), nullptr);
  EXPECT_EQ(e.FindObjectById(secondId), nullptr);
  EXPECT_EQ(e.FindObject("FirstChild"), nullptr);
  EXPECT_EQ(e.FindObject("SecondChild"), nullptr);
  const auto got = Take();
  EXPECT_NE(std::find(got.begin(), got.end(), "s.OnDestroy"), got.end());
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
  Object* o = e.CreateObject("O");
  Recorder* r = Add(o, "a");
  auto* counter = o->AddComponent<Counter>();
  Tick(e);
  Take();
  e.Destroy(r);
  // The lookup forgets the component as soon as Destroy is called, although OnDisable and
  // OnDestroy wait for FinishFrame.
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr) << "a destroyed component is not found any more";
  EXPECT_TRUE(Take().empty()) << "between frames it waits for the end of the next frame";
  e.FinishFrame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
  EXPECT_EQ(o->GetComponent<Counter>(), counter);
  Tick(e);
  // One frame from the Tick before the destruction and one from the Tick after it; FinishFrame on
  // its own adds none.
  EXPECT_EQ(counter->frames, 2);
}

TEST_F(LifecycleTest, TypedLookupsOnObjectChildrenAndParents) {
  Object* root = e.CreateObject("Root");
  Object* mid = e.CreateObject("Mid", root);
  Object* leaf = e.CreateObject("Leaf", mid);
  auto* counter = mid->AddComponent<Counter>();
  EXPECT_EQ(root->GetComponent<Counter>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Counter>(), counter);
  EXPECT_EQ(leaf->GetComponentInParent<Counter>(), counter);
  // Hiding mid takes its counter out of the default search through children; passing true includes
  // hidden objects.
  mid->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Counter>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Counter>(true), counter);
  EXPECT_EQ(e.FindComponentByClass("Counter"), counter) << "a hidden one is found when no live one exists";
}

}  // namespace

namespace {

// Leaves its parent as soon as it wakes, as a component that survives scene loads does.
class Leaver : public engine::Behaviour<Leaver> {
 public:
  static constexpr const char* kClassName = "Leaver";
  // Detaching here changes the parent's list of children while the engine is still going through
  // it to show them.
  void Awake() override { GetObject().SetParent(nullptr); }
};

TEST(LifecycleOrderTest, ASiblingThatLeavesWhileItsParentIsShownDoesNotHideTheNextOne) {
  engine::Engine e;
  engine::Object* root = e.CreateObject("Root");
  root->SetActive(false);
  // Root is hidden, so the Leaver does not wake yet; it wakes in the middle of SetActive(true)
  // below. With First gone the remaining children move up one place, and a walk by plain index
  // would step over Second and leave it hidden.
  e.CreateObject("First", root)->AddComponent<Leaver>();
  engine::Object* second = e.CreateObject("Second", root);
  engine::Object* third = e.CreateObject("Third", root);
  root->SetActive(true);
  EXPECT_TRUE(second->ActiveInHierarchy());
  EXPECT_TRUE(third->ActiveInHierarchy());
  EXPECT_EQ(root->ChildCount(), 2u);
}

}  // namespace
}  // namespace platform::engine::test
