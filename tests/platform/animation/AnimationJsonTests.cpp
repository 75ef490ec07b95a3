/*
 * Checks that JSON content turns into clips and controllers, and that faulty content is refused
 * with a message that helps to find the fault. One test takes the whole path: a document goes into
 * the engine's library, an animator picks its controller by name, and triggers and frames then
 * drive the object. The others call the parser directly or use a library without an engine.
 * Refusals are checked by a null or false result together with a part of the error text.
 */
#include "AnimationTestKit.h"

#include "platform/animation/AnimationJson.h"
#include "platform/animation/AnimationLibrary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace platform::animation::test {
namespace {

// The result is dereferenced unchecked, so the text must be well-formed JSON. The faults under
// test lie in the content, not in the syntax.
data::Json Parse(const char* text) { return *data::ParseJson(text); }

// BoxOpen gives no length and gets 0.3 from its last key. The TriOpen condition leaves out its
// mode while TriClose spells out "if", and both have to work the same way. "any" lets a transition
// start from whichever state is current.
constexpr const char* kDialogFile = R"({
  "clips": [
    {"name": "BoxOpen", "wrap": "once",
     "curves": [{"path": "", "property": "scale", "keys": [{"t": 0, "v": [0, 0, 0], "ease": "out"}, {"t": 0.3, "v": [1, 1, 1]}]}],
     "events": [{"t": 0, "function": "PlayAudioShow"}]},
    {"name": "BoxClose", "length": 0.3,
     "curves": [{"property": "scale", "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 0.3, "v": [0, 0, 0]}]}],
     "events": [{"t": 0.3, "function": "DeactiveBox"}]},
    {"name": "Tick", "wrap": "loop", "length": 1, "events": [{"t": 1, "function": "Mark", "arg": "tick"}]}
  ],
  "controllers": [
    {"name": "Dialog", "default": "Idle",
     "parameters": [{"name": "TriOpen", "type": "trigger"}, {"name": "TriClose", "type": "trigger"}],
     "states": [{"name": "Idle"}, {"name": "Open", "clip": "BoxOpen"}, {"name": "Shown"}, {"name": "Close", "clip": "BoxClose"}],
     "transitions": [
       {"from": "any", "to": "Open", "conditions": [{"parameter": "TriOpen"}]},
       {"from": "Open", "to": "Shown", "exitTime": 1},
       {"from": "any", "to": "Close", "conditions": [{"parameter": "TriClose", "mode": "if"}]}]}
  ]})";

TEST(AnimationJsonTest, ContentFileDrivesADialogThroughTheLibrary) {
  engine::Engine e;
  AnimationLibrary& library = e.GetSystem<AnimationSystem>().Library();
  std::string error;
  ASSERT_TRUE(library.LoadJson(Parse(kDialogFile), &error)) << error;
  EXPECT_EQ(library.ClipCount(), 3u);
  EXPECT_FLOAT_EQ(library.FindClip("BoxOpen")->Length(), 0.3f);
  EXPECT_EQ(library.FindClip("Tick")->GetWrapMode(), WrapMode::Loop);

  engine::Object* box = e.CreateObject("Box");
  // The box is hidden while it is put together, so that controllerName is already set when
  // activation makes the animator look it up in the library.
  box->SetActive(false);
  auto* a = box->AddComponent<Animator>();
  auto* log = box->AddComponent<test::EventLog>();
  a->controllerName = "Dialog";
  box->SetActive(true);
  a->SetTrigger("TriOpen");
  // 30 frames are 0.5 s, enough for the 0.3 s open clip to finish and its exit time to lead on to
  // Shown.
  test::Frames(e, 30);
  EXPECT_TRUE(a->IsInState("Shown"));
  // Shown has no clip, so the scale the open clip ended with has to stay.
  EXPECT_NEAR(box->LocalScale().x, 1, 1e-4f);
  a->SetTrigger("TriClose");
  test::Frames(e, 30);
  // Nothing here hides the box directly: the event at the end of BoxClose calls DeactiveBox on the
  // log component, which switches its object off.
  EXPECT_FALSE(box->ActiveSelf());
  EXPECT_EQ(log->calls, (std::vector<std::string>{"PlayAudioShow", "DeactiveBox"}));
}

TEST(AnimationJsonTest, EventArgumentsKeepTheirType) {
  // The content is valid, so no error text is wanted and the pointer may be null.
  auto clip = AnimationJson::ParseClip(
      Parse(R"({"name": "c", "events": [{"t": 0, "function": "A", "arg": 3}, {"t": 0.1, "function": "B", "arg": 0.5},
                {"t": 0.2, "function": "C", "arg": true}, {"t": 0.3, "function": "D", "arg": "x"}]})"),
      nullptr);
  // Asserted rather than expected, because the lines below dereference the clip.
  ASSERT_NE(clip, nullptr);
  const auto& ev = clip->Events();
  EXPECT_EQ(ev[0].argument.ToInt(), 3);
  EXPECT_DOUBLE_EQ(ev[1].argument.ToDouble(), 0.5);
  EXPECT_TRUE(ev[2].argument.ToBool());
  EXPECT_EQ(ev[3].argument.ToText(), "x");
}

