#pragma once
// The playing state of one clip on one animated object: its time, speed, wrap mode, weight and switch,
// and the objects its curves drive (found by path once, when bound). The clip player (Animation) keeps
// one per clip and the animator (Animator) one per controller state.
//
// Events fire once per pass over the clip: every event whose time the playhead reached or passed in
// an advance, in playing order, also when one advance covers several passes, the end of a pass on a
// loop, or an event skipped over by a long frame. An event at the very start fires on the first
// advance after Play or SetTime.

#include "platform/animation/AnimationClip.h"

#include <string>
#include <vector>

namespace platform::engine {
class Engine;
class Object;
}  // namespace platform::engine

namespace platform::animation {
enum class AdvanceResult {
  Running,  // still playing
  Ended,    // a play-once clip reached its end in this advance
  Aborted,  // an event asked to stop looking at this state (it was stopped, replaced or hidden)
};

class AnimationState {
 public:
  // Called for each event as it fires; returns false to stop the advance at once.
  using EventSink = bool (*)(void* context, const AnimationEvent& event);

  AnimationState(std::string stateName, AnimationClipPtr playedClip);
  AnimationState(const AnimationState& other);   // settings and time; the copy binds on its own object
  AnimationState& operator=(const AnimationState&) = delete;

  const std::string& Name() const { return name; }
  const AnimationClip& Clip() const { return *clip; }
  const AnimationClipPtr& ClipPtr() const { return clip; }
  float Length() const { return clip->Length(); }
  float Time() const { return static_cast<float>(time); }
  void SetTime(float seconds);                        // events at the new time fire on the next advance
  float NormalizedTime() const;                       // time / length (past 1 after a pass)
  void SetNormalizedTime(float value);
  WrapMode EffectiveWrapMode() const { return wrapMode == WrapMode::Default ? clip->GetWrapMode() : wrapMode; }
  float ClipTime() const;                             // the point of the clip that is shown now
  void Rewind() { SetTime(0); }

  // Moves the playhead by `seconds` x speed and fires the events it reaches.
  AdvanceResult Advance(float seconds, EventSink sink, void* context);
  // Finds the objects the curves drive, below `root`; a missing path is logged once and looked for
  // again while it stays missing, so a model attached later (or replaced) is driven too.
  void Bind(engine::Object& root);
  bool IsBound() const { return bound; }
  void Unbind() { bound = false; }
  // Writes the pose at ClipTime(); `factor` < 1 blends from the objects' current values.
  void Apply(float factor) const;

  float speed = 1;                      // playback speed; negative plays backwards
  float weight = 1;                     // blend weight (cross-fades move it)
  WrapMode wrapMode = WrapMode::Default;// Default: the clip's mode
  bool enabled = false;                 // playing

 private:
  struct Binding {
    engine::Object* object = nullptr;           // the driven object, checked against its id before each use
    int objectId = 0;                   // 0: the path was not found
  };

  bool FirePasses(double from, double to, bool includeStart, EventSink sink, void* context) const;
  engine::Object* Target(size_t curve) const;

  std::string name;                     // the name the player knows the state by
  AnimationClipPtr clip;                // never null
  double time = 0;                      // seconds since the start of the first pass, unbounded
  bool fresh = true;                    // the playhead was just placed: an event exactly here fires
  bool bound = false;                   // bindings are found
  engine::Engine* engine = nullptr;             // of the bound objects
  engine::Object* animated = nullptr;           // the bound root, checked against its id like the bindings
  int animatedId = 0;
  mutable std::vector<Binding> bindings;  // one per curve of the clip; missing ones are looked up again
};
}  // namespace platform::animation

