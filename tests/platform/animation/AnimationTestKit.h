#pragma once
// A component that records the animation events it receives, and helpers to drive frames.

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"

#include <string>
#include <vector>

namespace platform::animation::test {

class EventLog : public engine::Behaviour<EventLog> {
 public:
  static constexpr const char* kClassName = "AnimEventLog";
  static void Register(engine::ClassBuilder<EventLog>& b) {
    b.Method("Hit", &EventLog::Hit);
    b.Method("Mark", &EventLog::Mark);
    b.Method("DeactiveBox", &EventLog::DeactiveBox);
    b.Method("PlayAudioShow", &EventLog::PlayAudioShow);
    b.Method("UpdateValueCount", &EventLog::UpdateValueCount);
    b.Method("PlayClip", &EventLog::PlayClip);
  }
  void Hit() { calls.push_back("Hit"); }
  void Mark(std::string text) { calls.push_back(text); }
  void DeactiveBox() {
    calls.push_back("DeactiveBox");
    GetObject().SetActive(false);
  }
  void PlayAudioShow() { calls.push_back("PlayAudioShow"); }
  // Like the count-down: one number less per call; at 0 the object goes.
  void UpdateValueCount() {
    --count;
    calls.push_back(std::to_string(count));
    if (count <= 0) GetObject().GetEngine().Destroy(&GetObject());
  }
  void PlayClip(std::string name) {
    calls.push_back("play " + name);
    if (auto* a = GetComponent<animation::Animation>()) a->Play(name);
  }

  std::vector<std::string> calls;
  int count = 3;
};

inline void Frames(engine::Engine& e, int frames, double seconds = 1.0 / 60.0) {
  for (int i = 0; i < frames; ++i) e.Frame(seconds);
}

// A clip moving "" (the object itself) along x from 0 to `length` over `length` seconds.
inline std::shared_ptr<animation::AnimationClip> Slide(const std::string& name, float length, animation::WrapMode wrap) {
  auto clip = std::make_shared<animation::AnimationClip>(name, length, wrap);
  clip->AddKey("", animation::CurveProperty::Position, 0, {0, 0, 0});
  clip->AddKey("", animation::CurveProperty::Position, length, {length, 0, 0});
  return clip;
}

}  // namespace platform::animation::test