TEST(AnimationJsonTest, FaultyClipsAreRefusedNamingTheClipAndTheFault) {
  struct Case {
    const char* json;
    const char* expected;  // part of the message
  };
  // Curves, keys and events are counted from 1 in the messages, so the first curve is "curve 1".
  // The last case differs from a clip built in code: there an event beyond the length stretches
  // the clip, but a file that states a length of 1 and an event at 2 contradicts itself and is
  // refused.
  const Case cases[] = {
      {R"([1])", "not an object"},
      {R"({"length": 1})", "has no name"},
      {R"({"name": "a", "length": -1})", "clip \"a\": \"length\" must be >= 0"},
      {R"({"name": "a", "wrap": "sometimes"})", "clip \"a\": unknown wrap mode"},
      {R"({"name": "a", "curves": [{"property": "colour", "keys": [{"t": 0, "v": [0,0,0]}]}]})", "unknown property \"colour\""},
      {R"({"name": "a", "curves": [{"property": "scale", "keys": []}]})", "clip \"a\", curve 1 has no keys"},
      {R"({"name": "a", "curves": [{"property": "scale", "keys": [{"v": [0,0,0]}]}]})", "key 1: \"t\" must be a time"},
      {R"({"name": "a", "curves": [{"property": "scale", "keys": [{"t": 0, "v": [0,0]}]}]})", "\"v\" must be three numbers"},
      {R"({"name": "a", "curves": [{"property": "scale", "keys": [{"t": 0, "v": [0,"x",0]}]}]})", "\"v\" must be three numbers"},
      {R"({"name": "a", "curves": [{"property": "scale", "keys": [{"t": 0, "v": [0,0,0], "ease": "wobbly"}]}]})", "unknown ease"},
      {R"({"name": "a", "events": [{"t": 0}]})", "clip \"a\", event 1 names no function"},
      {R"({"name": "a", "events": [{"t": -2, "function": "F"}]})", "event 1: \"t\" must be a time"},
      {R"({"name": "a", "events": [{"t": 0, "function": "F", "arg": [1]}]})", "\"arg\" must be"},
      {R"({"name": "a", "length": 1, "events": [{"t": 2, "function": "F"}]})", "lies after its \"length\""},
  };
  for (const Case& k : cases) {
    std::string error;
    // A null result alone would also pass if the clip were refused for another reason, so the
    // message is checked as well.
    EXPECT_EQ(AnimationJson::ParseClip(Parse(k.json), &error), nullptr) << k.json;
    EXPECT_NE(error.find(k.expected), std::string::npos) << k.json << " gave: " << error;
  }
}

