/*
 * Builds object hierarchies from JSON records and checks the result or the error text. The fixture
 * registers the component classes, because records name them by string, and gives SceneData the
 * engine to build in. Successful builds are checked for placement, field values, references and
 * prefab content. Failed ones must return null, explain themselves through the error string and
 * leave the engine's number of root objects unchanged.
 */
#include "TestComponents.h"
#include "platform/engine/Layers.h"
#include "platform/engine/SceneData.h"

#include <gtest/gtest.h>

namespace platform::engine::test {

namespace {

// Dereferences the parse result directly, so the text must be valid JSON.
data::Json J(const char* text) { return *data::ParseJson(text); }

// Remembers the value its field had when it woke up.
class AwakeProbe : public Behaviour<AwakeProbe> {
 public:
  static constexpr const char* kClassName = "AwakeProbe";
  static void Register(ClassBuilder<AwakeProbe>& b) { b.Field("speed", &AwakeProbe::speed); }
  void Awake() override { speedAtAwake = speed; }
  // The starting values tell the outcomes apart: speedAtAwake stays -1 if Awake never ran, is 1 if
  // it ran before the record's value was stored, and is 7.5 in the test when the order is right.
  float speed = 1;
  float speedAtAwake = -1;
};

class SceneDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterClass<Counter>();
    RegisterClass<Linker>();
    RegisterClass<AwakeProbe>();
  }
  Engine e;
  // Holds on to the engine it is given, so it is declared after e.
  SceneData data{e};
};

TEST_F(SceneDataTest, BuildsObjectsComponentsFieldsAndReferences) {
  std::string error;
  // Linker sits on the root but refers to objects further down the record, so references can be
  // resolved only after the children exist. The field's type decides what is stored: "Coins" gives
  // an object in many and that object's Counter in counter, while "." gives the root itself.
  Object* root = data.Build(J(R"({
      "name": "Segment", "layer": "Water", "position": [0, 0, 10], "rotation": [0, 90, 0],
      "components": [ { "type": "Linker", "target": { "ref": "Coins/Coin" }, "counter": { "ref": "Coins" },
                        "many": [ { "ref": "." }, { "ref": "Coins" } ] },
                      { "type": "AwakeProbe", "speed": 7.5 } ],
      "children": [ { "name": "Coins", "components": [ { "type": "Counter", "frames": 3 } ],
                      "children": [ { "name": "Coin", "active": false } ] } ] })"),
                            nullptr, "segments.json", &error);
  ASSERT_NE(root, nullptr) << error;
  EXPECT_TRUE(root->ActiveInHierarchy());
  EXPECT_EQ(root->Layer(), Layers::NameToLayer("Water"));
  EXPECT_NEAR(root->Position().z, 10, 1e-5);
  auto* linker = root->GetComponent<Linker>();
  Object* coins = root->FindChild("Coins");
  ASSERT_TRUE(linker && coins);
  // Coin is built inactive, and the reference still has to reach it.
  EXPECT_EQ(linker->target, coins->FindChild("Coin"));
  EXPECT_FALSE(coins->FindChild("Coin")->ActiveSelf());
  EXPECT_EQ(linker->counter, coins->GetComponent<Counter>());
  EXPECT_EQ(linker->counter->frames, 3);
  EXPECT_EQ(linker->many, (std::vector<Object*>{root, coins}));
  EXPECT_FLOAT_EQ(root->GetComponent<AwakeProbe>()->speedAtAwake, 7.5f) << "fields are set before the component wakes";
}

TEST_F(SceneDataTest, PrefabsAreCopiedWithOverridesAndExtraChildren) {
  std::string error;
  ASSERT_TRUE(data.AddPrefab("CoinLine", J(R"({ "name": "CoinLine", "children": [ { "name": "C1" } ] })"), &error));
  // The record's own name and position replace those of the prefab, whereas its children are
  // added: Left ends up with both C1 and C2.
  Object* root = data.Build(J(R"({ "name": "S", "children": [
      { "prefab": "CoinLine", "name": "Left", "position": [-5, 0, 0], "children": [ { "name": "C2" } ] } ] })"),
                            nullptr, "s.json", &error);
  ASSERT_NE(root, nullptr) << error;
  Object* left = root->FindChild("Left");
  ASSERT_NE(left, nullptr);
  EXPECT_NEAR(left->Position().x, -5, 1e-5);
  EXPECT_NE(left->FindChild("C1"), nullptr);
  EXPECT_NE(left->FindChild("C2"), nullptr);
}

TEST_F(SceneDataTest, BadRecordsBuildNothingAndSayWhereAndWhat) {
  std::string error;
  // A prefab that contains itself is accepted here, as nesting is not followed until a build uses
  // it. The Loop case below then has to stop at a depth limit instead of recursing without end.
  ASSERT_TRUE(data.AddPrefab("Loop", J(R"({ "prefab": "Loop" })"), &error));
  // Messages give the source name, the path of object names and the fault, so a problem in child B
  // of A is reported at 'A/B'. A missing prefab is reported at the parent, 'A'.
  const struct {
    const char* record;
    const char* message;
  } cases[] = {
      {R"({ "name": "A", "colour": 1 })", "f.json: 'A': unknown key \"colour\""},
      {R"({ "name": "A", "layer": "Lava" })", "f.json: 'A': unknown layer \"Lava\""},
      {R"({ "name": "A", "position": [1, 2] })", "f.json: 'A': \"position\" must be [x, y, z]"},
      {R"({ "name": "A", "components": [ { "type": "Teleporter" } ] })", "f.json: 'A': no component class is named Teleporter"},
      {R"({ "name": "A", "components": [ { "type": "Counter", "frames": "many" } ] })",
       "f.json: 'A': Counter.frames: \"many\" does not fit"},
      {R"({ "name": "A", "components": [ { "type": "Counter", "speed": 1 } ] })", "f.json: 'A': Counter has no field speed"},
      {R"({ "name": "A", "children": [ { "name": "B", "components": [ { "type": "Linker", "target": { "ref": "Nowhere" } } ] } ] })",
       "f.json: 'A/B': Linker.target: the reference 'Nowhere' names no object"},
      {R"({ "name": "A", "components": [ { "type": "Linker", "counter": { "ref": "." } } ] })",
       "f.json: 'A': Linker.counter: '.' has no component that fits"},
      {R"({ "name": "A", "children": [ { "prefab": "Missing" } ] })", "f.json: 'A': no prefab is named 'Missing'"},
      {R"({ "name": "A", "children": [ { "prefab": "Loop" } ] })", "prefabs nest deeper"},
      {R"([1, 2])", "f.json: the root: an object record must be a JSON object"},
  };
  for (const auto& c : cases) {
    // Counted anew for each record, as a build that fails halfway has to remove the objects it had
    // already made.
    const size_t rootsBefore = e.RootCount();
    // Cleared so that a message from the previous record cannot satisfy this one's check.
    error.clear();
    EXPECT_EQ(data.Build(J(c.record), nullptr, "f.json", &error), nullptr) << c.record;
    // Looks for a part of the text, which lets the Loop case leave out the path and the depth.
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    EXPECT_EQ(e.RootCount(), rootsBefore) << "nothing is left behind: " << c.record;
  }
}

}  // namespace
}  // namespace platform::engine::test
