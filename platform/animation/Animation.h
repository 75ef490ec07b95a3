#pragma once
// The clip player of a character or prop: clips by name, one state per clip, Play replacing what plays,
// CrossFade blending over into a clip. The AnimationSystem advances it once per frame after Update, on
// game time (standing still while the time scale is 0) unless `unscaledTime` is set (interface
// animations during a pause). Events call methods by name on this object's components.
//
//   hero->GetComponent<engine::Animation>()->State("run")->speed = 1.5f;

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationState.h"
#include "platform/engine/Behaviour.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::animation {

class Animation : public engine::Behaviour<Animation> {
 public:
  static constexpr const char* kClassName = "Animation";
  static void Register(engine::ClassBuilder<Animation>& b);

  Animation() = default;
  Animation(const Animation& other);  // clips and state settings; bindings are found again on the copy

  // Adds a clip under its own name (or `stateName`); a clip of the same name is replaced.
  AnimationState* AddClip(AnimationClipPtr clip, const std::string& stateName = "");
  void RemoveClip(const std::string& stateName);
  AnimationState* State(const std::string& stateName) const;  // nullptr for an unknown name
  size_t StateCount() const { return states.size(); }
  AnimationState* StateAt(size_t index) const { return states[index].get(); }

  bool Play(const std::string& stateName);           // stops every other clip; a playing clip is not rewound
  bool PlayDefault();                                // the default clip (the first added unless set)
  bool CrossFade(const std::string& stateName, float seconds = 0.3f);
  void Stop();                                       // stops and rewinds every clip
  void StopClip(const std::string& stateName);
  bool IsPlaying(const std::string& stateName) const;
  bool IsPlaying() const;                            // any clip
  float ClipLength(const std::string& stateName) const;  // 0 for an unknown name
  void Sample();                                     // writes the current pose now
  void Rebind();                                     // finds the driven objects again (after re-parenting)

  // Called by the AnimationSystem once per frame with this player's frame time.
  void Evaluate(float seconds);

 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  bool playAutomatically = true;       // plays the default clip when enabled
  bool unscaledTime = false;           // advances on real time, also while the time scale is 0
  std::string defaultClip;             // "" the first clip added
  std::vector<std::string> clipNames;  // clips taken from the engine's animation library when awoken

 private:
  struct Fade {
    AnimationState* state = nullptr;   // fading in or out
    float from = 0, to = 0;            // weights
    float elapsed = 0, duration = 0;   // seconds
  };
  static bool FireEvent(void* self, const AnimationEvent& event);
  AnimationState* Primary() const;
  void StopState(AnimationState& state);
  void ApplyPose();

  std::vector<std::unique_ptr<AnimationState>> states;  // stable addresses: callers keep State() pointers
  std::vector<Fade> fades;                             // weights moving during a cross-fade
  AnimationState* primary = nullptr;                   // the clip played last: applied over the others
  bool allBound = false;                               // every clip added so far has found its objects
  std::uint64_t playSerial = 0;                        // bumped by Play/Stop: an event that plays aborts the advance
};

}  // namespace platform::animation