TEST(AnimationJsonTest, FaultyControllersAreRefusedNamingTheFault) {
  struct Case {
    const char* json;
    const char* expected;
  };
  // A transition needs at least a condition or an exit time, and a condition has to suit its
  // parameter's type: "greater" compares numbers, which a trigger does not have. State names must
  // be unique because transitions and the default refer to states by name.
  const Case cases[] = {
      {R"({"name": "c"})", "controller \"c\" has no states"},
      {R"({"name": "c", "states": [{"name": "A", "clip": "Nope"}]})", "state \"A\": no clip \"Nope\""},
      {R"({"name": "c", "states": [{"name": "A"}, {"name": "A"}]})", "state \"A\" is defined twice"},
      {R"({"name": "c", "default": "B", "states": [{"name": "A"}]})", "default state"},
      {R"({"name": "c", "states": [{"name": "A"}], "transitions": [{"from": "X", "to": "A", "exitTime": 1}]})", "no state \"X\""},
      {R"({"name": "c", "states": [{"name": "A"}], "transitions": [{"from": "any", "to": "A"}]})", "neither conditions nor an exit time"},
      {R"({"name": "c", "states": [{"name": "A"}], "transitions": [{"from": "any", "to": "A", "conditions": [{"parameter": "Go"}]}]})", "no parameter \"Go\""},
      {R"({"name": "c", "parameters": [{"name": "Go", "type": "trigger"}], "states": [{"name": "A"}],
          "transitions": [{"from": "any", "to": "A", "conditions": [{"parameter": "Go", "mode": "greater"}]}]})", "does not fit parameter \"Go\""},
      {R"({"name": "c", "parameters": [{"name": "Go", "type": "colour"}], "states": [{"name": "A"}]})", "no known type"},
  };
  for (const Case& k : cases) {
    std::string error;
    // Stands in for the library's lookup and finds no clip. That makes "Nope" unresolvable, while
    // states that name no clip are not affected.
    auto noClips = [](const std::string&) { return AnimationClipPtr(); };
    EXPECT_EQ(AnimationJson::ParseController(Parse(k.json), noClips, &error), nullptr) << k.json;
    EXPECT_NE(error.find(k.expected), std::string::npos) << k.json << " gave: " << error;
  }
}

TEST(AnimationJsonTest, AFileWithOneFaultAddsNothingAndFilesReportTheirPath) {
  AnimationLibrary library;
  std::string error;
  // The good clip comes first in the file, so a loader that added clips while reading would leave
  // one behind. The count of 0 shows that the whole document is checked before anything is added.
  EXPECT_FALSE(library.LoadJson(Parse(R"({"clips": [{"name": "good"}, {"name": "bad", "wrap": 3}]})"), &error));
  EXPECT_EQ(library.ClipCount(), 0u);
  EXPECT_NE(error.find("clip \"bad\""), std::string::npos);
  // Both clips are valid by themselves; only the repeated name within one document makes it fail.
  EXPECT_FALSE(library.LoadJson(Parse(R"({"clips": [{"name": "twin"}, {"name": "twin"}]})"), &error));
  EXPECT_NE(error.find("twice"), std::string::npos);

  // The process id in the name keeps test runs going on at the same time out of each other's
  // directory.
  const auto dir = std::filesystem::temp_directory_path() / ("anim-json-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string broken = (dir / "broken.json").string();
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // LoadFile reads the file.
  std::ofstream(broken) << R"({"clips": [{"name": "x", "length": "long"}]})";
  EXPECT_FALSE(library.LoadFile(broken, &error));
  // The parser knows only the content, so the path in the message has to come from the file
  // loader.
  EXPECT_NE(error.find("broken.json"), std::string::npos) << error;
  EXPECT_FALSE(library.LoadFile((dir / "missing.json").string(), &error));
  EXPECT_FALSE(error.empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform::animation::test
