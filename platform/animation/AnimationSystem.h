#pragma once
// Advances every live clip player (Animation) and animator (Animator) once per frame, after Update,
// delayed calls and routines, so that poses reflect this frame's Play and SetTrigger calls. Each one
// runs on game time, or on real time when its `unscaledTime` is set. Owns the engine's library of
// clips and controllers, and reports the live animators' states and the playing clips in the state
// dump's "animation" section.

#include "platform/animation/AnimationLibrary.h"
#include "platform/engine/EngineSystem.h"

#include <vector>

namespace platform::animation {
class Animation;
class Animator;
}  // namespace platform::animation
namespace platform::engine {
class Engine;
}  // namespace platform::engine

namespace platform::animation {
class AnimationSystem : public engine::EngineSystem {
 public:
  explicit AnimationSystem(engine::Engine& owner);
  ~AnimationSystem() override;
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  AnimationLibrary& Library() { return library; }
  void AddPlayer(Animation* player);
  void RemovePlayer(Animation* player);
  void AddAnimator(Animator* animator);
  void RemoveAnimator(Animator* animator);
  size_t LiveCount() const;                    // players and animators being advanced
  data::Json Report() const;               // {"animators": [{object, state, time}], "players": [{object, playing}]}

  void AfterUpdate() override;
  void ComponentRemoved(engine::Component* component) override;

 private:
  template <class T> static void Drop(std::vector<T*>& list, T* item, bool iterating, bool& holes);
  void Compact();

  engine::Engine& engine;
  AnimationLibrary library;                 // clips and controllers by name
  std::vector<Animation*> players;          // live players; null where one left during the frame's pass
  std::vector<Animator*> animators;         // live animators; null likewise
  bool iterating = false;                   // inside AfterUpdate: removals leave holes
  bool holes = false;                       // a list has null entries to compact
};
}  // namespace platform::animation

